#pragma once

#include <juce_core/juce_core.h>

namespace tonvikExportRun
{
/** The name of the folder one export is written into before it is published: "Tonvik
    Export.partial." and this process's id, so that a later export can tell the folder of one
    whose process was killed from one still being written. A name that is taken gets a number
    in brackets after it. */
juce::String partialFolderName();

/** Deletes, with what they hold, the unpublished folders in `target` that exports of processes
    no longer running left there; those of running processes, and every other folder, stay.
    Each is logged; returns how many were deleted. */
int removeLeftoverPartialFolders (const juce::File& target);
} // namespace tonvikExportRun
