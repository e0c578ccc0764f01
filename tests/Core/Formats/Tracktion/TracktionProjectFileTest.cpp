/*
 * Reads catalogues built in memory and checks which items come out, how an address in an edit is
 * resolved to a source file, and that malformed bytes refuse the whole catalogue instead of
 * yielding a part of it. The catalogue fixture builds valid bytes; a callback can alter the index,
 * and single bytes are patched afterwards, so that each case breaks one rule.
 */
#include "Core/Formats/Tracktion/CatalogueBytes.h"
#include "Core/Formats/Tracktion/TracktionProjectFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

using Bytes = CatalogueBytes;

TracktionProjectRead read (const Bytes& bytes)
{
    return readTracktionProjectFile (bytes.data(), bytes.size());
}

TEST (TracktionProjectFile, WaveItemsInOffsetOrder)
{
    // Only the exact type "wave" is kept, so "edit" and "Wave" drop out and two of the four items
    // remain.
    auto bytes = catalogue (0x4b1a, { { 0x3f, "wave", "Audio\\Drums\\kick.wav", 1.5 }, { 2, "edit", "Song.tracktionedit" },
                                      { 7, "Wave", "x" }, { 9, "wave", "b.wav", -0.0 } });
    bytes.insert (bytes.end(), { 1, 2, 3 });
    const auto result = read (bytes);
    ASSERT_TRUE (result.file) << "bytes behind the index do not matter";
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.file->projectId, 0x4b1au);
    EXPECT_EQ (result.file->properties, (std::vector<std::pair<std::string, std::string>> { { "name", "Song" } }));
    ASSERT_EQ (result.file->items.size(), 2u);
    EXPECT_EQ (result.file->items[0], (TracktionProjectItem { 0x3f, "first", "wave", "third", "Audio\\Drums\\kick.wav", 1.5 }));
    EXPECT_EQ (result.file->items[1].id, 9u);

    // Both halves of an address are hexadecimal, in either case and with leading zeros allowed:
    // 0003f finds item 0x3f. The stored backslashes come back as slashes.
    EXPECT_EQ (resolveTracktionCatalogSource (*result.file, "4b1a/0003f"), (TracktionCatalogSource { "Audio/Drums/kick.wav", 1.5 }));
    // A stored length of zero, here even a negative zero, is given as no length.
    EXPECT_EQ (resolveTracktionCatalogSource (*result.file, "4B1A/9"), (TracktionCatalogSource { "b.wav", std::nullopt }));
    EXPECT_FALSE (resolveTracktionCatalogSource (*result.file, "4b1a/2")) << "not a wave item";
    EXPECT_FALSE (resolveTracktionCatalogSource (*result.file, "4b1b/3f")) << "another project";

    // Swaps the two index entries but leaves the objects where they are, so the result shows that
    // the order comes from the offsets and not from the index.
    const auto reversed = read (catalogue (5, { { 1, "wave", "a" }, { 2, "wave", "b" } }, [] (CatalogueIndex& index) { std::swap (index[0], index[1]); }));
    ASSERT_TRUE (reversed.file);
    ASSERT_EQ (reversed.file->items.size(), 2u);
    EXPECT_EQ (reversed.file->items[0].file, "a") << "in the order of their offsets";
}

TEST (TracktionProjectFile, EveryMalformationRefusesTheCatalogue)
{
    // The magic and four numbers make 20 bytes, while the third number points to 24. Adding four
    // zero bytes reaches that end and turns the refused bytes into a valid, empty catalogue.
    Bytes bare { 'T', 'P', '0', '1' };
    putU32 (bare, 5);
    putU32 (bare, 20);
    putU32 (bare, 24);
    putU32 (bare, 0);
    const auto shortOne = read (bare);
    EXPECT_FALSE (shortOne.file) << "the index end lies beyond the bytes";
    EXPECT_EQ (shortOne.error, "The Tracktion TP01 catalog could not be read");
    bare.insert (bare.end(), 4, 0);
    const auto empty = read (bare);
    ASSERT_TRUE (empty.file);
    EXPECT_EQ (empty.file->projectId, 5u);
    EXPECT_TRUE (empty.file->items.empty());

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    // The negative length sits on an "edit" item, so items that are not returned are checked too.
    // Moving the offset by 27 carries it past the only object, onto the index.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "another magic", [] { auto b = catalogue (1, {}); b[3] = '2'; return b; }() },
        { "a gap between objects", catalogue (1, { { 1, "wave", "a", 1, 1 }, { 2, "wave", "b" } }) },
        { "a gap after the last object", catalogue (1, { { 1, "wave", "a", 1, 1 } }) },
        { "an id twice", catalogue (1, { { 1, "wave", "a" }, { 1, "wave", "b" } }) },
        { "an offset twice", catalogue (1, { { 1, "wave", "a" }, { 2, "wave", "b" } }, [] (CatalogueIndex& index) { index[1].second = index[0].second; }) },
        { "an offset in the properties", catalogue (1, { { 1, "wave", "a" } }, [] (CatalogueIndex& index) { index[0].second -= 1; }) },
        { "an offset at the index", catalogue (1, { { 1, "wave", "a" } }, [] (CatalogueIndex& index) { index[0].second += 27; }) },
        { "a negative length", catalogue (1, { { 1, "edit", "a", -1.0 } }) },
        { "an infinite length", catalogue (1, { { 1, "wave", "a", inf } }) },
        { "a NaN length", catalogue (1, { { 1, "wave", "a", nan } }) },
        { "a property value without its zero", [] { auto b = catalogue (1, {}); b[33] = 'x'; return b; }() },
        { "more properties than written", [] { auto b = catalogue (1, {}); b[16] = 2; return b; }() },
    };
    for (const auto& c : cases)
    {
        const auto result = read (c.bytes);
        EXPECT_FALSE (result.file) << c.what;
        EXPECT_EQ (result.error, "The Tracktion TP01 catalog could not be read") << c.what;
    }
    EXPECT_FALSE (readTracktionProjectFile (nullptr, 0).file);
    // Zero is the smallest length accepted, next to the refused -1.
    EXPECT_TRUE (read (catalogue (1, { { 1, "wave", "a", 0.0 } })).file);
}

TEST (TracktionProjectFile, CatalogueAddresses)
{
    // Leading zeros do not count towards the limit: eleven digits pass when the value fits in 32
    // bits, while 123456789 needs more and is refused.
    EXPECT_EQ (tracktionCatalogAddress ("4b1a/0003f"), (std::pair<std::uint32_t, std::uint32_t> { 0x4b1a, 0x3f }));
    EXPECT_EQ (tracktionCatalogAddress ("ffffffff/00000000001"), (std::pair<std::uint32_t, std::uint32_t> { 0xffffffff, 1 }));
    for (const char* refused : { "0x12/3", "12/", "/3", "12/3/4", "12 /3", "123456789/1", "", "12", "-1/2" })
        EXPECT_FALSE (tracktionCatalogAddress (refused)) << refused;
}
} // namespace
