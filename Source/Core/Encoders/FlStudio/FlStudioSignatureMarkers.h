#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"

#include <vector>

/*  A change of the time signature is a marker of kind 8: event 148 (ticks + 0x08000000), 33
    (numerator), 34 (the denominator itself, unlike the 16 / denominator of event 18), 46, 45,
    168 and 101 (all 0) and 205 (the name, such as "6/8"). */
namespace tonvikExport
{
/** The marker events of the plan's signature changes after beat 0, in plan order; a change that
    cannot be written is listed in `omitted`. */
std::vector<FlEvent> buildFlSignatureMarkers (const Plan& plan, int ticksPerQuarter, std::vector<Omitted>& omitted);
} // namespace tonvikExport
