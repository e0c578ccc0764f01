/*
 * Feeds project files built in memory to the ACID reader and checks the block tree, the error
 * texts and the small decoding functions beneath it. The damaged inputs are mostly valid files
 * with one stored size, one bit or a few end bytes changed, so a refusal can be tied to a single
 * fault. Because the builder and the reader could share a mistake about the layout, a separate
 * chunk walk recounts the blocks of the sample project.
 */
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Formats/Acid/AcidWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
namespace w = tonvik::test::acid;
using w::Bytes;

tonvik::AcidRead readBytes (const Bytes& bytes)
{
    return tonvik::readAcid (bytes.data(), bytes.size());
}

// The innermost list already counts as one level, so the loop starts at 1 and nested (64) yields
// 64 blocks, the deepest tree accepted below; 65 is refused.
Bytes nested (int depth)
{
    auto inner = w::list (w::kTrack, {});
    for (int i = 1; i < depth; ++i)
        inner = w::list (w::kTrack, { inner });
    return w::file ({ inner });
}

// A walk written apart from the reader: it checks that the writer lays chunks out as the format
// does (64-bit sizes counting the head, fill to 8 bytes, lists with a form GUID) and counts them.
std::size_t walkChunks (const Bytes& bytes, std::size_t from, std::size_t to)
{
    std::size_t count = 0;
    while (from < to)
    {
        // The size is put together low byte first from offsets 16 to 23, right after the 16-byte
        // GUID.
        std::uint64_t size = 0;
        for (int i = 0; i < 8; ++i)
            size |= static_cast<std::uint64_t> (bytes[from + 16 + static_cast<std::size_t> (i)]) << (8 * i);
        EXPECT_GE (size, 24u);
        ++count;
        // Children start at 40, after GUID (16), size (8) and form GUID (16). They are filled to 8
        // bytes themselves, so the list's stored size is also where the last child's fill ends.
        if (bytes[from] == 'l' && bytes[from + 1] == 'i' && bytes[from + 2] == 's' && bytes[from + 3] == 't')
            count += walkChunks (bytes, from + 40, from + size);
        // Steps over the fill as well: a stored size of 30 moves on by (30 + 7) / 8 * 8 = 32.
        from += (size + 7) / 8 * 8;
    }
    EXPECT_EQ (from, to);
    return count;
}

TEST (AcidReader, TheWriterLaysOutChunksAsTheFormatDoes)
{
    const auto bytes = w::drumsAndKeys();
    const auto read = readBytes (bytes);
    ASSERT_TRUE (read.document) << read.error;
    // The walk starts at 40 to skip the file's own GUID, size and form. Both counts take in lists
    // as well as plain chunks.
    EXPECT_EQ (read.document->blocks.size(), walkChunks (bytes, 40, bytes.size()));
    EXPECT_EQ (read.document->version, 11u);
    EXPECT_EQ (read.document->topLevel.size(), 5u);
    // Index 4 depends on the order in which drumsAndKeys() passes its five top-level chunks, the
    // track list being last.
    const auto& tracks = read.document->blocks[read.document->topLevel[4]];
    EXPECT_TRUE (tracks.isList);
    EXPECT_EQ (tracks.id, tonvik::acid::names::tracks);
    EXPECT_EQ (tracks.children.size(), 2u);
}

TEST (AcidReader, HeaderAndTreeFaults)
{
    const auto good = w::file ({ w::projectChunk (7) });
    auto sizeOff = good;
    // `good` is 40 + 32 = 72 bytes long, so 73 is stored here.
    w::put (sizeOff, 16, good.size() + 1, 8);
    auto wrongForm = good;
    // Byte 30 lies inside the form GUID, which covers bytes 24 to 39.
    wrongForm[30] ^= 1;
    auto trailing = [&] (std::size_t n) {
        auto bytes = good;
        bytes.resize (bytes.size() + n, 0);
        // The file size is corrected after growing, so the refusal comes from the tree and not
        // from the size check. Both 1 and 23 bytes are too few for a 24-byte chunk head.
        w::put (bytes, 16, bytes.size(), 8);
        return bytes;
    };
    // A 30-byte chunk whose fill is cut off at the end of the file.
    auto unfilled = w::file ({ w::chunk (w::kProject, Bytes (6, 0)) });
    // The file shrinks from 72 to 70 bytes: the chunk's 30 bytes are still complete (40 + 30), and
    // just the two fill bytes are gone.
    unfilled.resize (unfilled.size() - 2);
    w::put (unfilled, 16, unfilled.size(), 8);
    auto shortList = w::guid (w::kList);
    // A list needs 40 bytes for its head, so 39 is one short, while the buffer itself is made 40
    // long to keep the file aligned.
    w::put (shortList, 16, 39, 8);
    shortList.resize (40, 0);
    auto shortListFile = w::file ({ shortList });

    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    const std::vector<Case> cases {
        { "size one byte off", sizeOff, "not an ACID project" },
        { "another form", wrongForm, "not an ACID project" },
        { "too short", Bytes (good.begin(), good.begin() + 39), "not an ACID project" },
        { "1 trailing byte", trailing (1), "corrupt ACID block tree" },
        { "23 trailing bytes", trailing (23), "corrupt ACID block tree" },
        { "missing fill", unfilled, "corrupt ACID block tree" },
        { "list of size 39", shortListFile, "corrupt ACID block tree" },
        { "65 nested lists", nested (65), "corrupt ACID block tree" },
    };
    for (const auto& c : cases)
    {
        const auto read = readBytes (c.bytes);
        EXPECT_FALSE (read.document) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
    }
}

TEST (AcidReader, EmptyFilesListsAndDeepNesting)
{
    const auto empty = readBytes (w::file ({}));
    ASSERT_TRUE (empty.document);
    EXPECT_TRUE (empty.document->blocks.empty());
    EXPECT_EQ (empty.document->version, 0u);

    const auto deep = readBytes (nested (64));
    ASSERT_TRUE (deep.document) << deep.error;
    EXPECT_EQ (deep.document->blocks.size(), 64u);

    // Any GUID starting "list" is a list; an empty one has its form as id.
    auto otherList = w::guid ("6c697374ffffffffffffffffffffffff");
    // 40 is the smallest list size: the head with its form and no children.
    w::put (otherList, 16, 40, 8);
    const auto form = w::guid (w::kBusList);
    otherList.insert (otherList.end(), form.begin(), form.end());
    const auto read = readBytes (w::file ({ otherList }));
    ASSERT_TRUE (read.document) << read.error;
    ASSERT_EQ (read.document->blocks.size(), 1u);
    EXPECT_TRUE (read.document->blocks[0].isList);
    EXPECT_EQ (read.document->blocks[0].id, tonvik::acid::names::busList);
    EXPECT_EQ (read.document->blocks[0].dataSize, 0u);
}

TEST (AcidReader, DescendantsFindNestedMatchesInFileOrder)
{
    const auto bytes = w::file ({ w::list (w::kTrack, { w::list (w::kTrack, { w::list (w::kTrack, {}) }), w::head56 ("A"),
                                                        w::list (w::kTrack, {}) }) });
    const auto read = readBytes (bytes);
    ASSERT_TRUE (read.document);
    // Blocks are numbered in file order: the outer list is 0, its nested lists 1 and 2, the head
    // 3, the last list 4. Block 0 has the searched id too but is not its own descendant.
    EXPECT_EQ (tonvik::acid::descendants (*read.document, 0, tonvik::acid::names::track), (std::vector<std::size_t> { 1, 2, 4 }));
    EXPECT_EQ (tonvik::acid::descendants (*read.document, 0, tonvik::acid::names::trackHead), (std::vector<std::size_t> { 3 }));
}

TEST (AcidReader, Utf16Texts)
{
    const Bytes text { 'A', 0, 0xe9, 0, 0x3d, 0xd8, 0x00, 0xde, 0, 0, 'B', 0 };
    // Offset and length are in bytes. D83D and DE00 join into one four-byte UTF-8 character, and
    // the zero unit at byte 8 ends the text before 'B'.
    EXPECT_EQ (tonvik::acid::utf16 (text.data(), text.size(), 0, 12), "A\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ (tonvik::acid::utf16 (text.data(), text.size(), 0, 3), std::nullopt);
    EXPECT_EQ (tonvik::acid::utf16 (text.data(), text.size(), 0, 6), std::nullopt) << "high surrogate in the last unit";
    EXPECT_EQ (tonvik::acid::utf16 (text.data(), text.size(), 6, 2), std::nullopt) << "lone low surrogate";
    EXPECT_EQ (tonvik::acid::utf16 (text.data(), text.size(), 10, 4), std::nullopt) << "past the buffer";
    // An empty range exactly at the end of the buffer is valid and gives an empty text, unlike a
    // failed read, which gives nullopt.
    EXPECT_EQ (tonvik::acid::utf16 (text.data(), text.size(), 12, 0), "");
}

TEST (AcidReader, HexIdKeepsStoredByteOrder)
{
    const auto bytes = w::guid (w::kRiff);
    EXPECT_EQ (tonvik::acid::hexId (bytes.data()), w::kRiff);
}
} // namespace
