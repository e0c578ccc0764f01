#include "Core/Formats/StudioOne/Ubjson.h"
#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::readUbjson;
using tonvik::UbjsonValue;
using tonvik::test::Bytes;
using tonvik::test::bytesOf;

Bytes nested (int depth)
{
    Bytes bytes (static_cast<std::size_t> (depth), '[');
    bytes.insert (bytes.end(), static_cast<std::size_t> (depth), ']');
    return bytes;
}

TEST (Ubjson, ErrorsNameTheByte)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        { "no-ops then null", { 'N', 'N', 'Z' }, "" },
        { "trailing no-op", { 'Z', 'N' }, "Studio One: extra data after the top-level value at byte 1" },
        { "optimised count", { '[', '#' }, "Studio One: type # not supported at byte 1" },
        { "optimised type", { '[', '$' }, "Studio One: type $ not supported at byte 1" },
        { "high precision", { 'H' }, "Studio One: type H not supported at byte 0" },
        { "stray end", { '[', '}' }, "Studio One: unknown type character at byte 1" },
        { "empty", {}, "Studio One: length runs past the end at byte 0" },
        { "short string", { 'S', 'U', 5, 'a', 'b', 'c' }, "Studio One: length runs past the end at byte 3" },
        { "negative length", { 'S', 'I', 0xFF, 0xFF }, "Studio One: negative length at byte 4" },
        { "key without length type", { '{', 'S' }, "Studio One: unexpected length type at byte 1" },
        { "65 nested arrays", nested (65), "" },
        { "66 nested arrays", nested (66), "Studio One: nesting too deep at byte 66" },
        { "unclosed array", { '[', 'Z' }, "Studio One: length runs past the end at byte 2" },
    };
    for (const auto& c : cases)
    {
        const auto read = readUbjson (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (read.error, c.error) << c.name;
        EXPECT_EQ (read.value.has_value(), read.error.empty()) << c.name;
    }
}

TEST (Ubjson, ValuesReadAsStored)
{
    const Bytes object { '{', 'U', 1, 'a', 'i', 5, 'U', 1, 'a', 'U', 0xFF, 'U', 1, 's', 'S', 'U', 2, 'h', 'i', 'U', 1, 'n', 'I', 0xFF, 0xFE,
                         'U', 1, 'd', 'D', 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 'U', 1, 'f', 'd', 0x3F, 0x00, 0, 0, 'U', 1, 'c', 'C', 'x',
                         'U', 1, 'l', '[', 'T', 'N', 'F', ']', '}' };
    const auto read = readUbjson (object.data(), object.size());
    ASSERT_TRUE (read.value) << read.error;
    const auto& value = *read.value;
    ASSERT_EQ (value.members.size(), 8u);
    EXPECT_EQ (value.find ("a")->integer, 5) << "the first of two members wins";
    EXPECT_EQ (value.members[1].second.integer, 255);
    EXPECT_EQ (value.find ("b"), nullptr);
    EXPECT_EQ (value.find ("a")->asNumber(), 5.0);
    EXPECT_EQ (value.find ("s")->text, "hi");
    EXPECT_EQ (value.find ("s")->asNumber(), std::nullopt);
    EXPECT_EQ (value.find ("n")->integer, -2);
    EXPECT_EQ (value.find ("d")->asNumber(), 1.5);
    EXPECT_EQ (value.find ("f")->asNumber(), 0.5);
    EXPECT_EQ (value.find ("c")->kind, UbjsonValue::Kind::character);
    EXPECT_EQ (value.find ("c")->text, "x");
    const auto& list = value.find ("l")->items;
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].kind, UbjsonValue::Kind::trueValue);
    EXPECT_EQ (list[1].kind, UbjsonValue::Kind::falseValue);
    EXPECT_EQ (list[0].find ("a"), nullptr);
}
} // namespace
