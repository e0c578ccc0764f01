#pragma once

#include "Core/Data/NoteRecords.h"

/*  The note events of a set tree as records. An old binary set holds hundreds of thousands of
    MidiNoteEvents of five numbers each, so its reader hands a key track's events over as records
    on the key track's "Notes" element instead of one element each; they follow that element's
    children. A set read from XML has elements only.

    A record holds the values the converter reads of an event, each field absent where the
    event's element would have no such attribute: Time, Duration, Velocity and OffVelocity as
    shortest numbers (the texts the binary reader gives any other number), IsEnabled as a
    whole 1 or 0 ("true" or "false"). Its other values are read past, and such events never
    carry Probability or VelocityDeviation. */
namespace tonvik::ableton
{
inline constexpr NoteField eventTime = NoteField::time;
inline constexpr NoteField eventDuration = NoteField::duration;
inline constexpr NoteField eventVelocity = NoteField::vel;
inline constexpr NoteField eventOffVelocity = NoteField::rel;
inline constexpr NoteField eventEnabled = NoteField::channel;
} // namespace tonvik::ableton
