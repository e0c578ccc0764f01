/*
 * Holds two ways of reading the same UBJSON bytes to one grammar. `readUbjson` builds a tree of
 * values or returns an error naming a byte offset, while `UbjsonWalk` steps through the bytes
 * marker by marker at the caller's call. The first two tests pin down the read's errors and
 * values. The later two use that read as the yardstick for the walk, first on acceptance alone and
 * then on the numbers, keys and lists it hands out.
 */
#include "Core/Formats/StudioOne/Ubjson.h"
#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using tonvik::readUbjson;
using tonvik::UbjsonWalk;
using tonvik::UbjsonValue;
using tonvik::test::Bytes;
using tonvik::test::bytesOf;

// Writes all the opening brackets and then as many closing ones, so `nested (65)` is 130 bytes and
// its innermost array is empty.
Bytes nested (int depth)
{
    Bytes bytes (static_cast<std::size_t> (depth), '[');
    bytes.insert (bytes.end(), static_cast<std::size_t> (depth), ']');
    return bytes;
}

// The offsets count from 0 and mark where reading stopped, which may lie past the faulty byte. In
// "short string" the length 5 is read whole and the error stands at byte 3, where only three bytes
// of text remain.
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
        // A value must be present exactly when no error is, so a partly built tree cannot come
        // back beside an error.
        EXPECT_EQ (read.value.has_value(), read.error.empty()) << c.name;
    }
}

TEST (Ubjson, ValuesReadAsStored)
{
    // Keys carry a length type and length but no `S` marker. Numbers are big-endian: `I` FF FE is
    // -2, `D` 3F F8 and six zeros is 1.5, and `d` 3F 00 00 00 is 0.5.
    const Bytes object { '{', 'U', 1, 'a', 'i', 5, 'U', 1, 'a', 'U', 0xFF, 'U', 1, 's', 'S', 'U', 2, 'h', 'i', 'U', 1, 'n', 'I', 0xFF, 0xFE,
                         'U', 1, 'd', 'D', 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 'U', 1, 'f', 'd', 0x3F, 0x00, 0, 0, 'U', 1, 'c', 'C', 'x',
                         'U', 1, 'l', '[', 'T', 'N', 'F', ']', '}' };
    const auto read = readUbjson (object.data(), object.size());
    ASSERT_TRUE (read.value) << read.error;
    const auto& value = *read.value;
    ASSERT_EQ (value.members.size(), 8u);
    EXPECT_EQ (value.find ("a")->integer, 5) << "the first of two members wins";
    // The second "a" is kept and can be reached by index. `U` is unsigned, so 0xFF reads as 255
    // and not as -1.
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
    // The no-op between `T` and `F` adds no item, hence two and not three.
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].kind, UbjsonValue::Kind::trueValue);
    EXPECT_EQ (list[1].kind, UbjsonValue::Kind::falseValue);
    EXPECT_EQ (list[0].find ("a"), nullptr);
}

/** Whether a walk over the whole of `bytes` (the top-level value passed over) succeeds. */
bool walkAccepts (const Bytes& bytes)
{
    UbjsonWalk walk (bytes.data(), bytes.size());
    std::uint8_t marker = 0;
    std::optional<double> number;
    // The order matters: the marker must be taken before the value it announces, and `atEnd` then
    // turns down bytes left over, as in `Z` `N`.
    return walk.marker (marker) && walk.number (marker, 0, number) && walk.atEnd();
}

TEST (Ubjson, AWalkAcceptsExactlyWhatTheReadAccepts)
{
    // Several shapes come as near pairs, such as `d` with three and with four of its bytes, or 65
    // and 66 levels. The last is an `L` with seven of its eight bytes.
    const Bytes shapes[] = {
        { 'N', 'N', 'Z' }, { 'Z', 'N' }, { '[', '#' }, { 'H' }, { '[', '}' }, {}, { 'S', 'U', 5, 'a', 'b', 'c' }, { 'S', 'I', 0xFF, 0xFF },
        { '{', 'S' }, nested (65), nested (66), { '[', 'Z' }, { 'd', 1, 2, 3 }, { 'd', 1, 2, 3, 4 }, { 'C' }, { 'C', 'x' },
        { '{', 'U', 1, 'a', 'N', '[', 'T', ']', '}' }, { '{', 'U', 1, 'a', '}' }, { '{', 'i', 0xFF, '}' }, { 'L', 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& bytes : shapes)
        EXPECT_EQ (walkAccepts (bytes), readUbjson (bytes.data(), bytes.size()).value.has_value()) << ::testing::PrintToString (bytes);

    // Short runs of the bytes that matter to the grammar find what a table forgets.
    const Bytes alphabet { '{', '}', '[', ']', 'N', 'Z', 'T', 'U', 'i', 'I', 'd', 'S', 'C', 1, 0, 0xFF, 'a', '#' };
    // The standard fixes this generator's output for a given seed, and plain `%` avoids
    // library-specific distributions, so a failing run comes back the same everywhere.
    std::mt19937 random (119);
    int accepted = 0;
    for (int run = 0; run < 20000; ++run)
    {
        Bytes bytes (random() % 9);
        for (auto& byte : bytes)
            byte = alphabet[random() % alphabet.size()];
        const bool read = readUbjson (bytes.data(), bytes.size()).value.has_value();
        accepted += read ? 1 : 0;
        ASSERT_EQ (walkAccepts (bytes), read) << ::testing::PrintToString (bytes);
    }
    EXPECT_GT (accepted, 500) << "the runs must reach values that read, not only faults";
}

TEST (Ubjson, AWalkTakesNumbersAndValuesAsTheReadBuildsThem)
{
    const Bytes object { '{', 'U', 1, 'a', 'I', 0xFF, 0xFE, 'U', 1, 'f', 'd', 0x3F, 0x00, 0, 0, 'U', 1, 's', 'S', 'U', 2, 'h', 'i',
                         'U', 1, 'l', '[', 'T', 'N', 'U', 7, ']', '}' };
    UbjsonWalk walk (object.data(), object.size());
    std::uint8_t marker = 0;
    // Takes the opening brace here, so the values in the loop are read at depth 1.
    ASSERT_TRUE (walk.marker (marker) && marker == '{');
    std::vector<std::optional<double>> numbers;
    std::vector<std::string> keys;
    tonvik::UbjsonValue list;
    // This marker is either the closing brace or the next key's length type, which is why it is
    // passed on to `key`. A second `marker` call then fetches the type of the value.
    while (walk.marker (marker) && marker != '}')
    {
        std::string_view key;
        ASSERT_TRUE (walk.key (marker, key) && walk.marker (marker));
        keys.emplace_back (key);
        if (key == "l")
            ASSERT_TRUE (walk.value (marker, 1, list));
        else
            ASSERT_TRUE (walk.number (marker, 1, numbers.emplace_back()));
    }
    EXPECT_TRUE (walk.atEnd());
    EXPECT_EQ (keys, (std::vector<std::string> { "a", "f", "s", "l" }));
    // `emplace_back` adds an empty optional before the walk fills it, so the text "s" still leaves
    // an entry, one without a number.
    EXPECT_EQ (numbers, (std::vector<std::optional<double>> { -2.0, 0.5, std::nullopt }));
    ASSERT_EQ (list.items.size(), 2u);
    EXPECT_EQ (list.items[0].kind, UbjsonValue::Kind::trueValue);
    EXPECT_EQ (list.items[1].integer, 7);
}
} // namespace
