#pragma once

#include "Core/Analysis/Notes/UsedClipCurve.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
/** One raw MIDI channel message at a tick. */
struct RawMidiEvent
{
    /** Ticks (960 per beat) from the start of the clip use. */
    std::int64_t tick = 0;

    /** Message kind in the high four bits, channel 0 to 15 in the low four. */
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    bool operator== (const RawMidiEvent&) const = default;
};

/** The MIDI events of a list of used curves, and what could not be carried over. */
struct CurveToMidiResult
{
    /** Sorted by tick; equal ticks keep curve order, then point order. */
    std::vector<RawMidiEvent> events;

    /** Point values that give no MIDI value (not a number, or outside 0 to 1). */
    std::int32_t unreadableValues = 0;

    /** Curves that cannot become MIDI messages at all (unknown kind, bad channel, key or
        controller). */
    std::int32_t skippedCurves = 0;

    /** Points before tick 0 or at or after the length. */
    std::int32_t pointsOutside = 0;

    bool operator== (const CurveToMidiResult&) const = default;
};

/** Pitch bend (14 bits), channel controllers, channel pressure and polyphonic pressure (7 bits)
    as MIDI events for ticks 0 <= t < length. Values are read as normalized 0 to 1 whatever the
    curve's unit; linear ramps are sampled every 10 ticks; an event is made only where a curve's
    MIDI value changes. Never fails: what cannot be carried over is counted. */
CurveToMidiResult curvesToMidi (const std::vector<UsedClipCurve>& curves, std::int64_t length);
} // namespace tonvik
