#pragma once

#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/Uses/UseLocation.h"
#include "Core/Analysis/Uses/UsedClip.h"
#include "Core/Analysis/Notes/UsedClipCurve.h"
#include "Core/DawTree/DawNode.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tonvik::asused
{
/** Most curve points made in one evaluation of a clip's curves. A long curve in a long loop,
    or in many nested loops, would otherwise fill memory; stored packets hold no more. */
inline constexpr std::int64_t maxCurvePoints = 4000000;

/** Every channel curve below `node` (Notes are never searched), times in ticks on the time
    line of the node's content; inner clips contribute the curves they play, moved by their
    position. Document order, not sorted. Throws Stop: curves timed in seconds, points without
    time or value, two inner clips that overlap with a curve of the same target. */
std::vector<UsedClipCurve> sourceCurves (const DawNode& node, const std::string& timeUnit);

/** The curves one Clip element plays, in ticks from the start of its use: cut to its play
    range, one piece per loop pass, joined per target, points sorted by time. `timeUnit`
    governs the clip's own attributes. Throws Stop. */
std::vector<UsedClipCurve> usedCurvesForClip (const DawNode& clip, const std::string& timeUnit,
                                              bool ignoreSwitchOff);

/** usedCurvesForClip as a Value: origin computed, or no value with the refusal's reason. */
Value<std::vector<UsedClipCurve>> curveValueForClip (const DawNode& clip, const std::string& timeUnit,
                                                     bool ignoreSwitchOff);

struct Envelope;

/** curveValueForClip for a clip whose notes were just played: `clipEnvelope` is its envelope,
    and its stretches were worked out without a refusal. The envelope is not worked out again;
    the stretches are, but only for a clip that has curves. */
Value<std::vector<UsedClipCurve>> curveValueForClip (const DawNode& clip, const Envelope& clipEnvelope,
                                                     const std::string& timeUnit, bool ignoreSwitchOff);

/** One channel curve of a track in the arrangement, with the time unit in effect at it. */
struct TrackPoints
{
    const DawNode* points = nullptr;
    std::string timeUnit;
};

/** The channel curves of the arrangement's tracks by track id, in document order; gathered
    once for all uses of a tree. Points into the tree. */
using TrackCurves = std::unordered_map<std::string, std::vector<TrackPoints>>;

TrackCurves trackCurvesOf (const DawNode& root);

/** Adds to `usedClip.curves` the channel automation of the use's track, cut to the clip's
    span, for an arrangement use that has notes and known curves; a track curve whose target
    one of the clip's own curves has is left out and counted in `hiddenTrackCurves`. A refusal
    becomes the reason of `curves`. Never throws a refusal. */
void addTrackCurves (UsedClip& usedClip, const TrackCurves& trackCurves, const UseLocation& location,
                     const Found& found, bool ignoreSwitchOff);

/** The curve's value at `tick`: the value of the last point at or before it (ramping to the
    next point when that one is "linear"), the first point's before the curve starts, the last
    one's after it ends. `interpolation` receives the governing point's interpolation. Nothing
    without points (leaving `interpolation` alone) or when a value read is no finite number. */
std::optional<double> valueAt (const UsedClipCurve& curve, std::int64_t tick,
                               std::optional<std::string>& interpolation);

/** True when the last point before `tick` ramps ("linear") towards the next one. */
bool rampsInto (const UsedClipCurve& curve, std::int64_t tick) noexcept;

/** Same expression, and channel, controller, key and unit each absent in both or byte-equal. */
bool sameTarget (const UsedClipCurve& a, const UsedClipCurve& b) noexcept;
} // namespace tonvik::asused
