/*
 * Grows the base template's single instrument track to a target count and checks the places that
 * have to agree afterwards: song counters, track object, channel strip, track row, drummer state
 * and mixer order. Most tests go through one helper that supplies the two reference files from
 * which new material is taken. Names are a separate step that rewrites objects already present. A
 * refused call must leave the file unchanged, so failures are compared with a copy of the input.
 */
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Encoders/Logic/LogicTrackNames.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;

// Names come back in the order in which the track objects are found, so the tests check order as
// well as content.
std::vector<std::string> instrumentNames (const LogicFile& file)
{
    std::vector<std::string> names;
    for (const auto i : tonvik::logic::instrumentTrackObjects (file.blocks))
        names.push_back (objectName (file.blocks[i]));
    return names;
}

// The text starts behind 36 bytes of the settings block and runs to its end. A file without that
// block makes at() throw, which fails the test instead of reading a wrong block.
std::string settingsText (const LogicFile& file)
{
    const auto& p = file.blocks.at (find (file, [] (const LogicBlock& b) { return b.tag == "MneG"; }).at (0)).payload;
    return { p.begin() + 36, p.end() };
}

// The target is the total number of instrument tracks wanted, including those the file already
// has.
bool add (LogicFile& file, int target, std::string& error)
{
    return tonvik::addLogicInstrumentTracks (file, templates().plus1, templates().plus2, target, error);
}

TEST (LogicTrackNames, NamesMoveTheFieldsBehindThemAndStayOffAudioAndClick)
{
    auto file = templates().base;
    std::string error;
    ASSERT_TRUE (add (file, 2, error)) << error;
    // Taken as copies, not references, so that they still show the state before renaming when
    // compared at the end.
    const auto click = file.blocks[object (file, 0x4C0000)];
    const auto audio = file.blocks[object (file, 0x5C0000)];
    EXPECT_EQ (instrumentNames (file), (std::vector<std::string> { "Tonvik 1", "Tonvik 2" }));

    const auto second = object (file, 0x600000);
    const auto size = file.blocks[second].payload.size();
    const auto flags = file.blocks[second].payload[45];
    // The file has two instrument tracks, so the third name finds no track and is dropped without
    // an error.
    tonvik::setLogicInstrumentTrackNames (file, { "Bass", "Pad 1", "Ignored" });
    EXPECT_EQ (instrumentNames (file), (std::vector<std::string> { "Bass", "Pad 1" })) << "still instrument tracks after the move";
    const auto& p = file.blocks[second].payload;
    EXPECT_EQ (p.size(), size - 8 + 6) << "\"Tonvik 2\" took 10 bytes, \"Pad 1\" takes 8";
    // A name is a two-byte length, the characters and a zero when needed to reach an even size.
    // "Pad 1" takes 2 + 5 + 1 = 8 bytes and "Tonvik 2" took 2 + 8 = 10, so the object shrinks by 2
    // and the fields behind the name move up.
    EXPECT_EQ (Bytes (p.begin() + 158, p.begin() + 166), (Bytes { 5, 0, 'P', 'a', 'd', ' ', '1', 0 }));
    EXPECT_EQ (p[45], flags | 1);
    EXPECT_EQ (file.blocks[object (file, 0x4C0000)], click);
    EXPECT_EQ (file.blocks[object (file, 0x5C0000)], audio);

    // A list shorter than the track count renames the first tracks and leaves the others with
    // their names.
    tonvik::setLogicInstrumentTrackNames (file, { "Only" });
    EXPECT_EQ (instrumentNames (file), (std::vector<std::string> { "Only", "Pad 1" }));

    auto base = templates().base;
    tonvik::setLogicInstrumentTrackNames (base, { "Lead" });
    EXPECT_EQ (objectName (base.blocks[object (base, 0x580000)]), "Lead");
}

TEST (LogicInstrumentTracks, OneAddedTrackOnTheBase)
{
    auto file = templates().base;
    std::string error;
    ASSERT_TRUE (add (file, 2, error)) << error;
    EXPECT_EQ (tonvik::logicInstrumentTrackLimit (file), 64);

    const auto& s = song (file).payload;
    // Offset 92 holds the newest object id and has to move on with each added object. Offset 210
    // is one more than the number of instrument tracks: 3 for two tracks here, 4 for three in the
    // next test.
    EXPECT_EQ (u32 (s, 92), 0x600000u);
    EXPECT_EQ (u16 (s, 210), 3);
    // Reading four bytes from 208 also proves that the two bytes in front of the counter stay
    // zero.
    EXPECT_EQ (u32 (s, 208), 3u << 16);
    EXPECT_EQ (u32 (s, 212), 1u | (3u << 16));

    // The reference's object, with its own layout place, behind the model.
    const auto added = object (file, 0x600000);
    EXPECT_EQ (added, object (file, 0x580000) + 1);
    const auto& reference = templates().plus1.blocks[object (templates().plus1, 0x600000)].payload;
    const auto& c = file.blocks[added].payload;
    // Layout places are 66 apart: this track gets 283 and a third one 349. The object behind them
    // moves by the same step, from 561 to 627.
    EXPECT_EQ (u16 (c, 82), 283);
    // Fields behind the name have no fixed offset, so nameRoom is added to reach them whatever the
    // name's length.
    EXPECT_EQ (Bytes (c.begin() + 447 + nameRoom (file.blocks[added]), c.begin() + 463 + nameRoom (file.blocks[added])),
               (Bytes { 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));
    // The comparison stops at 158, where the name begins; from there on the two objects may
    // differ.
    EXPECT_EQ (Bytes (c.begin(), c.begin() + 158), Bytes (reference.begin(), reference.begin() + 158));
    EXPECT_EQ (u16 (file.blocks[object (file, 0x500000)].payload, 82), 561);
    EXPECT_EQ (file.blocks[object (file, 0x580000)].payload[80], 0) << "the model is deselected";

    // The strip it took, its row in front of the output row, its drummer state and the area.
    const auto strip = tonvik::logic::StripLinks (file.blocks, tonvik::logic::StripLinks::Place::shortForm)
                           .find (*tonvik::logic::objectLink (file.blocks[added]));
    // The link lookup may find nothing, and the lines below dereference its result, so the test
    // has to stop here in that case.
    ASSERT_TRUE (strip);
    EXPECT_EQ (file.blocks[*strip].payload[24], 1);
    EXPECT_EQ (file.blocks[*strip].payload[94], 0);
    // The object refers to its strip by a number one higher than the one in the strip's header. If
    // they disagreed, the track would point to another strip.
    EXPECT_EQ (u16 (c, 160 + nameRoom (file.blocks[added])), u32 (file.blocks[*strip].head, 14) + 1);
    EXPECT_EQ (trackList (file),
               (std::vector<Row> { { 0x580000, 0, 0 }, { 0x5C0000, 1, 0 }, { 0x600000, 2, 0 }, { 0x500000, 3, 0 } }));
    const auto rows = find (file, isTrackRow);
    EXPECT_EQ (file.blocks[rows[2]].payload[40], 0x20);
    EXPECT_EQ (file.blocks[rows[0]].payload[40], 0);
    // These 16 bytes identify the track. Written as text they are
    // 00800000-0000-0000-0000-000000000002, the key under which the drummer state is looked for
    // below, so row and settings must use the same value.
    EXPECT_EQ (Bytes (file.blocks[rows[2]].payload.begin() + 24, file.blocks[rows[2]].payload.begin() + 40),
               (Bytes { 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 }));
    EXPECT_EQ (Bytes (file.blocks[rows[3]].head.begin() + 16, file.blocks[rows[3]].head.begin() + 24), (Bytes { 0xFF, 0xFF, 3, 0, 0, 0, 2, 0 }));
    const auto text = settingsText (file);
    EXPECT_EQ (text.size(), settingsText (templates().base).size() + 344);
    // Equal positions mean that the new entry stands directly behind the opening brace, ahead of
    // any entries already there.
    EXPECT_EQ (text.find ("\"drummerModelTrackStates\":{\"00800000-0000-0000-0000-000000000002\":{\"keepDrumKitWhenChangingDrummer\":false,"),
               text.find ("\"drummerModelTrackStates\""));
    const auto main = find (file, [] (const LogicBlock& b) { return b.tag == "qeSM" && objectOf (b) == 0x40000; }).at (0);
    EXPECT_EQ (u16 (file.blocks[main].payload, 16 + 2 + 8 + 10), 240);
    const auto mixer = mixerPositions (file);
    // The mixer is keyed by object number, so 96 is 0x60, the track just added.
    EXPECT_EQ (mixer.at (96), 62) << "below the three top rows";
    EXPECT_EQ (mixer.at (100), 0);

    // The blocks of the reference that the base lacks, and its heavy click strip.
    for (const auto& b : templates().plus1.blocks)
        if (b.tag == "UCuA" || ((b.tag == "qeSM" || b.tag == "qSvE") && objectOf (b) == 0x4000000))
        {
            // A count of exactly one catches both a block that was not taken over and one inserted
            // twice.
            EXPECT_EQ (std::count (file.blocks.begin(), file.blocks.end(), b), 1) << b.tag;
        }
    // The base starts with a strip of this size, and the editor refuses a file without it. None
    // may be left once the track is added.
    EXPECT_TRUE (find (file, [] (const LogicBlock& b) { return b.tag == "OCuA" && b.payload.size() == 185; }).empty());
}

TEST (LogicInstrumentTracks, LaterTracksCopyTheNewestAndTheThirdTakesTheLargeSlots)
{
    auto file = templates().base;
    std::string error;
    ASSERT_TRUE (add (file, 3, error)) << error;
    EXPECT_EQ (instrumentNames (file), (std::vector<std::string> { "Tonvik 1", "Tonvik 2", "Tonvik 3" }));
    const auto third = object (file, 0x640000);
    // Each new object goes behind the newest instrument, not behind the first, so object order
    // follows track order.
    EXPECT_EQ (third, object (file, 0x600000) + 1);
    EXPECT_EQ (u16 (file.blocks[third].payload, 82), 349);
    EXPECT_EQ (u32 (file.blocks[third].payload, 16), 0x64u);
    EXPECT_EQ (u16 (file.blocks[object (file, 0x500000)].payload, 82), 627);
    EXPECT_EQ (u16 (song (file).payload, 210), 4);

    // Collects whole blocks in file order, so the comparisons cover headers, content and sequence.
    const auto large = [] (const LogicFile& f) {
        std::vector<LogicBlock> slots;
        for (const auto& b : f.blocks)
            if (b.tag == "UCuA" && b.payload.size() >= 253)
                slots.push_back (b);
        return slots;
    };
    EXPECT_EQ (large (file), large (templates().plus2));
    // Shows that the two references really differ here. Without this, the match with plus2 would
    // not tell which of them was used.
    EXPECT_NE (large (file), large (templates().plus1));

    // Up to the limit, and one past it.
    auto full = templates().base;
    // The limit counts the track already in the base, so 63 are added here.
    ASSERT_TRUE (add (full, 64, error)) << error;
    EXPECT_EQ (tonvik::logic::instrumentTrackObjects (full.blocks).size(), 64u);
    EXPECT_EQ (instrumentNames (full).back(), "Tonvik 64");
    auto tooMany = templates().base;
    // One track too many refuses the whole request; the file is not filled up to the limit first.
    EXPECT_FALSE (add (tooMany, 65, error));
    EXPECT_EQ (error, "no free instrument channel strip");
    EXPECT_TRUE (sameBytes (tooMany, templates().base));
}

TEST (LogicInstrumentTracks, ATrackWithoutAMixerRowLeavesTheMixerOrderAlone)
{
    // Lowering every other row for a track that has none would wrap the lowest to 255.
    auto file = templates().base;
    // The base already holds a mixer row for number 0x60, the number the next added track will
    // get. Removing it gives a track without a row.
    const auto served = find (file, [] (const LogicBlock& b) { return isMixerRow (b) && u32 (b.payload, 8) == 0x60; });
    ASSERT_EQ (served.size(), 1u);
    file.blocks.erase (file.blocks.begin() + static_cast<std::ptrdiff_t> (served[0]));
    const auto before = mixerPositions (file);
    std::string error;
    ASSERT_TRUE (add (file, 2, error)) << error;
    EXPECT_EQ (mixerPositions (file), before);
}

TEST (LogicInstrumentTracks, TheExistingCountGetsOnlyPlaceholderNames)
{
    auto file = templates().base;
    std::string error;
    // A target equal to the existing count succeeds without adding anything. The expected file is
    // built with the naming step alone, so any other changed byte would show.
    ASSERT_TRUE (add (file, 1, error));
    EXPECT_EQ (instrumentNames (file), (std::vector<std::string> { "Tonvik 1" }));
    auto expected = templates().base;
    tonvik::setLogicInstrumentTrackNames (expected, { "Tonvik 1" });
    EXPECT_TRUE (sameBytes (file, expected));
}

TEST (LogicInstrumentTracks, FailuresLeaveTheFileUnchanged)
{
    const auto& base = templates().base;
    const auto without = [&] (auto fits) {
        auto f = base;
        const auto found = find (f, fits);
        // Erases from the back, because removing an earlier block first would shift the remaining
        // indices.
        for (auto i = found.rbegin(); i != found.rend(); ++i)
            f.blocks.erase (f.blocks.begin() + static_cast<std::ptrdiff_t> (*i));
        return f;
    };
    auto shortSong = base;
    // The song fields reach up to the four bytes at 212, so 216 bytes are needed and 215 is one
    // short.
    shortSong.blocks[0].payload.resize (215);
    auto counterWraps = base;
    // The next id would be 0xFFFC0000 + 0x40000 = 2^32, which wraps to 0 in 32 bits.
    tonvik::logic::write32 (counterWraps.blocks[0].payload, 92, 0xFFFC0000);
    auto taken = base;
    for (auto& b : taken.blocks)
        if (tonvik::logic::isFreeInstrumentStrip (b))
            b.payload[153] = 1;
    LogicFile noReference = templates().plus1;
    noReference.blocks.erase (noReference.blocks.begin() + static_cast<std::ptrdiff_t> (object (noReference, 0x600000)));

    struct Case
    {
        const char* what;
        LogicFile file;
        int target;
        const LogicFile* reference;
        std::string error;
    };
    // A song block that is absent, too short or out of ids gives the same message, so callers
    // cannot tell these apart by text. The reference is checked as well: the base itself fails as
    // one because it has no 0x600000 object.
    const Case cases[] = {
        { "target 0", base, 0, &templates().plus1, "target instrument count is below the existing count" },
        { "below the count", templates().plus1, 1, &templates().plus1, "target instrument count is below the existing count" },
        { "no song", without ([] (const LogicBlock& b) { return b.tag == "gnoS"; }), 2, &templates().plus1, "gnoS block is missing" },
        { "short song", shortSong, 2, &templates().plus1, "gnoS block is missing" },
        { "counter wraps", counterWraps, 2, &templates().plus1, "gnoS block is missing" },
        { "reference without its track", base, 2, &noReference, "one-instrument reference has no added instrument" },
        { "reference is the base", base, 2, &base, "one-instrument reference has no added instrument" },
        { "no heavy strip", without ([] (const LogicBlock& b) { return b.tag == "OCuA" && b.payload.size() == 185; }), 2, &templates().plus1,
          "heavy instrument channel strip is missing" },
        { "no settings", without ([] (const LogicBlock& b) { return b.tag == "MneG"; }), 2, &templates().plus1, "MneG insertion point is missing" },
        { "no free strip", taken, 2, &templates().plus1, "no free instrument channel strip" },
        { "no instrument row", without ([] (const LogicBlock& b) { return isTrackRow (b) && u32 (b.payload, 6) == 0x580000; }), 2,
          &templates().plus1, "track list has no instrument row" },
        { "no instrument", without ([] (const LogicBlock& b) { return b.tag == "ivnE" && objectOf (b) == 0x580000; }), 2,
          &templates().plus1, "no instrument track is available to clone" },
    };
    for (const auto& c : cases)
    {
        auto file = c.file;
        std::string error;
        EXPECT_FALSE (tonvik::addLogicInstrumentTracks (file, *c.reference, templates().plus2, c.target, error)) << c.what;
        EXPECT_EQ (error, c.error) << c.what;
        // Compared with the case's own input, since several cases start from an already altered
        // file.
        EXPECT_TRUE (sameBytes (file, c.file)) << c.what;
    }
}
} // namespace
