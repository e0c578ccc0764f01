#pragma once

#include <juce_core/juce_core.h>

/** The files that carry a project extension but are passed over without a word. They look at
    names and folders only, never at a file's bytes: a file whose bytes are no project of its
    format is read, so that its reader says why. */
namespace ProjectFileFilters
{
/** A Tracktion edit in a folder named "Imported" (any case): the program's own copy of
    imported material. */
bool importedTracktionEdit (const juce::File& file);

/** A "._" file macOS leaves beside every file on a foreign volume. */
bool macHelperFile (const juce::File& file);

/** importedTracktionEdit or a "._" file. */
bool passedOver (const juce::File& file);

/** The walk's verdict on one reported candidate below `root`: false drops it. Besides
    passedOver, drops Studio One autosaves in a "History" folder, anything inside a backup
    folder or a project bundle below the root, and folders that are no bundle. */
bool keepsCandidate (const juce::File& candidate, const juce::File& root);

/** The same for a candidate known to be a file or a project bundle, as the walk reports
    them: it asks the file system nothing about the candidate itself. */
bool keepsWalkedCandidate (const juce::File& candidate, const juce::File& root);

/** keepsWalkedCandidate for the candidates of one walk, which come folder by folder: what the
    folders above a candidate say is worked out once per folder. */
class WalkedCandidates
{
public:
    explicit WalkedCandidates (juce::File walkRoot) : root (std::move (walkRoot)) {}

    bool keeps (const juce::File& candidate);

private:
    juce::File root;
    juce::String lastParent;
    bool lastParentKept = true;
};
} // namespace ProjectFileFilters
