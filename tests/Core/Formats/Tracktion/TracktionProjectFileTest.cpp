#include "Core/Formats/Tracktion/TracktionProjectFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace tonvik;
using Bytes = std::vector<std::uint8_t>;

void u32 (Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

void text (Bytes& out, const std::string& value)
{
    out.insert (out.end(), value.begin(), value.end());
    out.push_back (0);
}

struct Object
{
    std::uint32_t id;
    std::string type, file;
    double length = 1.5;
    std::size_t gapAfter = 0;
};

using Index = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

/** A catalogue of one property ("name", "Song") and the objects in order; `changeIndex` may
    change the index entries (id, offset) before they are written. */
Bytes catalogue (std::uint32_t projectId, const std::vector<Object>& objects, std::function<void (Index&)> changeIndex = {})
{
    Bytes out { 'T', 'P', '0', '1' };
    u32 (out, projectId);
    u32 (out, 0);
    u32 (out, 0);
    u32 (out, 1);
    text (out, "name");
    u32 (out, 5);
    text (out, "Song");
    Index index;
    for (const auto& object : objects)
    {
        index.emplace_back (object.id, static_cast<std::uint32_t> (out.size()));
        text (out, "first");
        text (out, object.type);
        text (out, "third");
        text (out, object.file);
        const auto bits = std::bit_cast<std::uint64_t> (object.length);
        for (int i = 0; i < 8; ++i)
            out.push_back (static_cast<std::uint8_t> (bits >> (8 * i)));
        out.insert (out.end(), object.gapAfter, 0);
    }
    const auto indexStart = static_cast<std::uint32_t> (out.size());
    if (changeIndex)
        changeIndex (index);
    u32 (out, static_cast<std::uint32_t> (index.size()));
    for (const auto& [id, offset] : index)
    {
        u32 (out, id);
        u32 (out, offset);
    }
    const auto indexEnd = static_cast<std::uint32_t> (out.size());
    for (int i = 0; i < 4; ++i)
    {
        out[8 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (indexStart >> (8 * i));
        out[12 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (indexEnd >> (8 * i));
    }
    return out;
}

TracktionProjectRead read (const Bytes& bytes)
{
    return readTracktionProjectFile (bytes.data(), bytes.size());
}

TEST (TracktionProjectFile, WaveItemsInOffsetOrder)
{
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

    EXPECT_EQ (resolveTracktionCatalogSource (*result.file, "4b1a/0003f"), (TracktionCatalogSource { "Audio/Drums/kick.wav", 1.5 }));
    EXPECT_EQ (resolveTracktionCatalogSource (*result.file, "4B1A/9"), (TracktionCatalogSource { "b.wav", std::nullopt }));
    EXPECT_FALSE (resolveTracktionCatalogSource (*result.file, "4b1a/2")) << "not a wave item";
    EXPECT_FALSE (resolveTracktionCatalogSource (*result.file, "4b1b/3f")) << "another project";

    const auto reversed = read (catalogue (5, { { 1, "wave", "a" }, { 2, "wave", "b" } }, [] (Index& index) { std::swap (index[0], index[1]); }));
    ASSERT_TRUE (reversed.file);
    ASSERT_EQ (reversed.file->items.size(), 2u);
    EXPECT_EQ (reversed.file->items[0].file, "a") << "in the order of their offsets";
}

TEST (TracktionProjectFile, EveryMalformationRefusesTheCatalogue)
{
    Bytes bare { 'T', 'P', '0', '1' };
    u32 (bare, 5);
    u32 (bare, 20);
    u32 (bare, 24);
    u32 (bare, 0);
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
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "another magic", [] { auto b = catalogue (1, {}); b[3] = '2'; return b; }() },
        { "a gap between objects", catalogue (1, { { 1, "wave", "a", 1, 1 }, { 2, "wave", "b" } }) },
        { "a gap after the last object", catalogue (1, { { 1, "wave", "a", 1, 1 } }) },
        { "an id twice", catalogue (1, { { 1, "wave", "a" }, { 1, "wave", "b" } }) },
        { "an offset twice", catalogue (1, { { 1, "wave", "a" }, { 2, "wave", "b" } }, [] (Index& index) { index[1].second = index[0].second; }) },
        { "an offset in the properties", catalogue (1, { { 1, "wave", "a" } }, [] (Index& index) { index[0].second -= 1; }) },
        { "an offset at the index", catalogue (1, { { 1, "wave", "a" } }, [] (Index& index) { index[0].second += 27; }) },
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
    EXPECT_TRUE (read (catalogue (1, { { 1, "wave", "a", 0.0 } })).file);
}

TEST (TracktionProjectFile, CatalogueAddresses)
{
    EXPECT_EQ (tracktionCatalogAddress ("4b1a/0003f"), (std::pair<std::uint32_t, std::uint32_t> { 0x4b1a, 0x3f }));
    EXPECT_EQ (tracktionCatalogAddress ("ffffffff/00000000001"), (std::pair<std::uint32_t, std::uint32_t> { 0xffffffff, 1 }));
    for (const char* refused : { "0x12/3", "12/", "/3", "12/3/4", "12 /3", "123456789/1", "", "12", "-1/2" })
        EXPECT_FALSE (tracktionCatalogAddress (refused)) << refused;
}
} // namespace
