#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <cstdint>
#include <string>
#include <vector>

/** What one Logic export made and what it left out. */
struct LogicProjectWriteResult
{
    /** Translated; empty when the package was written. */
    std::string error;

    /** Notes written plus audio regions written. */
    std::int32_t itemCount = 0;

    /** Notes of muted tracks, of muted clips and outside Logic's range; `omitted` lists each
        such track or clip once. */
    std::int32_t leftOutNoteCount = 0;

    /** Also counted in itemCount. */
    std::int32_t audioRegionCount = 0;

    /** Plug-ins placed, less the placements the slot encoders refused. */
    std::int32_t pluginCount = 0;

    /** Starts as a copy of the plan's; the writer's entries follow in the order met. */
    std::vector<tonvikExport::Omitted> omitted;

    /** Translated remarks on how something was written, for the report beside the plan's. */
    tonvikExport::Notices notes;
};

/** Appends {item, reason translated, where}. */
void omitForLogic (std::vector<tonvikExport::Omitted>& omitted, std::string item, const char* reason, std::string where = {});
