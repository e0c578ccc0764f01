/*
 * Adds track stacks to copies of the base template and checks the rows, objects, channel strips
 * and counters that result. The wanted order is a flat list of items in which depth alone says
 * what belongs to a stack: the deeper items that follow it are its members. addLogicTrackStacks
 * takes the blocks for a stack from a donor file, gives each stack the next free object id and
 * rebuilds the track list in the order of the items. When it fails it names the cause and leaves
 * the file as it was.
 */
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicTrackStacks.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;
using Item = tonvik::LogicStackItem;

Item stack (std::string name, int depth)
{
    return { Item::stack, 0, depth, std::move (name) };
}

// Track numbers count from 1 within their kind, which is why 0 is refused further down.
Item instrument (int number, int depth)
{
    return { Item::instrumentTrack, number, depth, {} };
}

Item audio (int number, int depth)
{
    return { Item::audioTrack, number, depth, {} };
}

TEST (LogicTrackStacks, StacksWithoutMembersAreDropped)
{
    // Only a track counts as a member: B is empty, so A, which holds nothing but B, goes as well.
    EXPECT_TRUE (tonvik::dropEmptyLogicStacks ({ stack ("A", 0), stack ("B", 1) }).empty());
    EXPECT_EQ (tonvik::dropEmptyLogicStacks ({ stack ("A", 0), audio (1, 1) }), (std::vector<Item> { stack ("A", 0), audio (1, 1) }));
    EXPECT_EQ (tonvik::dropEmptyLogicStacks ({ audio (1, 0), stack ("T", 0) }), (std::vector<Item> { audio (1, 0) }));
    // B stands at A's own depth, so it ends A instead of filling it.
    EXPECT_EQ (tonvik::dropEmptyLogicStacks ({ stack ("A", 0), stack ("B", 0), instrument (1, 1) }),
               (std::vector<Item> { stack ("B", 0), instrument (1, 1) }));
}

TEST (LogicTrackStacks, AStackRowLeadsItsMembersWithTheirDepths)
{
    auto file = templates().base;
    // The old text shows that success clears the error.
    std::string error = "old";
    ASSERT_TRUE (tonvik::addLogicTrackStacks (file, templates().stackDonor, { stack ("Drums", 0), audio (1, 1), instrument (1, 0) }, error)) << error;
    EXPECT_EQ (error, "");
    // The stack takes 0x600000, the id after 0x5C0000. The output row stays last, and the
    // positions are numbered anew from 0.
    EXPECT_EQ (trackList (file), (std::vector<Row> { { 0x600000, 0, 0 }, { 0x5C0000, 1, 1 }, { 0x580000, 2, 0 }, { 0x500000, 3, 0 } }));
    EXPECT_EQ (u16 (song (file).payload, 210), u16 (song (templates().base).payload, 210) + 1);
    EXPECT_EQ (u32 (song (file).payload, 92), 0x600000u);

    const auto rows = find (file, isTrackRow);
    const auto& row = file.blocks[rows[0]].payload;
    EXPECT_EQ (row[2], 0);
    EXPECT_EQ (row[40], 0x80);
    // Each stack uses two numbers in turn, one to link its object and strip and one for its row:
    // 100000 and 100001 here, with 100002 starting the next stack.
    const auto rowId = tonvik::logicId (0, 100001);
    EXPECT_EQ (Bytes (row.begin() + 24, row.begin() + 40), Bytes (rowId.begin(), rowId.end()));

    const auto& object = file.blocks[logicTest::object (file, 0x600000)];
    EXPECT_EQ (objectName (object), "Drums");
    EXPECT_EQ (u16 (object.payload, 16), 0x60);
    EXPECT_EQ (object.payload[18], 0);
    // The name has a variable length and shifts all that lies behind it, so later offsets add its
    // room. "Drums" takes 6 bytes with its pad, which puts the link at 453.
    const auto p = nameRoom (object);
    const auto link = tonvik::logicId (0, 100000);
    EXPECT_EQ (Bytes (object.payload.begin() + 447 + p, object.payload.begin() + 463 + p), Bytes (link.begin(), link.end()));
    // The link in the strip's last 16 bytes is what ties it to the object. The size test must come
    // first, or end() - 16 could point before the payload.
    const auto strip = find (file, [&] (const LogicBlock& b) { return b.tag == "OCuA" && b.payload.size() >= 16 && Bytes (b.payload.end() - 16, b.payload.end()) == Bytes (link.begin(), link.end()); });
    ASSERT_EQ (strip.size(), 1u);
    EXPECT_EQ (file.blocks[strip[0]].payload[76], 0x89);
    // The object stores the strip's number plus one.
    EXPECT_EQ (u16 (object.payload, 160 + p), u32 (file.blocks[strip[0]].head, 14) + 1);
    EXPECT_EQ (u16 (object.payload, 82), 64 + u16 (file.blocks[logicTest::object (file, 0x540000)].payload, 82));
    EXPECT_EQ (logicTest::object (file, 0x600000), logicTest::object (file, 0x580000) + 1) << "behind the selected track";
    EXPECT_EQ (file.blocks[logicTest::object (file, 0x580000)].payload[80], 0);
}

TEST (LogicTrackStacks, TwoStacksAndTracksNoItemNames)
{
    auto file = templates().base;
    std::string error;
    // Three audio tracks use the ids 0x5C0000, 0x600000 and 0x640000, so the stacks get 0x680000
    // and 0x6C0000.
    ASSERT_TRUE (tonvik::addLogicAudioTracks (file, templates().plus1Audio, 3, {}, error)) << error;
    ASSERT_TRUE (tonvik::addLogicTrackStacks (file, templates().stackDonor,
                                              { stack ("Odd", 0), audio (3, 1), stack ("Even", 1), audio (1, 2) }, error))
        << error;
    // Instrument track 1 and audio track 2 are not among the items; they follow behind them at
    // depth 0, still ahead of the output row.
    EXPECT_EQ (trackList (file), (std::vector<Row> { { 0x680000, 0, 0 }, { 0x640000, 1, 1 }, { 0x6C0000, 2, 1 }, { 0x5C0000, 3, 2 },
                                                     { 0x580000, 4, 0 }, { 0x600000, 5, 0 }, { 0x500000, 6, 0 } }));
    const auto& odd = file.blocks[object (file, 0x680000)];
    const auto& even = file.blocks[object (file, 0x6C0000)];
    EXPECT_EQ (u16 (even.payload, 82), u16 (odd.payload, 82) + 64);
    EXPECT_EQ (u16 (odd.payload, 158), 3);
    EXPECT_EQ (nameRoom (odd), 4u) << "odd names get a pad byte";
    EXPECT_EQ (nameRoom (even), 4u) << "even names none";
    const auto link = [] (const LogicBlock& b) { return Bytes (b.payload.begin() + 447 + nameRoom (b), b.payload.begin() + 463 + nameRoom (b)); };
    // The number's low byte comes last in the id: 160 for 100000 and 162 for 100002.
    EXPECT_EQ (link (odd).back(), 100000 % 256);
    EXPECT_EQ (link (even).back(), 100002 % 256);
}

TEST (LogicTrackStacks, ATrackNamedTwiceKeepsOneRowAtItsFirstPlace)
{
    auto file = templates().base;
    std::string error;
    ASSERT_TRUE (tonvik::addLogicTrackStacks (file, templates().stackDonor, { stack ("A", 0), audio (1, 1), instrument (1, 0), audio (1, 0) }, error))
        << error;
    // The row keeps the place of the first mention but takes the depth of the last one, 0 instead
    // of 1.
    EXPECT_EQ (trackList (file), (std::vector<Row> { { 0x600000, 0, 0 }, { 0x5C0000, 1, 0 }, { 0x580000, 2, 0 }, { 0x500000, 3, 0 } }));
}

TEST (LogicTrackStacks, FailuresLeaveTheFileUnchanged)
{
    const auto& base = templates().base;
    const auto without = [&] (auto fits) {
        auto f = base;
        const auto found = find (f, fits);
        // Erasing from the back keeps the indices that are still to be used valid.
        for (auto i = found.rbegin(); i != found.rend(); ++i)
            f.blocks.erase (f.blocks.begin() + static_cast<std::ptrdiff_t> (*i));
        return f;
    };
    auto shortDonor = templates().stackDonor;
    // The donor's second block is its strip, here one byte short of 169; its last block is the
    // track row.
    shortDonor.blocks[1].payload.resize (168);
    auto noDonorRow = templates().stackDonor;
    noDonorRow.blocks.pop_back();
    auto apart = base;
    // A foreign block ahead of the second track row splits the run of rows.
    apart.blocks.insert (apart.blocks.begin() + static_cast<std::ptrdiff_t> (find (apart, isTrackRow).at (1)), apart.blocks[0]);
    auto noStrip = without ([] (const LogicBlock& b) { return b.tag == "OCuA" && b.payload[76] == 0xAB && b.payload.back() == 0; });
    // 96 is 0x60, the id the new stack would get, so its mixer row is the one taken away.
    auto noMixer = without ([] (const LogicBlock& b) { return isMixerRow (b) && u32 (b.payload, 8) == 96; });

    struct Case
    {
        const char* what;
        LogicFile file;
        const LogicFile* donor;
        std::vector<Item> items;
        std::string error;
    };
    const auto& donor = templates().stackDonor;
    const std::vector<Item> items = { stack ("S", 0), audio (1, 1) };
    // The cases hold pointers to the donors above, which must outlive the array. "anchor" removes
    // the objects from 88 (0x58) up, which are the tracks, and "track" asks for audio track 2
    // where the base has one.
    const Case cases[] = {
        { "donor strip", base, &shortDonor, items, "stack donor is incomplete" },
        { "donor row", base, &noDonorRow, items, "stack donor is incomplete" },
        { "output row", without ([] (const LogicBlock& b) { return isTrackRow (b) && u32 (b.payload, 6) == 0x500000; }), &donor, items,
          "track list has no output row" },
        { "song", without ([] (const LogicBlock& b) { return b.tag == "gnoS"; }), &donor, items, "gnoS block is missing" },
        { "strip", noStrip, &donor, items, "no free channel strip for a stack" },
        { "anchor", without ([] (const LogicBlock& b) { return b.tag == "ivnE" && u16 (b.head, 10) >= 88; }), &donor, items,
          "no track channel to place the stack after" },
        { "mixer", noMixer, &donor, items, "mixer list has no entry for the stack channel" },
        { "track", base, &donor, { stack ("S", 0), audio (2, 1) }, "stack order names a track that does not exist" },
        { "instrument", base, &donor, { stack ("S", 0), instrument (0, 1) }, "stack order names a track that does not exist" },
        { "apart", apart, &donor, items, "track list rows are not contiguous" },
    };
    for (const auto& c : cases)
    {
        // The call works on a copy, so c.file stays as the state to compare with.
        auto file = c.file;
        std::string error;
        EXPECT_FALSE (tonvik::addLogicTrackStacks (file, *c.donor, c.items, error)) << c.what;
        EXPECT_EQ (error, c.error) << c.what;
        EXPECT_TRUE (sameBytes (file, c.file)) << c.what;
    }

    auto file = base;
    std::string error;
    // An empty donor is no error while no item is a stack. The order of the items is not applied
    // either: audio is named first, yet the instrument track keeps its place ahead of it.
    EXPECT_TRUE (tonvik::addLogicTrackStacks (file, LogicFile {}, { audio (1, 0), instrument (1, 0) }, error));
    EXPECT_TRUE (sameBytes (file, base)) << "no stack, nothing touched";
}
} // namespace
