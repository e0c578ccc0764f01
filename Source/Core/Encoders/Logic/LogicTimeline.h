#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Encoders/Logic/LogicEvents.h"
#include "Core/Encoders/Logic/LogicMarkers.h"
#include "Core/Music/TempoChange.h"

#include <cstdint>
#include <string>
#include <vector>

/*  The tempo sequence is the first "qSvE" block of group 3, index 0 with at least 16 payload
    bytes. The song block, the first block of the file, repeats the starting tempo (BPM times
    10000) at payload offsets 110, 114, 198 and 898; the timeline rewrites 110, 198 and 898. */
namespace tonvik
{
struct LogicTimelineResult
{
    std::int32_t tempoEvents = 0;
    std::int32_t refusedTempoPoints = 0;
    std::int32_t signatureEvents = 0;
    std::int32_t refusedSignatures = 0;
    /** The signature changes refused, in plan order. */
    std::vector<TempoChange> refusedSignatureChanges;
    std::int32_t writtenMarkers = 0;
    std::int32_t refusedMarkers = 0;

    /** Empty on success: "tempo map has no initial point" and "tempo sequence is missing" leave
        the file untouched; "time signature sequence is missing or unsupported" and "timeline could
        not be serialized" leave the edits made so far. */
    std::string error;

    bool operator== (const LogicTimelineResult&) const = default;
};

/** The plan's tempo as Logic tempo points, starting with the base tempo at tick 0. Logic holds
    each tempo until the next point, so a ramp becomes 32 held steps, each at the tempo that
    makes it last as long as the ramp over its span. `refused` counts the tempo changes that
    could not be carried; `rampsInSteps`, when given, receives the number of ramps written as
    steps. */
std::vector<LogicTempoPoint> logicTempoPointsForPlan (double baseTempo, const std::vector<TempoChange>& tempoChanges, int& refused,
                                                      int* rampsInSteps = nullptr);

/** Writes the tempo points, the time signatures, the markers and the song's tempo copies. */
LogicTimelineResult setLogicTimeline (LogicFile& file, const std::vector<LogicTempoPoint>& points, std::int32_t numerator,
                                      std::int32_t denominator, const std::vector<TempoChange>& tempoChanges,
                                      const std::vector<LogicMarker>& markers);
} // namespace tonvik
