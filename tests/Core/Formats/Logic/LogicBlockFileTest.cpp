/*
 * Checks that block files are read into a header and blocks and written back unchanged, that
 * faults stop the reading, and that edited blocks get fresh lengths. The helpers build such files
 * by hand: a 24-byte header, then blocks with a 36-byte head in front of the payload. Further
 * tests cover the raw view of blocks and the making of identifiers.
 */
#include "Core/Formats/Logic/LogicBlockFile.h"

#include "Core/Encoders/LogicFixtures.h"
#include "LogicTemplateData.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;

std::string header (std::uint32_t size)
{
    // The explicit length 16 is needed because the literal contains zero bytes and would otherwise
    // end at the first one. The size follows in bytes 16 to 19, low byte first.
    std::string h ("\x23\x47\xC0\xAB\xCF\x09\x03\x00\x04\x00\x00\x00\x01\x00\x08\x00", 16);
    for (int i = 0; i < 4; ++i)
        h += static_cast<char> (size >> (8 * i));
    h += std::string ("\x07\x00\x00\x00", 4);
    return h;
}

// The length is given apart from the payload, so a test can state one that does not match. Tag and
// filler take 28 bytes and the length 8, which makes the 36-byte head.
std::string blockBytes (std::string_view tag, std::uint64_t length, std::string_view payload)
{
    std::string b (tag);
    b.resize (28, '\x02');
    for (int i = 0; i < 8; ++i)
        b += static_cast<char> (length >> (8 * i));
    b += payload;
    return b;
}

TEST (LogicBlockFile, EveryTemplateReadsAndWritesBackByteForByte)
{
    const std::pair<const char*, int> files[] = {
        { TonvikBinary::LogicProjectData_bin, TonvikBinary::LogicProjectData_binSize },
        { TonvikBinary::LogicProjectDataPlus1_bin, TonvikBinary::LogicProjectDataPlus1_binSize },
        { TonvikBinary::LogicProjectDataPlus2_bin, TonvikBinary::LogicProjectDataPlus2_binSize },
        { TonvikBinary::LogicProjectDataPlus1Audio_bin, TonvikBinary::LogicProjectDataPlus1Audio_binSize },
        { TonvikBinary::LogicProjectDataAudio_bin, TonvikBinary::LogicProjectDataAudio_binSize },
        { TonvikBinary::LogicPluginDonors_bin, TonvikBinary::LogicPluginDonors_binSize },
        { TonvikBinary::LogicStackDonor_bin, TonvikBinary::LogicStackDonor_binSize },
    };
    for (const auto& [data, size] : files)
    {
        const std::string bytes (data, static_cast<std::size_t> (size));
        const auto file = tonvik::parseLogicFile (bytes);
        EXPECT_EQ (file.error, "");
        EXPECT_FALSE (file.blocks.empty());
        EXPECT_EQ (tonvik::writeLogicFile (file), bytes);
        EXPECT_EQ (bytes.substr (0, 16), header (0).substr (0, 16)) << "magic and the carried-over bytes";
    }
}

TEST (LogicBlockFile, ReadingStopsAtTheFirstFaultAndKeepsWhatCameBefore)
{
    const auto good = blockBytes ("gnoS", 3, "abc");
    struct Case
    {
        std::string bytes;
        std::string error;
        std::size_t blocks;
    };
    // The cases sit right at the limits: 23 of 24 header bytes, 35 of 36 head bytes, 9 of 10
    // payload bytes. The largest 64-bit length would wrap around if it were added to an offset,
    // and must still be refused as too long.
    const Case cases[] = {
        { header (0).substr (0, 23), "ProjectData is too short", 0 },
        { header (0), "", 0 },
        { header (0) + good + std::string (35, '\0'), "ProjectData block header is incomplete", 1 },
        { header (0) + good + blockBytes ("karT", 10, "123456789"), "ProjectData block payload is incomplete", 1 },
        { header (0) + good + blockBytes ("karT", 0xFFFFFFFFFFFFFFFFull, "x"), "ProjectData block payload is incomplete", 1 },
    };
    for (const auto& c : cases)
    {
        const auto file = tonvik::parseLogicFile (c.bytes);
        EXPECT_EQ (file.error, c.error);
        EXPECT_EQ (file.blocks.size(), c.blocks);
        EXPECT_EQ (file.header.size(), c.error == "ProjectData is too short" ? 0u : 24u);
        if (! c.error.empty())
        {
            EXPECT_EQ (tonvik::writeLogicFile (file), "") << "a file that failed to read is never written";
        }
    }
    // A header alone is a file without blocks; its size field is refreshed to zero.
    auto alone = header (12345);
    EXPECT_EQ (tonvik::writeLogicFile (tonvik::parseLogicFile (alone)), header (0));
}

TEST (LogicBlockFile, WritingRefreshesTagsLengthsAndTheSizeAndRefusesBrokenBlocks)
{
    auto file = tonvik::parseLogicFile (header (0) + blockBytes ("gnoS", 3, "abc") + blockBytes ("karT", 1, "z"));
    ASSERT_EQ (file.error, "");
    const auto before = tonvik::writeLogicFile (file);
    // The payload grows from 3 to 103 bytes without touching the length in the block's head. The
    // writer has to derive both that length and the header's size field, or reading the result
    // again would fail.
    file.blocks[0].payload.resize (103, 'p');
    file.blocks[1].tag = "ivnE";
    const auto after = tonvik::writeLogicFile (file);
    ASSERT_EQ (after.size(), before.size() + 100);
    const auto reread = tonvik::parseLogicFile (after);
    EXPECT_EQ (reread.blocks[0].payload.size(), 103u);
    EXPECT_EQ (reread.blocks[1].tag, "ivnE");
    EXPECT_EQ (u32 (reread.header, 16), u32 (tonvik::parseLogicFile (before).header, 16) + 100);
    EXPECT_EQ (u32 (reread.header, 20), 7u) << "bytes 20 to 23 are carried over";

    // Each function breaks one condition on a fresh copy: a tag of three characters, a head one
    // byte short, a header one byte too long, an error that is set. The unary plus turns the
    // lambdas into plain function pointers, so that the list has a single element type.
    for (const auto breakIt : { +[] (LogicFile& f) { f.blocks[1].tag = "arT"; }, +[] (LogicFile& f) { f.blocks[0].head.pop_back(); },
                                +[] (LogicFile& f) { f.header.push_back (0); }, +[] (LogicFile& f) { f.error.assign (1, 'x'); } })
    {
        auto broken = file;
        breakIt (broken);
        EXPECT_EQ (tonvik::writeLogicFile (broken), "");
        EXPECT_FALSE (tonvik::logicFileWritable (broken));
    }
}

TEST (LogicBlockFile, RawBlocksAreHeadThenPayloadAndStoreBack)
{
    const auto& base = templates().base;
    const auto raw = tonvik::rawBlocks (base);
    ASSERT_EQ (raw.size(), base.blocks.size());
    EXPECT_EQ (raw[0].tag, "gnoS");
    EXPECT_EQ (raw[0].bytes.size(), 36 + base.blocks[0].payload.size());
    // Payload byte 92 is raw byte 128, as the 36-byte head comes first.
    EXPECT_EQ (raw[0].bytes[36 + 92], base.blocks[0].payload[92]) << "payload offset p is raw byte p + 36";
    LogicFile copy = base;
    tonvik::storeBlocks (copy, raw);
    EXPECT_EQ (copy, base);
}

TEST (LogicBlockFile, IdentifiersCountFromOneMostSignificantByteLast)
{
    // The counter is passed by reference and raised before use, so the first identifier ends in 1,
    // and the counter holds the last number given out.
    std::uint64_t counter = 0;
    const auto first = tonvik::makeLogicId (counter);
    const auto second = tonvik::makeLogicId (counter);
    EXPECT_EQ (first, (tonvik::LogicId { 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ (second, (tonvik::LogicId { 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 }));
    EXPECT_EQ (counter, 2u);
    EXPECT_EQ (tonvik::logicIdText (second), "00800000-0000-0000-0000-000000000002");
    // The first argument lands in the third byte, and the number fills the last bytes with its
    // highest byte first.
    EXPECT_EQ (tonvik::logicIdText (tonvik::logicId (0xA0, 0x1234567890ull)), "0080A000-0000-0000-0000-001234567890");
}
} // namespace
