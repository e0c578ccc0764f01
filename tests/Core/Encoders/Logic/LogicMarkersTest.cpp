/*
 * Checks how markers are stored: an event in one sequence, an RTF text block for the name, and the
 * first and last position in the song block. An event and its text block are tied by a number that
 * rises in steps of 4. The setter returns how many markers it refused and reports the names
 * written through an out parameter. When nothing can be stored, the file has to stay as it was.
 */
#include "Core/Encoders/Logic/LogicEvents.h"
#include "Core/Encoders/Logic/LogicMarkers.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace logicTest;
using tonvik::LogicMarker;

// The fixed RTF opening in front of each name. The tests add the escaped name and the closing
// brace, so a change to a single header byte fails them.
const std::string prefix = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2822\n"
                           "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fnil\\fcharset0 HelveticaNeue;}\n"
                           "{\\colortbl;\\red255\\green255\\blue255;\\red255\\green255\\blue255;}\n"
                           "{\\*\\expandedcolortbl;;\\cssrgb\\c100000\\c100000\\c100000\\c67000;}\n"
                           "\\pard\\tx560\\tx1120\\tx1680\\tx2240\\tx2800\\tx3360\\tx3920\\tx4480\\tx5040\\tx5600\\tx6160\\tx6720\\pardirnatural\\partightenfactor0\n"
                           "\n"
                           "\\f0\\fs24 \\cf2 ";

std::size_t anchorOf (const LogicFile& file)
{
    return find (file, [] (const LogicBlock& b) { return b.tag == "qSxT"; }).back();
}

TEST (LogicMarkers, OneMarkerGivesItsEventNameBlockAndTheSongsRange)
{
    auto file = templates().base;
    // Has to be looked up before the call: markers add blocks with the same tag, and the last one
    // would then be a new block.
    const auto anchor = anchorOf (file);
    int names = -1;
    EXPECT_EQ (tonvik::setLogicMarkers (file, { { 4, "Intro" } }, names), 0);
    EXPECT_EQ (names, 1);

    const auto& events = file.blocks[sequence (file, 22, 4)].payload;
    ASSERT_EQ (events.size(), 48 + 16u);
    // Beat 4 is 4 * 960 = 3840 ticks, and the stored offset of 38400 makes 42240 = 0xA500.
    EXPECT_EQ (Bytes (events.begin() + 4, events.begin() + 8), (Bytes { 0x00, 0xA5, 0x00, 0x00 })) << "42240";
    EXPECT_EQ (events[0], 0x12);
    EXPECT_EQ (events[16], 4) << "text number";
    EXPECT_EQ (events[23], 0x88);
    EXPECT_EQ (events[28], 0x01);
    EXPECT_EQ (events[39], 0x88);
    EXPECT_EQ (Bytes (events.end() - 16, events.end()), Bytes (tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end()));

    const auto& block = file.blocks[anchor + 1];
    ASSERT_EQ (block.tag, "qSxT");
    EXPECT_EQ (u16 (block.head, 4), 1);
    EXPECT_EQ (groupOf (block), 32u);
    // The same 4 as the text number in the event. This pair is what leads from a marker to its
    // name.
    EXPECT_EQ (u16 (block.head, 10), 4);
    EXPECT_EQ (u16 (block.head, 12), 0);
    EXPECT_EQ (u32 (block.head, 14), 0xFFFFFFFFu);
    EXPECT_EQ (u32 (block.head, 18), 0xFFFFFFFFu);
    EXPECT_EQ (Bytes (block.head.begin() + 22, block.head.begin() + 28), (Bytes { 2, 0, 0, 0, 2, 0 }));
    const auto& p = block.payload;
    const std::string rtf (p.begin() + 98, p.end());
    EXPECT_EQ (rtf, prefix + "Intro}");
    // The block's size is stored at 0 and again at 20, and 98 at 16 is where the RTF begins. All
    // of them must follow the name's length.
    EXPECT_EQ (u32 (p, 0), p.size());
    EXPECT_EQ (u32 (p, 16), 98u);
    EXPECT_EQ (u32 (p, 20), p.size());
    EXPECT_EQ (Bytes (p.begin() + 24, p.begin() + 34), (Bytes { 0x13, 0, 0, 0, 0x1B, 0x1B, 0x2F, 0x2F, 0x52, 0x52 }));

    // The song keeps the first marker's position at 464 and the last one's at 472; a single marker
    // fills both.
    EXPECT_EQ (u32 (song (file).payload, 464), 42240u);
    EXPECT_EQ (u32 (song (file).payload, 472), 42240u);
    EXPECT_EQ (decodeMarkers (tonvik::parseLogicFile (bytesOf (file))), (std::vector<DecodedMarker> { { 3840, "Intro" } }));
}

TEST (LogicMarkers, NamesAreEscapedForRtf)
{
    struct Case
    {
        std::string name;
        std::string escaped;
    };
    const Case cases[] = {
        { "a{b}\\c", "a\\{b\\}\\\\c" },
        { "caf\xC3\xA9", "caf\\'e9" },
        { "\xE4\xB8\xAD", "\\u20013?" },
        { "\xEF\xBC\x81", "\\u-255?" },
        { "x\xF0\x9F\x8E\xB5y", "xy" },
        { "\xC2\x80", "\\u128?" },
        { "\x7F\x01", "" },
        { "\xE4\xB8", "\\u" + std::to_string ((0x4 << 6) | 0x38) + "?" },
        { "\xA0", "\\'a0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::logicMarkerRtf (c.name), prefix + c.escaped + "}") << c.name;
}

TEST (LogicMarkers, RefusedMarkersAreCountedAndTheRestNumberedWithoutAGap)
{
    auto file = templates().base;
    // The tab, the negative position, NAN and "late" are refused. The highest beat,
    // 4473884.265625, is 4294928895 ticks, and adding 38400 gives 4294967295, the 32-bit maximum.
    // The extra 0.001 beat is almost one tick and goes past it.
    const std::vector<LogicMarker> markers = {
        { 8, "Verse" }, { 2, "Tab\there" }, { -0.5, "early" }, { NAN, "nan" }, { 4473884.265625 + 0.001, "late" }, { 4473884.265625, "last" },
        { 1, "Intro" },
    };
    int names = 0;
    EXPECT_EQ (tonvik::setLogicMarkers (file, markers, names), 4);
    EXPECT_EQ (names, 3);
    const auto decoded = decodeMarkers (tonvik::parseLogicFile (bytesOf (file)));
    EXPECT_EQ (decoded, (std::vector<DecodedMarker> { { 7680, "Verse" }, { 4294928895u, "last" }, { 960, "Intro" } }));
    const auto& events = file.blocks[sequence (file, 22, 4)].payload;
    // Numbers are given to accepted markers only, so "last" gets 8 although four refused ones
    // stand before it.
    EXPECT_EQ (events[16], 4);
    EXPECT_EQ (events[48 + 16], 8);
    EXPECT_EQ (events[96 + 16], 12);
    EXPECT_EQ (u32 (song (file).payload, 464), 7680u + 38400) << "first and last in input order";
    EXPECT_EQ (u32 (song (file).payload, 472), 960u + 38400);
}

TEST (LogicMarkers, WithoutTheirBlocksOrAnyAcceptableMarkerTheFileStaysAsItWas)
{
    const auto& base = templates().base;
    const auto without = [&] (auto fits) {
        auto f = base;
        f.blocks.erase (f.blocks.begin() + static_cast<std::ptrdiff_t> (find (f, fits).at (0)));
        return f;
    };
    auto shortSong = base;
    // The last position occupies bytes 472 to 475, so 476 are needed and this is one short.
    shortSong.blocks[0].payload.resize (475);
    const LogicFile files[] = {
        shortSong,
        without ([] (const LogicBlock& b) { return b.tag == "qSvE" && groupOf (b) == 22 && indexOf (b) == 4; }),
        without ([] (const LogicBlock& b) { return b.tag == "qSvE" && groupOf (b) == 22 && indexOf (b) == 0; }),
        without ([] (const LogicBlock& b) { return b.tag == "qSxT"; }),
    };
    for (const auto& f : files)
    {
        auto edited = f;
        int names = -1;
        // A missing block refuses the whole list: both markers count as refused and no name is
        // written.
        EXPECT_EQ (tonvik::setLogicMarkers (edited, { { 1, "A" }, { 2, "B" } }, names), 2);
        EXPECT_EQ (names, 0);
        EXPECT_TRUE (sameBytes (edited, f));
    }
    auto edited = base;
    int names = -1;
    EXPECT_EQ (tonvik::setLogicMarkers (edited, { { -1, "A" } }, names), 1);
    // An empty list refuses nothing and also writes nothing; it does not clear or rewrite the
    // marker sequence.
    EXPECT_EQ (tonvik::setLogicMarkers (edited, {}, names), 0);
    EXPECT_TRUE (sameBytes (edited, base));
}

TEST (LogicMarkers, TheMarkerAfterTheLimitIsRefused)
{
    auto file = templates().base;
    // All markers share one position, which is allowed, so the limit is the sole reason for a
    // refusal.
    std::vector<LogicMarker> markers (tonvik::logicMarkerLimit + 1, LogicMarker { 1, "m" });
    int names = 0;
    EXPECT_EQ (tonvik::setLogicMarkers (file, markers, names), 1);
    EXPECT_EQ (names, tonvik::logicMarkerLimit);
    const auto last = find (file, [] (const LogicBlock& b) { return b.tag == "qSxT" && groupOf (b) == 32; }).back();
    // With steps of 4, the last text block's number is four times the number of markers.
    EXPECT_EQ (u16 (file.blocks[last].head, 10), 4 * tonvik::logicMarkerLimit);
}
} // namespace
