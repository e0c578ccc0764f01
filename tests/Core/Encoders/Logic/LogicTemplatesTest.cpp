// The embedded templates hold what the editors rely on, as the project data layout states it.
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Encoders/Logic/LogicProjectEnd.h"
#include "Core/Encoders/Logic/LogicStrips.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;

// The limits count the tracks in use: 64 is the one track the base has plus 63 more of its kind.
TEST (LogicTemplates, TheBaseHoldsOneInstrumentAndOneAudioTrackAndRoomForSixtyThreeOfEach)
{
    for (const auto* file : { &templates().base, &templates().plus1, &templates().plus2, &templates().plus1Audio, &templates().audio,
                              &templates().donors, &templates().stackDonor })
        EXPECT_EQ (file->error, "");
    const auto& base = templates().base;
    EXPECT_EQ (tonvik::logicInstrumentTrackLimit (base), 64);
    EXPECT_EQ (tonvik::logicAudioTrackLimit (base), 64);
    EXPECT_EQ (tonvik::logic::instrumentTrackObjects (base.blocks).size(), 1u);
    EXPECT_EQ (tonvik::logic::audioTracks (base.blocks).size(), 1u);
    EXPECT_EQ (tonvik::logicTrackStrips (base, true).size(), 1u);
    EXPECT_EQ (tonvik::logicTrackStrips (base, false).size(), 1u);

    // The size test stands before the two byte reads and keeps them in range, so a strip block of
    // another size is not indexed at 76 or 77.
    const auto strips = [&] (std::size_t size, std::uint8_t k0, std::uint8_t k1) {
        return find (base, [&] (const LogicBlock& b) { return b.tag == "OCuA" && b.payload.size() == size && b.payload[76] == k0 && b.payload[77] == k1; }).size();
    };
    // The click strip below carries the same two bytes as these 64, so the payload size is what
    // tells them apart.
    EXPECT_EQ (strips (169, 0x29, 0xF5), 64u);
    EXPECT_EQ (strips (169, 0xAB, 0xF7), 64u);
    EXPECT_EQ (strips (185, 0x29, 0xF5), 1u) << "the click strip";

    // The references: two and three instrument tracks, two audio tracks, the same room.
    for (const auto* file : { &templates().plus1, &templates().plus2, &templates().plus1Audio })
    {
        EXPECT_EQ (tonvik::logicInstrumentTrackLimit (*file), 64);
        EXPECT_EQ (tonvik::logicAudioTrackLimit (*file), 64);
    }
    EXPECT_EQ (tonvik::logic::instrumentTrackObjects (templates().plus1.blocks).size(), 2u);
    EXPECT_EQ (tonvik::logic::instrumentTrackObjects (templates().plus2.blocks).size(), 3u);
    EXPECT_EQ (tonvik::logic::audioTracks (templates().plus1Audio.blocks).size(), 2u);
}

TEST (LogicTemplates, TheSongCountersTemposSampleRateAndEndSitWhereTheEditorsReadThem)
{
    const auto& base = templates().base;
    const auto& s = song (base).payload;
    ASSERT_EQ (song (base).tag, "gnoS");
    // Object ids sit in the upper 16 bits and grow by 4. 0x5C is 92, the base's audio track and
    // the last id handed out, so the next object gets 0x60, or 96.
    EXPECT_EQ (u32 (s, 92), 0x5C0000u);
    // The copies hold BPM times 10000, so 120 BPM reads 1200000.
    for (const std::size_t at : { 110, 114, 198, 898 })
        EXPECT_EQ (u32 (s, at), 1200000u) << at;
    EXPECT_EQ (u32 (s, 208), 2u << 16);
    EXPECT_EQ (u16 (s, 210), 2);
    EXPECT_EQ (u32 (s, 212), 1u | (2u << 16));
    EXPECT_EQ (s[223], 0);
    EXPECT_EQ (u16 (s, 286), 0xE970);
    EXPECT_EQ (u16 (s, 288), 0xE970);
    // Stored positions start at 38400. 128 bars of 4 beats at 960 ticks make 491520, and
    // logicProjectEnd gives that number without the offset.
    EXPECT_EQ (u32 (s, 384), 491520u + 38400);
    EXPECT_EQ (u32 (s, 1084), 491520u + 38400);
    EXPECT_GT (s.size(), 1087u);
    EXPECT_EQ (tonvik::logicProjectEnd (base), 491520u) << "128 bars of 4/4";

    // One more track moves the last id on by 4, from 0x5C to 0x60; with an instrument track the
    // word at 210 also goes from 2 to 3.
    EXPECT_EQ (u32 (song (templates().plus1).payload, 92), 0x600000u);
    EXPECT_EQ (u16 (song (templates().plus1).payload, 210), 3);
    EXPECT_EQ (u32 (song (templates().plus1Audio).payload, 92), 0x600000u);
}

TEST (LogicTemplates, ObjectsStripsRowsAndSequencesOfTheBase)
{
    const auto& base = templates().base;
    EXPECT_EQ (u16 (base.blocks[object (base, 0x500000)].payload, 82), 495);
    EXPECT_EQ (u16 (base.blocks[object (base, 0x580000)].payload, 82), 219);
    EXPECT_EQ (u16 (templates().plus1.blocks[object (templates().plus1, 0x600000)].payload, 82), 283);

    // A row is object id, position and depth: the instrument track, the audio track, then
    // 0x500000, the output row, which comes last.
    EXPECT_EQ (trackList (base), (std::vector<Row> { { 0x580000, 0, 0 }, { 0x5C0000, 1, 0 }, { 0x500000, 2, 0 } }));
    const auto mixer = mixerPositions (base);
    // The keys are object ids without their lower 16 bits. 96 to 344 in steps of 4 are 63 rows
    // that wait for objects still to be added.
    for (std::uint32_t o = 96; o <= 344; o += 4)
        EXPECT_EQ (mixer.count (o), 1u) << o;
    EXPECT_EQ (mixer.at (96), 0) << "the next object's row is the lowest";
    EXPECT_EQ (mixerPositions (templates().plus1Audio).at (100), 0);
    EXPECT_EQ (std::max (mixerPositions (templates().plus1Audio).at (92), mixerPositions (templates().plus1Audio).at (96)), 63);

    // 96 bytes are 80 for the base signature and 16 for the end record.
    EXPECT_EQ (base.blocks[sequence (base, 1, 0)].payload.size(), 96u);
    EXPECT_EQ (base.blocks[sequence (base, 22, 0)].payload.size(), 80u);
    EXPECT_EQ (base.blocks[sequence (base, 22, 4)].payload.size(), 16u);
    const auto settings = find (base, [] (const LogicBlock& b) { return b.tag == "MneG"; });
    ASSERT_EQ (settings.size(), 1u);
    // A 36-byte header precedes the text and holds the text length at 28 and the length of header
    // plus text at 0, so an edit of the text has to update both.
    const std::string text (base.blocks[settings[0]].payload.begin() + 36, base.blocks[settings[0]].payload.end());
    EXPECT_NE (text.find ("\"drummerModelTrackStates\":{"), std::string::npos);
    EXPECT_NE (text.find ("}},\"autoSelectRegions\""), std::string::npos);
    EXPECT_EQ (u32 (base.blocks[settings[0]].payload, 28), text.size());
    EXPECT_EQ (u32 (base.blocks[settings[0]].payload, 0), text.size() + 36);

    EXPECT_EQ (templates().stackDonor.blocks.size(), 3u);
    EXPECT_EQ (tonvik::writeLogicFile (templates().stackDonor).size(), 823u);
    EXPECT_EQ (templates().stackDonor.blocks[0].payload.size(), 465u);
}
} // namespace
