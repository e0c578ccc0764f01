#pragma once

#include <juce_core/juce_core.h>

namespace tonvikExportRun
{
/** How many names an export tries before it gives up finding a free one. */
inline constexpr int freeNameAttempts = 10000;

/** The name of the folder one export is written into before it is published: "Tonvik
    Export.partial." and this process's id, so that a later export can tell the folder of one
    whose process was killed from one still being written. A name that is taken gets a number
    in brackets after it. */
juce::String partialFolderName();

/** Makes a new folder of that name in `target`, a folder that exists; never one that was there
    already. No file when none could be made, and then `failure` is the system's error number
    (errno). */
juce::File makePartialFolder (const juce::File& target, int& failure);

/** Deletes, with what they hold, the unpublished folders in `target` that exports of processes
    no longer running left there; those of running processes, and every other folder, stay.
    An earlier version wrote a batch into its dated folder "Tonvik Export <date>" at once: in
    such a folder without a batch report, the unpublished folders of ended processes go too, and
    the folder itself when nothing else is in it. Each is logged; returns how many unpublished
    folders were deleted. */
int removeLeftoverPartialFolders (const juce::File& target);
} // namespace tonvikExportRun
