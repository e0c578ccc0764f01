#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <cstddef>
#include <string>

namespace tonvikExport
{
/** The place an export report names for something left out: "track Bass, beat 16.3", the
    beat to one decimal, the track's number (from 1) when it has no name. Empty for a beat
    that is not finite or too large for ten times it to fit a signed 64-bit integer. */
std::string audioWhere (const Track& track, std::size_t trackIndex, double beat);

/** What a report calls a time signature change it lists: "Time signature change 7/8". */
std::string signatureChangeItem (const tonvik::TempoChange& change);

/** Where the change stands, "timeline, beat 16" with the beat as audioWhere writes it; empty
    when its time does not read as such a beat. */
std::string signatureChangeWhere (const tonvik::TempoChange& change);
} // namespace tonvikExport
