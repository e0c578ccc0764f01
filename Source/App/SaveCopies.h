#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Copies of prepared files saved under safe names that take nothing already in the folder. */
namespace tonvikSaveCopies
{
struct Source
{
    juce::File file;
    /** Empty: the file's own name. */
    juce::String name;
};

struct Failure
{
    juce::String name;
    juce::String reason;
};

struct Result
{
    int copied = 0;
    int failed = 0;
    int total = 0;
    /** The reason of the last failure; empty when none. */
    juce::String message;
    std::vector<Failure> failures;
    juce::File folder;
    juce::File firstCopy;
};

/** The name through tonvik::safeFileName, "Untitled" when nothing is left. */
juce::String safeName (const juce::String& name);

/** Copies each source into the folder under its safe name, "NAME 2.ext", "NAME 3.ext"... when
    a name is taken. */
Result copy (const std::vector<Source>& sources, const juce::File& folder);
} // namespace tonvikSaveCopies
