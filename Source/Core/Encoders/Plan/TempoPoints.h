#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Music/TempoMap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** Tempo changes in the ramp shape a target DAW can hold, and the plan's beat-to-seconds
    conversion. */
namespace tonvikExport
{
/** How the target DAW's tempo ramps run. */
enum class TempoRampTarget : std::int32_t
{
    /** Evenly over seconds. */
    linearInTime = 0,

    /** Evenly over beats. */
    linearInBeats = 1,
};

struct TempoRampSplitResult
{
    /** What the points are: the changes kept, and for the steps of split ramps one change per
        origin (kind "tempo", form "ramp", no time and tempo texts) that they all share. A long
        course is tens of thousands of steps, each a change of its own would be megabytes. */
    std::vector<tonvik::TempoChange> changes;

    /** Per point, stably sorted by time: the index of its change in `changes`. */
    std::vector<std::uint32_t> pointChanges;

    /** Per point: its time and its tempo as numbers, read from the texts of a change (none
        where a text is absent or unreadable) or made for a step. Writers would otherwise read
        tens of thousands of texts again. */
    std::vector<std::optional<double>> beats;
    std::vector<std::optional<double>> tempos;

    /** One origin text per ramp split into 32 steps. */
    std::vector<std::string> splitOrigins;

    /** Origins of ramps kept although their shape may not be the target's; "unknown" for a
        ramp whose ends carry no origin. */
    std::vector<std::string> uncertainOrigins;

    /** One English text per ramp that was not carried. */
    std::vector<std::string> problems;

    std::size_t size() const noexcept { return pointChanges.size(); }

    /** The change of point `i`; a step's has no time and tempo texts (timeText and tempoText
        give them). */
    const tonvik::TempoChange& point (std::size_t i) const { return changes[pointChanges[i]]; }

    bool operator== (const TempoRampSplitResult&) const = default;
};

/** Steps a ramp of the other shape takes when it is split. */
inline constexpr int tempoRampSteps = 32;

/** Rewrites the changes so that a target with the given ramp shape plays the same tempo
    curve: a ramp of the other known shape becomes 32 short ramps, a ramp of the target's shape
    stays, a ramp of uncertain shape stays and is reported; a ramp that cannot be carried is
    dropped with its problem. A ramp with no tempo change after it is the course's last point
    and stays as it is. Only the origins "reaper" (over seconds) and "ableton",
    "dawproject", "bitwig" (over beats) count as known shapes, and only when both ends agree. */
TempoRampSplitResult tempoPointsForTarget (const std::vector<tonvik::TempoChange>& changes, double baseTempo,
                                           TempoRampTarget target);

/** The time text of point `i`: its own, or for a step the plain digits of its beat; none
    where the change has none. */
std::optional<std::string> timeText (const TempoRampSplitResult& result, std::size_t i);

/** The tempo text of point `i`, in the same way. */
std::optional<std::string> tempoText (const TempoRampSplitResult& result, std::size_t i);

/** What timeText or tempoText of a point is made of, for a writer of tens of thousands of
    points that puts the digits straight into its document: the change's own text, or else
    the number whose plain digits it is; neither where there is no text. Valid while the
    result is. */
struct PointText
{
    const std::string* own = nullptr;
    std::optional<double> number;

    bool exists() const noexcept { return own != nullptr || number.has_value(); }
};

PointText timeOf (const TempoRampSplitResult& result, std::size_t i);
PointText tempoOf (const TempoRampSplitResult& result, std::size_t i);

/** Seconds at a beat through the tempo map of the plan's base tempo and tempo changes; not a
    number when the map cannot be built. */
double tempoSecondsAtBeat (const Plan& plan, double beat);

/** The map tempoSecondsAtBeat reads, for a writer that asks it about many beats: its
    secondsAtBeat gives the same answers without reading the plan's changes each time. */
tonvik::TempoMap planTempoMap (const Plan& plan);
} // namespace tonvikExport
