#pragma once

#include "Core/Export/ExportPlan.h"
#include "Export/Run/ProjectWriteResult.h"

#include <juce_core/juce_core.h>

using ReaperProjectWriteResult = ProjectWriteResult;

/** Writes the plan as a REAPER project (".rpp" text, CR LF line ends, no byte order mark) at
    `file`: tempo and its envelope, markers, folders, routing, MIDI and audio items and effect
    chains, one extra track per channel that is not the master. Audio items name their samples
    relative to the file's folder. The text is written beside the target as "<name>.tmp" and
    moved over it, so a failure never leaves half a project under its name. Runs on the calling
    thread; the plan is only read. */
ReaperProjectWriteResult writeReaperProject (const tonvikExport::Plan& plan, const juce::File& file);
