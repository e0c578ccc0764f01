#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A file in the user's sample folders with the name of a missing sample. */
struct LocateCandidateView
{
    juce::String fileName;
    /** The full path of the folder that holds it. */
    juce::String folder;
    /** Human-readable size, or "unknown". */
    juce::String sizeText;
    /** Date and 24-hour time without seconds, or "unknown". */
    juce::String modifiedText;
};

/** What the locate box of one missing sample shows, as its owner builds it. */
struct LocateBoxView
{
    juce::String name;
    /** Where the project expects the file. */
    juce::String expectedPath;
    std::vector<LocateCandidateView> candidates;
    /** The search of the sample folders is still running. */
    bool searching = false;
    /** Some sample folders could not be read completely. */
    bool incomplete = false;
    bool hasSampleFolders = false;
    /** Shown in yellow above the explanation, e.g. that an earlier choice is gone; may be empty. */
    juce::String note;
};
