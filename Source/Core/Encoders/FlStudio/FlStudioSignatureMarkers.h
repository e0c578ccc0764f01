#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"

#include <cstdint>
#include <string>
#include <vector>

/*  A change of the time signature is a marker of kind 8: event 148 (ticks + 0x08000000), 33
    (numerator), 34 (the denominator itself, unlike the 16 / denominator of event 18), 46, 45,
    168 and 101 (all 0) and 205 (the name, such as "6/8"). */
namespace tonvikExport
{
/** The marker events of the plan's signature changes after beat 0, in plan order; a change that
    cannot be written is listed in `omitted`. */
std::vector<FlEvent> buildFlSignatureMarkers (const Plan& plan, int ticksPerQuarter, std::vector<Omitted>& omitted);

/** Appends the eight events of one marker, of any kind: 148 = `position`, 33 = `numerator`, 34
    = `denominator` (each value as the event takes it), 46, 45, 168 and 101 = 0 and 205 = `name`. */
void appendFlMarkerEvents (std::vector<FlEvent>& events, std::uint32_t position, std::uint32_t numerator, std::uint32_t denominator,
                           const std::string& name);
} // namespace tonvikExport
