#pragma once

#include <juce_core/juce_core.h>

/** The files that carry a project extension but are no project the readers can use. They
    look at names, folders and at most the first bytes of a file, never at a whole project
    (a MorningDAW candidate excepted, whose text must parse). */
namespace ProjectFileFilters
{
/** A Tracktion edit that is empty, or lies in a folder named "Imported" (any case): the
    program's own copies of imported material. */
bool ignoredTracktionEdit (const juce::File& file);

/** A file with a tracker extension whose first bytes the module library refuses. A file that
    cannot be opened stays in, so that its reader reports why. */
bool notTrackerSong (const juce::File& file);

/** A ".perf", ".dpdoc" or ".dp" file whose first bytes are no Digital Performer document's. */
bool notDigitalPerformer (const juce::File& file);

/** An ".mdproject" file that is no MorningDAW project. */
bool notMorningDaw (const juce::File& file);

/** A "._" file macOS leaves beside every file on a foreign volume. */
bool macHelperFile (const juce::File& file);

/** The Tracktion, tracker, Digital Performer and MorningDAW filters: any of them. */
bool refusedByContent (const juce::File& file);

/** refusedByContent or a "._" file. */
bool refused (const juce::File& file);

/** The walk's verdict on one reported candidate below `root`: false drops it. Besides the
    filters, drops Studio One autosaves in a "History" folder, anything inside a backup folder
    or a project bundle below the root, and folders that are no bundle. */
bool keepsCandidate (const juce::File& candidate, const juce::File& root);
} // namespace ProjectFileFilters
