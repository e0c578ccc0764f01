/*
 * Adds audio tracks to a Logic project made from templates and checks every place in the file that
 * has to follow. The base template has one audio track and the reference has two, and further
 * tracks are cloned from the newest one. A new track touches the track object, the song block, the
 * arrangement rows, the settings text, the mixer positions and two rotating sequences, so the
 * tests read each of these back by its offset. A refused call must leave the file as it was, which
 * the last test compares byte by byte.
 */
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Formats/Logic/LogicObjects.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;

// The pairs hold an object number and the index of its block. The index is only good as long as no
// block is inserted or removed, so the names are read at once.
std::vector<std::string> audioNames (const LogicFile& file)
{
    std::vector<std::string> names;
    for (const auto& [number, index] : tonvik::logic::audioTracks (file.blocks))
        names.push_back (objectName (file.blocks[index]));
    return names;
}

// The text starts behind 36 bytes of the payload. A file without the block makes at(0) throw,
// which fails the test.
std::string settingsText (const LogicFile& file)
{
    const auto& p = file.blocks.at (find (file, [] (const LogicBlock& b) { return b.tag == "MneG"; }).at (0)).payload;
    return { p.begin() + 36, p.end() };
}

// The target is the total number of audio tracks, not the number to add. Names belong to tracks by
// position.
bool add (LogicFile& file, int target, const std::vector<std::string>& names, std::string& error)
{
    return tonvik::addLogicAudioTracks (file, templates().plus1Audio, target, names, error);
}

TEST (LogicAudioTracks, OneOrTwoTracksRenameTheTemplateOrTakeTheReference)
{
    std::string error;
    auto one = templates().base;
    // The base already has one track, so only its name changes. The second name has no track and
    // is dropped.
    ASSERT_TRUE (add (one, 1, { "Drums", "ignored" }, error));
    EXPECT_EQ (audioNames (one), (std::vector<std::string> { "Drums" }));
    EXPECT_EQ (one.blocks.size(), templates().base.blocks.size());

    auto two = templates().base;
    ASSERT_TRUE (add (two, 2, { "", "Vocals" }, error));
    auto expected = templates().plus1Audio;
    EXPECT_EQ (audioNames (two), (std::vector<std::string> { "Audio 1", "Vocals" })) << "an empty name keeps the template's";
    // The reference already has two tracks, so the same call only renames there. Both ways must
    // lead to the same bytes.
    ASSERT_TRUE (add (expected, 2, { "", "Vocals" }, error));
    EXPECT_TRUE (sameBytes (two, expected));
    EXPECT_EQ (tonvik::logicAudioTrackLimit (two), 64);
}

TEST (LogicAudioTracks, FurtherTracksAreLightClonesOfTheNewest)
{
    std::string error;
    auto file = templates().base;
    ASSERT_TRUE (add (file, 4, {}, error)) << error;
    const auto tracks = tonvik::logic::audioTracks (file.blocks);
    ASSERT_EQ (tracks.size(), 4u);
    // Object numbers go up by 0x40000 from one audio track to the next: 0x5C0000, 0x600000,
    // 0x640000, 0x680000.
    EXPECT_EQ (tracks[2].first, 0x640000u);
    EXPECT_EQ (tracks[3].first, 0x680000u);
    EXPECT_EQ (tonvik::logicAudioTrackLimit (file), 64);

    const auto& reference = templates().plus1Audio;
    const auto source = reference.blocks[object (reference, 0x600000)];
    const auto& clone = file.blocks[object (file, 0x640000)];
    EXPECT_EQ (object (file, 0x640000), object (file, 0x600000) + 1);
    // The fields from offset 160 on are read with this shift, while those below 97 stay in place.
    const auto p = nameRoom (clone);
    EXPECT_EQ (u16 (clone.payload, 160 + p), 3);
    EXPECT_EQ (clone.payload[163 + p], 2);
    // Every new track takes 66 more than the one it was cloned from. The objects behind the audio
    // tracks move by the same amount, so two clones push them by 132.
    EXPECT_EQ (u16 (clone.payload, 82), u16 (source.payload, 82) + 66);
    EXPECT_EQ (clone.payload[96], 64);
    EXPECT_EQ (clone.payload[86], 64);
    // The upper half of the object number: 0x640000 gives 0x64.
    EXPECT_EQ (u16 (clone.payload, 16), 0x64);
    EXPECT_EQ (Bytes (clone.payload.begin() + 447 + p, clone.payload.begin() + 463 + p),
               (Bytes { 0, 0x80, 0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));

    // The layout of the objects that are no audio tracks, with no wrap at 255.
    EXPECT_EQ (u16 (file.blocks[object (file, 0x580000)].payload, 82), 219 + 2 * 66);
    EXPECT_EQ (u16 (file.blocks[object (file, 0x540000)].payload, 82), 483 + 2 * 66);

    const auto& s = song (file).payload;
    EXPECT_EQ (u32 (s, 92), 0x680000u);
    EXPECT_EQ (u16 (s, 210), 5);
    EXPECT_EQ (u16 (s, 214), 5);
    // The reference already counts its second track, so four tracks are two more.
    EXPECT_EQ (s[910], song (reference).payload[910] + 2);
    EXPECT_EQ (s[914], song (reference).payload[914] + 2);

    // The new rows go in before the last one, so 0x500000 moves on to position 5 and the positions
    // stay without a gap.
    EXPECT_EQ (trackList (file), (std::vector<Row> { { 0x580000, 0, 0 }, { 0x5C0000, 1, 0 }, { 0x600000, 2, 0 }, { 0x640000, 3, 0 },
                                                     { 0x680000, 4, 0 }, { 0x500000, 5, 0 } }));
    const auto rows = find (file, isTrackRow);
    // Only the newest audio row carries these two values. The row before it must be cleared,
    // although it was the newest for a while during the same call.
    EXPECT_EQ (file.blocks[rows[4]].payload[40], 32);
    EXPECT_EQ (file.blocks[rows[4]].payload[43], 64);
    EXPECT_EQ (file.blocks[rows[3]].payload[40], 0);
    EXPECT_EQ (file.blocks[rows[3]].payload[43], 0);

    const auto text = settingsText (file);
    const auto first = text.find ("\"0080A000-0000-0000-0000-000000000002\":{\"keepDrumKit");
    const auto second = text.find ("\"0080A000-0000-0000-0000-000000000004\":{\"keepDrumKit");
    ASSERT_NE (first, std::string::npos);
    EXPECT_LT (first, second);
    EXPECT_EQ (text.substr (text.find ('}', second), 22), "}},\"autoSelectRegions\"") << "the newest is the last member";
    const auto& settings = file.blocks[find (file, [] (const LogicBlock& b) { return b.tag == "MneG"; }).at (0)].payload;
    // The block states its length twice, once for the whole payload and once for the text without
    // the 36 bytes before it. Both must grow with the inserted members.
    EXPECT_EQ (u32 (settings, 0), settings.size());
    EXPECT_EQ (u32 (settings, 28), settings.size() - 36);

    const auto main = find (file, [] (const LogicBlock& b) { return b.tag == "qeSM" && objectOf (b) == 0x40000; }).at (0);
    // 360, which is 60 for each of the six rows listed above.
    EXPECT_EQ (u16 (file.blocks[main].payload, 36), 6 * 60);
}

TEST (LogicAudioTracks, TheMixerAndTheRotatingSequencesFollowEachClone)
{
    std::string error;
    auto file = templates().plus1Audio;
    const auto before = mixerPositions (file);
    ASSERT_TRUE (add (file, 3, {}, error)) << error;
    const auto after = mixerPositions (file);
    EXPECT_EQ (before.at (100), 0);
    // Object 100 is 0x64, the first clone. It goes from position 0 to 63, and those at 1 to 63
    // move down by one to make room. Positions outside that range stay.
    EXPECT_EQ (after.at (100), 63);
    for (const auto& [object, position] : before)
        if (object != 100)
        {
            EXPECT_EQ (after.at (object), position >= 1 && position <= 63 ? position - 1 : position) << object;
        }

    // Offsets here count from the start of the block with its 36-byte header, so raw offset 278 is
    // payload byte 242. The size test of 279 makes sure that this byte exists before it is read.
    const auto rotated = [] (const LogicFile& f, std::size_t rawAt, bool automation) {
        const auto i = find (f, [&] (const LogicBlock& b) {
                           return automation ? b.tag == "qeSM" && b.payload.size() + 36 >= 279 && b.payload[242] >= 192
                                             : b.tag == "qSvE" && b.payload.size() + 36 == 5332;
                       }).at (0);
        return f.blocks[i].payload[rawAt - 36];
    };
    const auto& reference = templates().plus1Audio;
    EXPECT_EQ (rotated (file, 278, true), rotated (reference, 278, true) + 1);
    for (std::size_t k = 0; k < 32; ++k)
        for (const std::size_t at : { 216 + 160 * k, 296 + 160 * k })
        {
            // These bytes count down in a ring from 1 to 64: 5 becomes 4, while 1 and also 0
            // become 64. Each of the 32 records has two of them, 80 bytes apart.
            const auto old = rotated (reference, at, false);
            EXPECT_EQ (rotated (file, at, false), old <= 1 ? 64 : old - 1) << at;
        }

    auto wrap = templates().plus1Audio;
    // Returns a reference, so the same lambda sets the byte before the call and reads it
    // afterwards.
    const auto automation = [] (LogicFile& f) -> std::uint8_t& {
        return f.blocks[find (f, [] (const LogicBlock& b) { return b.tag == "qeSM" && objectOf (b) == 0x300000; }).at (0)].payload[242];
    };
    automation (wrap) = 255;
    ASSERT_TRUE (add (wrap, 3, {}, error));
    // The number runs from 192 to 255 and starts again at 192. A plain byte overflow would give 0.
    EXPECT_EQ (automation (wrap), 192);
}

TEST (LogicAudioTracks, FailuresLeaveTheFileUnchanged)
{
    const auto& base = templates().base;
    auto extraRow = base;
    extraRow.blocks.insert (extraRow.blocks.begin() + static_cast<std::ptrdiff_t> (find (extraRow, isTrackRow).at (0)),
                            extraRow.blocks[find (extraRow, isTrackRow).at (0)]);
    auto noDrummer = templates().plus1Audio;
    auto& text = noDrummer.blocks[find (noDrummer, [] (const LogicBlock& b) { return b.tag == "MneG"; }).at (0)].payload;
    // Changes the letters without changing the length, so the block is still found by its tag and
    // only the search for the drummer text in it fails.
    std::replace (text.begin(), text.end(), 'k', 'K');
    auto noAudioRow = templates().plus1Audio;
    noAudioRow.blocks.erase (noAudioRow.blocks.begin()
                             + static_cast<std::ptrdiff_t> (only (find (noAudioRow, [] (const LogicBlock& b) { return isTrackRow (b) && u32 (b.payload, 6) == 0x5C0000; }))));
    auto shortSong = templates().plus1Audio;
    // 900 bytes end before the counters at 910 and 914 that a new track has to raise.
    shortSong.blocks[0].payload.resize (900);

    struct Case
    {
        const char* what;
        LogicFile file;
        int target;
        std::string error;
    };
    // The broken references ask for 3 tracks, because they already have two and only a further one
    // needs a clone and the parts that were damaged.
    const Case cases[] = {
        { "target 0", base, 0, "target audio count is below the existing count" },
        { "below the count", templates().plus1Audio, 1, "target audio count is below the existing count" },
        { "a row more", extraRow, 2, "audio tracks need the unchanged template" },
        { "past the limit", base, 65, "free audio channel strip is missing" },
        { "drummer state", noDrummer, 3, "drummer state block is missing" },
        { "audio row", noAudioRow, 3, "audio arrangement row is missing" },
        { "short song", shortSong, 3, "gnoS block is missing" },
    };
    for (const auto& c : cases)
    {
        auto file = c.file;
        std::string error;
        EXPECT_FALSE (add (file, c.target, {}, error)) << c.what;
        EXPECT_EQ (error, c.error) << c.what;
        // Compared with the untouched copy in the case, so a change made before the failure was
        // noticed would show.
        EXPECT_TRUE (sameBytes (file, c.file)) << c.what;
    }

    auto full = templates().base;
    std::string error;
    // 64 itself is still allowed; 65 is refused above.
    EXPECT_TRUE (add (full, 64, {}, error)) << error;
    EXPECT_EQ (tonvik::logic::audioTracks (full.blocks).size(), 64u);
}
} // namespace
