#pragma once

#include "Core/Music/TempoChange.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tonvik
{
/** Converts beats (quarter notes from the project start) to seconds and back for a base
    tempo and a project's tempo changes. A jump holds its tempo until the next point; a ramp
    moves linearly over beats to the tempo it arrives at on the next point, or linearly over
    time when it came from a REAPER project. Built once, then read-only: safe to query from
    several threads. */
class TempoMap
{
public:
    struct Point
    {
        /** At least 0; the first point lies at beat 0. */
        double beat = 0.0;

        /** Tempo from this point on, above 0. */
        double bpm = 0.0;

        /** Only "ramp" has a meaning: the tempo moves to the next point's `bpm`. */
        std::string form;

        /** Only "reaper" has a meaning: a ramp from here is linear in time. */
        std::string origin;

        /** The tempo a ramp from the point before ends at here: the first change given at this
            beat, where a later one sets `bpm` (a ramp that ends in a step). */
        double arrivalBpm = 0.0;

        bool operator== (const Point&) const = default;
    };

    /** Most beats changesBetween gives; a ramp over an absurd range of beats stops there. */
    static constexpr std::size_t maxChanges = 1000000;

    /** Takes the "tempo" changes in input order (others are skipped); a change at the beat of
        an earlier point replaces it, so a change at 0 replaces the base tempo. Of several
        changes at one beat the last sets the tempo from there, and the first is where a ramp
        into that beat ends: DAWs write a ramp that ends in a step as its end and the step at
        one time. The map is invalid when the base tempo is not a positive finite number, or
        when any tempo change lacks its time or tempo, has an unreadable one, a negative beat
        or a tempo not above 0. */
    TempoMap (double baseBpm, const std::vector<TempoChange>& changes);

    bool valid() const noexcept { return isValid; }

    /** Sorted by beat, beats distinct; empty when invalid. */
    const std::vector<Point>& points() const noexcept { return tempoPoints; }

    /** Seconds from the start to the beat, in a time that grows with the logarithm of the
        points; NaN when invalid or the beat is negative or not finite. */
    double secondsAtBeat (double beat) const noexcept;

    /** The beat reached after the seconds; NaN when invalid or the time is negative or not finite. */
    double beatAtSeconds (double seconds) const noexcept;

    /** Beats strictly between the two at which the tempo changes (points, and every whole
        beat inside a ramp), ascending, without repeats; empty when invalid. */
    std::vector<double> changesBetween (double fromBeat, double toBeat) const;

private:
    std::vector<Point> tempoPoints;
    /** Seconds at each point, one per point. */
    std::vector<double> secondsAtPoint;
    bool isValid = false;
};
} // namespace tonvik
