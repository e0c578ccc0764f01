#pragma once

#include "Core/Formats/C64/SidRun.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** One traced note or noise hit of a voice. */
struct SidNote
{
    std::uint32_t voice = 0;
    /** MIDI key; 0 in a noise hit; a General MIDI drum key once drums are assigned. */
    std::int32_t pitch = 0;
    double start = 0.0;
    /** Always above 0. */
    double length = 0.0;
    /** Frequency high byte of the first of the note's first five frames that plays noise; -1 when none does. */
    std::int32_t noiseByte = -1;
    bool drum = false;
};

struct SidNotesResult
{
    /** Pitched notes by start, then voice. */
    std::vector<SidNote> notes;
    /** Unpitched noise hits, voice 0 first, each voice in time order. */
    std::vector<SidNote> noiseNotes;
    std::int32_t noiseOmitted = 0;
    std::int32_t tooShort = 0;
    std::int32_t arpeggios = 0;
    /** Per voice, the frames at whose end the gate was set. */
    std::array<std::int64_t, 3> gateFrames {};
    /** Per voice, the frames at whose end gate and noise were both set. */
    std::array<std::int64_t, 3> noiseFrames {};
};

/** The notes a song's register trace plays: a note starts where a voice's gate goes on and takes
    the pitch its frequency holds through its first frames. Pure; never fails. */
SidNotesResult readSidNotes (const SidTrace& trace);

/** Sorts notes stably by start, then voice. */
void sortSidNotes (std::vector<SidNote>& notes);

/** The MIDI key of a 16-bit oscillator frequency at `clock` Hz, or -1 outside 0..127. */
std::int32_t sidKeyOf (std::uint16_t frequency, double clock);
} // namespace tonvik
