#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/ProjectWriteResult.h"

#include <juce_core/juce_core.h>

#include <string>

using ReaperProjectWriteResult = ProjectWriteResult;

/** A REAPER project made in memory and not yet written: its text with LF line ends, and what
    writing it will report. */
struct ReaperProjectText
{
    std::string text;
    ReaperProjectWriteResult result;
};

/** Writes the plan as a REAPER project (".rpp" text, CR LF line ends, no byte order mark) at
    `file`: tempo and its envelope, markers, folders, routing, MIDI and audio items and effect
    chains, one extra track per channel that is not the master. Audio items name their samples
    relative to the file's folder. The text is written beside the target as "<name>.tmp" and
    moved over it, so a failure never leaves half a project under its name. Runs on the calling
    thread; the plan is only read. */
ReaperProjectWriteResult writeReaperProject (const tonvikExport::Plan& plan, const juce::File& file);

/** writeReaperProject in its two halves, for a caller with other work to do while the file is
    written: the text and result for `file` (error set and text empty when the plan or path is
    invalid), then writing that text as writeReaperProject does, which returns its failure. */
ReaperProjectText composeReaperProject (const tonvikExport::Plan& plan, const juce::File& file);
juce::String saveReaperProject (const std::string& text, const juce::File& file);
