#include "Core/Formats/C64/SidNotes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tonvik::SidNote;
using tonvik::SidTrace;

constexpr double frame = 0.02;
constexpr std::uint8_t triangleGate = 0x11;
constexpr std::uint8_t noiseGate = 0x81;

/** A trace of `frames` frames 20 ms apart; writes are added frame by frame. */
struct Trace
{
    explicit Trace (std::uint32_t frames)
    {
        for (std::uint32_t k = 0; k < frames; ++k)
            trace.frameTimes.push_back (k * frame);
        trace.endTime = frames * frame;
    }

    Trace& write (std::uint32_t at, std::uint8_t reg, std::uint8_t value)
    {
        trace.writes.push_back ({ at, reg, value });
        return *this;
    }

    /** Voice v's 16-bit frequency. */
    Trace& frequency (std::uint32_t at, std::uint32_t v, std::uint16_t f)
    {
        write (at, static_cast<std::uint8_t> (7 * v), static_cast<std::uint8_t> (f & 0xFF));
        return write (at, static_cast<std::uint8_t> (7 * v + 1), static_cast<std::uint8_t> (f >> 8));
    }

    Trace& control (std::uint32_t at, std::uint32_t v, std::uint8_t value) { return write (at, static_cast<std::uint8_t> (7 * v + 4), value); }

    tonvik::SidNotesResult notes() const { return tonvik::readSidNotes (trace); }

    SidTrace trace;
};

/** The frequency register value of a MIDI key at the PAL clock. */
std::uint16_t frequencyOf (int key)
{
    return static_cast<std::uint16_t> (std::lround (440.0 * std::pow (2.0, (key - 69) / 12.0) * 16777216.0 / 985248.0));
}

TEST (SidNotes, PitchOfTheFrequencyRegister)
{
    EXPECT_EQ (tonvik::sidKeyOf (7493, 985248.0), 69);
    EXPECT_EQ (tonvik::sidKeyOf (1, 985248.0), -1) << "key -85";
    EXPECT_EQ (tonvik::sidKeyOf (0, 985248.0), -1);
    EXPECT_EQ (tonvik::sidKeyOf (7493, 0.0), -1);
    EXPECT_EQ (tonvik::sidKeyOf (7493, NAN), -1);
    for (const int key : { 12, 40, 60, 95 })
        EXPECT_EQ (tonvik::sidKeyOf (frequencyOf (key), 985248.0), key);
}

TEST (SidNotes, GateOnToGateOffIsOneNote)
{
    Trace trace (30);
    trace.frequency (0, 0, 7493).control (5, 0, triangleGate).control (15, 0, 0x10);
    const auto result = trace.notes();
    ASSERT_EQ (result.notes.size(), 1u);
    const auto& note = result.notes[0];
    EXPECT_EQ (note.voice, 0u);
    EXPECT_EQ (note.pitch, 69);
    EXPECT_DOUBLE_EQ (note.start, 5 * frame);
    EXPECT_DOUBLE_EQ (note.length, 10 * frame);
    EXPECT_EQ (note.noiseByte, -1);
    EXPECT_FALSE (note.drum);
    EXPECT_EQ (result.gateFrames[0], 10);
    EXPECT_EQ (result.noiseFrames[0], 0);
}

TEST (SidNotes, GateEdges)
{
    // Struck again within a frame: two notes, the first ends there.
    Trace again (30);
    again.frequency (0, 1, 7493).control (5, 1, triangleGate).control (12, 1, 0x10).control (12, 1, triangleGate).control (15, 1, 0x10);
    auto result = again.notes();
    ASSERT_EQ (result.notes.size(), 2u);
    EXPECT_DOUBLE_EQ (result.notes[0].length, 7 * frame);
    EXPECT_DOUBLE_EQ (result.notes[1].start, 12 * frame);
    EXPECT_DOUBLE_EQ (result.notes[1].length, 3 * frame);

    // A gate set in the init frame starts nothing.
    Trace init (30);
    init.frequency (0, 0, 7493).control (0, 0, triangleGate);
    result = init.notes();
    EXPECT_TRUE (result.notes.empty());
    EXPECT_EQ (result.tooShort, 0);

    // Gated in the init frame before it has a pitch, the voice plays its melody by the
    // frequency alone: each key it holds is a note, up to its own first gate edge. A key held
    // for fewer than three frames is a slide, not a note.
    Trace legato (40);
    legato.control (0, 0, triangleGate).frequency (2, 0, frequencyOf (60)).frequency (10, 0, frequencyOf (62));
    legato.frequency (18, 0, frequencyOf (63)).frequency (19, 0, frequencyOf (64)).control (26, 0, 0x10);
    legato.control (30, 0, triangleGate);
    result = legato.notes();
    ASSERT_EQ (result.notes.size(), 4u);
    EXPECT_EQ (result.notes[0].pitch, 60);
    EXPECT_DOUBLE_EQ (result.notes[0].start, 2 * frame);
    EXPECT_DOUBLE_EQ (result.notes[0].length, 8 * frame);
    EXPECT_EQ (result.notes[1].pitch, 62);
    EXPECT_DOUBLE_EQ (result.notes[1].length, 9 * frame);
    EXPECT_EQ (result.notes[2].pitch, 64);
    EXPECT_DOUBLE_EQ (result.notes[2].start, 19 * frame);
    EXPECT_DOUBLE_EQ (result.notes[2].length, 7 * frame);
    EXPECT_DOUBLE_EQ (result.notes[3].start, 30 * frame) << "its own attack after the release";

    // Still sounding at the end: until the trace's end.
    Trace open (30);
    open.frequency (0, 2, 7493).control (20, 2, triangleGate);
    open.trace.endTime = 0.61;
    result = open.notes();
    ASSERT_EQ (result.notes.size(), 1u);
    EXPECT_DOUBLE_EQ (result.notes[0].length, 0.61 - 20 * frame);

    // A pitch only in the attack frame is too short; so is silence.
    Trace blip (30);
    blip.frequency (0, 0, 7493).control (5, 0, triangleGate).control (6, 0, 0x10);
    blip.control (10, 1, 0x01).control (14, 1, 0x00); // gate without waveform
    result = blip.notes();
    EXPECT_TRUE (result.notes.empty());
    EXPECT_EQ (result.tooShort, 2);
}

TEST (SidNotes, SettlingThePitch)
{
    struct Case
    {
        const char* what;
        std::vector<int> keys; // one per frame from the attack on
        int pitch;
        int arpeggios;
    };
    const Case cases[] {
        { "three pitches cycling", { 60, 64, 67, 60, 64, 67, 60, 64, 67, 60, 64, 67 }, 60, 1 },
        { "a run of three settles", { 60, 60, 64, 64, 64 }, 64, 0 },
        { "most counted wins", { 60, 62, 62, 60, 62 }, 62, 1 },
        { "a tie goes to the first", { 62, 60, 62, 60 }, 62, 1 },
        { "a single pitch", { 55, 55 }, 55, 0 },
    };
    for (const auto& c : cases)
    {
        Trace trace (40);
        trace.control (2, 0, triangleGate);
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            trace.frequency (static_cast<std::uint32_t> (2 + i), 0, frequencyOf (c.keys[i]));
        trace.control (static_cast<std::uint32_t> (2 + c.keys.size()), 0, 0x10);
        const auto result = trace.notes();
        ASSERT_EQ (result.notes.size(), 1u) << c.what;
        EXPECT_EQ (result.notes[0].pitch, c.pitch) << c.what;
        EXPECT_EQ (result.arpeggios, c.arpeggios) << c.what;
    }
}

TEST (SidNotes, NoiseOnsetsAndNoiseHits)
{
    // Noise in the attack frame, then a triangle: a pitched note that keeps the noise byte.
    Trace drum (30);
    drum.frequency (5, 0, 0x2800).control (5, 0, noiseGate).frequency (6, 0, 7493).control (6, 0, triangleGate).control (10, 0, 0x10);
    auto result = drum.notes();
    ASSERT_EQ (result.notes.size(), 1u);
    EXPECT_EQ (result.notes[0].pitch, 69);
    EXPECT_EQ (result.notes[0].noiseByte, 0x28);
    EXPECT_EQ (result.noiseFrames[0], 1);

    // Noise only, for ten frames.
    Trace hit (30);
    hit.frequency (0, 1, 0x1500).control (3, 1, noiseGate).control (13, 1, 0x80);
    result = hit.notes();
    EXPECT_TRUE (result.notes.empty());
    ASSERT_EQ (result.noiseNotes.size(), 1u);
    EXPECT_EQ (result.noiseNotes[0].pitch, 0);
    EXPECT_EQ (result.noiseNotes[0].voice, 1u);
    EXPECT_EQ (result.noiseNotes[0].noiseByte, 0x15);
    EXPECT_DOUBLE_EQ (result.noiseNotes[0].length, 10 * frame);

    // Noise that starts only in the sixth frame of a note without pitch.
    Trace late (30);
    late.control (3, 2, 0x01).control (8, 2, noiseGate).control (12, 2, 0x80);
    result = late.notes();
    EXPECT_TRUE (result.noiseNotes.empty());
    EXPECT_EQ (result.noiseOmitted, 1);
}

TEST (SidNotes, NoPitchWithTestBitOrOddWrites)
{
    Trace test (30);
    test.frequency (0, 0, 7493).control (2, 0, 0x19).control (10, 0, 0x10); // test bit
    test.write (3, 40, 0x11).write (99, 4, 0x11);                          // no register 40, no frame 99
    const auto result = test.notes();
    EXPECT_TRUE (result.notes.empty());
    EXPECT_EQ (result.tooShort, 1);

    EXPECT_EQ (tonvik::readSidNotes ({}).notes.size(), 0u);
}

TEST (SidNotes, NotesAreSortedByStartThenVoice)
{
    Trace trace (40);
    for (std::uint32_t v = 0; v < 3; ++v)
        trace.frequency (0, v, 7493);
    trace.control (8, 2, triangleGate).control (8, 0, triangleGate).control (4, 1, triangleGate);
    trace.control (20, 0, 0x10).control (20, 1, 0x10).control (20, 2, 0x10);
    const auto result = trace.notes();
    ASSERT_EQ (result.notes.size(), 3u);
    EXPECT_EQ (result.notes[0].voice, 1u);
    EXPECT_EQ (result.notes[1].voice, 0u);
    EXPECT_EQ (result.notes[2].voice, 2u);

    // A trace out of frame order is read as if it were in order.
    auto shuffled = trace.trace;
    std::reverse (shuffled.writes.begin(), shuffled.writes.end());
    std::stable_sort (shuffled.writes.begin(), shuffled.writes.end(), [] (auto& l, auto& r) { return l.frame > r.frame; });
    EXPECT_EQ (tonvik::readSidNotes (shuffled).notes.size(), 3u);
}
} // namespace
