#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Telling equally named projects apart by the folders they lie in, or by their file names where
    the folders say the same. */
namespace FolderHints
{
struct Entry
{
    /** Rows group by this text, compared exactly. */
    juce::String groupName;
    /** A folder with exactly this name is left out of the row's chain. */
    juce::String shownName;
    juce::String path;
};

/** The folders that hold the file, nearest first, without the root and without folders named
    like the project. */
juce::StringArray folderChain (const juce::String& path, const juce::String& shownName);

/** One hint per entry, empty for a name no other entry has. Within a group of equal names:
    the shortest run of the nearest folders (joined by "/", outermost first) that no other
    entry of the group shares, the whole chain when even that is shared, empty for a file in
    the root. Entries left with the same hint as another of their group get their file name
    instead, first so that a cut hint keeps it, followed by " · " and the folders (none
    skipped) that tell those of one file name apart. */
std::vector<juce::String> hintsFor (const std::vector<Entry>& entries);
} // namespace FolderHints
