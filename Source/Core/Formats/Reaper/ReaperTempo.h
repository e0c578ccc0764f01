#pragma once

#include "Core/Formats/Reaper/ReaperText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::reaper
{
/** One point of REAPER's tempo course, positions in seconds. */
struct TempoPoint
{
    double time = 0.0;

    /** Quarter notes per minute, above 0. */
    double bpm = 0.0;

    /** 0: the tempo runs linearly in time to the next point's; 1: it holds until the next point. */
    std::int32_t shape = 1;

    /** The time signature from here on; 0 and 0 only when no point up to here set one. */
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;

    /** Whether the point states its signature (the first point always does): a later point
        that repeats the meter before it still starts a bar there, one that states none does not. */
    bool statesSignature = false;

    bool operator== (const TempoPoint&) const = default;
};

/** The tempo course of a project, from seconds to quarter notes. Points are sorted by time,
    the first at 0; several at one time are a step, in file order: a ramp into that time ends
    at the first one's tempo and the last one's holds from there. An empty map means no usable
    tempo. */
struct TempoMap
{
    std::vector<TempoPoint> points;

    /** Quarter notes from the first point to each point, one per point, which readTempo sums
        once so that a look-up costs the logarithm of the points rather than all of them. While
        its size is not that of `points`, qn walks the points instead, to the same result;
        points changed after reading need sumPointQn again. */
    std::vector<double> pointQn;

    /** Quarter notes from the first point to `seconds`; 0 at or before it and for an empty map. */
    double qn (double seconds) const noexcept;

    /** Sums `pointQn` for the points as they are. */
    void sumPointQn();

    /** The tempo in effect at `seconds`, ramps included; 0 for an empty map. */
    double bpmAt (double seconds) const noexcept;

    /** True when one tempo holds from `from` to `to` seconds (always for an empty map);
        false for a range that starts below 0 or runs backwards. */
    bool fixed (double from, double to) const noexcept;

    /** At least two points, and some point's tempo differs from the first's. */
    bool changingTempo() const noexcept;

    /** At least two points, and some point's signature differs from the first's. */
    bool changingSignature() const noexcept;
};

/** Reads "TEMPO" and the "PT" points of "TEMPOENVEX" under the project's root into `map`;
    an envelope switched off ("ACT 0") leaves the tempo line alone in force. True also when
    the project has no "TEMPO" line (the map is then left alone); false with
    an English error text (or the German text of `number`) when a value is unusable, after
    which the map's content is not to be used. */
bool readTempo (const Token& root, TempoMap& map, std::string& error);
} // namespace tonvik::reaper
