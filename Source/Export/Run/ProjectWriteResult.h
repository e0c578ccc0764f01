#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Plan/TempoPoints.h"

#include <cstdint>
#include <string>
#include <vector>

/** What one project writer reports back to the export run; the Live set and DAWproject writers
    share this layout. Texts are UTF-8, already through the translation lookup where the writer
    says so. */
struct ProjectWriteResult
{
    /** Empty on success. */
    std::string error;

    std::int32_t notesWritten = 0;
    std::int32_t audioClipsWritten = 0;

    /** Entries of `omitted` that are not about plugins; set when the writer finishes. */
    std::int32_t otherOmitted = 0;

    std::int32_t pluginsWritten = 0;

    /** Starts at the plan's count of plugins dropped because the source project changed. */
    std::int32_t pluginsOmitted = 0;

    /** Everything left out, in the order met; the plan's own entries follow at the end. */
    std::vector<tonvikExport::Omitted> omitted;

    /** Remarks for the export report; the plan's own notices follow at the end. */
    tonvikExport::Notices notes;
};

/** A result with pluginsOmitted at the plan's dropped plugins and, when there are any, the
    "Plugins" entry that says why. */
ProjectWriteResult startProjectWriteResult (const tonvikExport::Plan& plan);

/** Appends the plan's own omitted entries and notices and counts the entries that are not
    about plugins. Called once, when the writer did not stop early. */
void finishProjectWriteResult (const tonvikExport::Plan& plan, ProjectWriteResult& result);

/** The remarks of a tempo-point call: one note per split ramp, one note naming the origins of
    ramps treated as linear in beats, and one "Tempo ramp" entry per ramp that was dropped. */
void addTempoRampRemarks (const tonvikExport::TempoRampSplitResult& points, ProjectWriteResult& result);

/** An omitted entry with an empty place. */
void addOmitted (ProjectWriteResult& result, std::string item, std::string reason);
