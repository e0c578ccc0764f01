#pragma once

#include "Core/Formats/Reaper/ReaperText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::reaper
{
/** One note of an inline MIDI source, times in the source's quarter notes. */
struct MidiNote
{
    double time = 0.0;
    double duration = 0.0;
    std::int32_t channel = 0;
    std::int32_t key = 0;

    /** 1 to 127. */
    std::int32_t velocity = 0;

    /** Present only when a note-off ended the note (not a note-on with velocity 0). */
    std::optional<std::int32_t> release;

    bool operator== (const MidiNote&) const = default;
};

struct MidiCurvePoint
{
    /** Quarter notes of the source. */
    double time = 0.0;

    /** The value normalized to 0..1, as a number text. */
    std::string value;

    /** "hold" or "linear". */
    std::string interpolation = "hold";

    bool operator== (const MidiCurvePoint&) const = default;
};

/** All points of one kind, channel and controller, in event order. */
struct MidiCurve
{
    /** "channelController", "polyPressure", "channelPressure" or "pitchBend". */
    std::string kind;
    std::int32_t channel = 0;

    /** The controller for "channelController", the key for "polyPressure", else -1. */
    std::int32_t controller = -1;

    std::vector<MidiCurvePoint> points;

    /** A point had a shape other than square or linear; such curves are not returned. */
    bool bent = false;

    bool operator== (const MidiCurve&) const = default;
};

/** What one inline MIDI source holds, with counts of what is left out and why. */
struct MidiData
{
    /** Ticks per quarter note, above 0. */
    std::int32_t ppq = 0;

    std::int32_t mutedNotes = 0;
    std::int32_t mutedEvents = 0;
    std::int32_t openNotes = 0;

    /** Extended events, program changes, system and other statuses, data bytes above 127. */
    std::int32_t skippedEvents = 0;

    std::int32_t bentCurves = 0;

    /** The time of the last event line, in quarter notes. */
    double length = 0.0;

    /** In the order in which they ended. */
    std::vector<MidiNote> notes;

    /** In the order in which each first appeared. */
    std::vector<MidiCurve> curves;

    /** The pooled-events identifier ("POOLEDEVTS"), empty without one. */
    std::string pool;
};

/** Reads a MIDI source block ("HASDATA 1 <ppq> QN" and its event lines) into a fresh `data`.
    False with an English text beginning "line N: " (or a German text of `number`) when the
    header, a tick delta or a byte is unusable; `data` is then not to be used. */
bool readMidi (const Token& source, MidiData& data, std::string& error);

/** True when the block has an event line of its own; a pooled source that borrows the pool's
    events has none. */
bool hasEvents (const Token& source) noexcept;
} // namespace tonvik::reaper
