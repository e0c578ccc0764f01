#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Telling equally named projects apart by the folders they lie in. */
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

/** One hint per entry: empty for a name no other entry has and for a file in the root;
    otherwise the shortest run of the nearest folders (joined by "/", outermost first) that no
    other entry of the group shares, or the whole chain when even that is shared. */
std::vector<juce::String> hintsFor (const std::vector<Entry>& entries);
} // namespace FolderHints
