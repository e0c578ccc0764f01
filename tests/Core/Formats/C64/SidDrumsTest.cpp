#include "Core/Formats/C64/SidDrums.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::SidNote;
using tonvik::SidNotesResult;

/** `count` notes of voice 0 that start with noise, with the pitches and noise bytes given in turn. */
SidNotesResult onsets (int count, const std::vector<int>& pitches, const std::vector<int>& noiseBytes)
{
    SidNotesResult result;
    for (int i = 0; i < count; ++i)
        result.notes.push_back ({ 0, pitches[static_cast<std::size_t> (i) % pitches.size()], i * 0.1, 0.05,
                                  noiseBytes[static_cast<std::size_t> (i) % noiseBytes.size()], false });
    result.gateFrames = { 1000, 0, 0 };
    result.noiseFrames = { 10, 0, 0 };
    return result;
}

std::vector<int> keysOf (const SidNotesResult& result)
{
    std::vector<int> keys;
    for (const auto& note : result.notes)
        keys.push_back (note.pitch);
    return keys;
}

TEST (SidDrums, TwoPitchVoicesBecomeKickAndSnare)
{
    auto result = onsets (40, { 40, 52 }, { 0x10, 0x30 });
    tonvik::assignSidDrums (result);
    for (std::size_t i = 0; i < result.notes.size(); ++i)
    {
        EXPECT_TRUE (result.notes[i].drum);
        EXPECT_EQ (result.notes[i].pitch, i % 2 == 0 ? 36 : 38) << i;
    }

    // One noise byte for all: all kicks.
    result = onsets (20, { 40, 52 }, { 0x22 });
    tonvik::assignSidDrums (result);
    EXPECT_EQ (keysOf (result), std::vector<int> (20, 36));

    // 45 candidates: only 40 are tested, all 45 become drums.
    std::vector<int> pitches (40, 0);
    for (std::size_t i = 0; i < 40; ++i)
        pitches[i] = i % 2 == 0 ? 40 : 52;
    for (int i = 0; i < 5; ++i)
        pitches.push_back (60 + i);
    result = onsets (45, pitches, { 0x10, 0x30 });
    tonvik::assignSidDrums (result);
    EXPECT_TRUE (std::all_of (result.notes.begin(), result.notes.end(), [] (const SidNote& n) { return n.drum; }));
}

TEST (SidDrums, VoicesThatAreNotDrums)
{
    // Nineteen onsets are too few, however noisy the voice is.
    auto result = onsets (19, { 40, 52 }, { 0x10 });
    result.noiseFrames[0] = 1000;
    tonvik::assignSidDrums (result);
    EXPECT_EQ (keysOf (result)[0], 40);
    EXPECT_FALSE (result.notes[0].drum);

    // A melody on fifteen pitches with little noise keeps its notes.
    std::vector<int> melody;
    for (int i = 0; i < 15; ++i)
        melody.push_back (50 + i);
    result = onsets (40, melody, { 0x10 });
    tonvik::assignSidDrums (result);
    EXPECT_EQ (keysOf (result)[3], 53);
    EXPECT_FALSE (result.notes[3].drum);

    // The same melody with noise in more than half of its gate frames is drums.
    result = onsets (40, melody, { 0x10 });
    result.noiseFrames[0] = 501;
    tonvik::assignSidDrums (result);
    EXPECT_TRUE (result.notes[3].drum);
    EXPECT_EQ (result.notes[3].pitch, 36);

    // Notes without a noise onset stay as they are on a drum voice.
    result = onsets (40, { 40, 52 }, { 0x10, 0x30 });
    result.notes.push_back ({ 0, 70, 10.0, 0.1, -1, false });
    tonvik::assignSidDrums (result);
    EXPECT_EQ (result.notes.back().pitch, 70);
    EXPECT_FALSE (result.notes.back().drum);
}

TEST (SidDrums, NoiseHitsBecomeHiHatsOrAreDropped)
{
    const auto hits = [] (std::uint32_t voice, int count)
    {
        SidNotesResult result;
        for (int i = 0; i < count; ++i)
            result.noiseNotes.push_back ({ voice, 0, i * 0.1, 0.05, 0x40, false });
        return result;
    };
    auto result = hits (1, 19);
    tonvik::assignSidDrums (result);
    EXPECT_TRUE (result.notes.empty());
    EXPECT_EQ (result.noiseOmitted, 19);
    EXPECT_EQ (result.noiseNotes.size(), 19u) << "the noise hits themselves stay";

    result = hits (1, 20);
    tonvik::assignSidDrums (result);
    ASSERT_EQ (result.notes.size(), 20u);
    EXPECT_EQ (keysOf (result), std::vector<int> (20, 42));
    EXPECT_TRUE (result.notes[0].drum);
    EXPECT_EQ (result.notes[0].voice, 1u);
    EXPECT_EQ (result.noiseOmitted, 0);

    // On a drum voice every hit is a hi-hat, and a pitched note stays ahead of a hi-hat at its start.
    result = onsets (40, { 40, 52 }, { 0x10, 0x30 });
    result.noiseNotes.push_back ({ 0, 0, 0.0, 0.05, 0x40, false });
    tonvik::assignSidDrums (result);
    ASSERT_EQ (result.notes.size(), 41u);
    EXPECT_EQ (result.notes[0].pitch, 36);
    EXPECT_EQ (result.notes[1].pitch, 42);
    EXPECT_DOUBLE_EQ (result.notes[1].start, 0.0);

    SidNotesResult empty;
    tonvik::assignSidDrums (empty);
    EXPECT_TRUE (empty.notes.empty());
    EXPECT_EQ (empty.noiseOmitted, 0);
}
} // namespace
