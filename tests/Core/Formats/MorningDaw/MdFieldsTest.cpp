/*
 * Checks the readers that fetch one member of a JSON object as text, integer, number, list or
 * colour. Each object is built through json, which fails the test when its text does not parse, so
 * a case has to stay valid JSON and be wrong only in the value under test. mdText gives nothing
 * for missing and unusable members alike, while readText and readMdColor also raise unreadable for
 * a member that is there but cannot be used.
 */
#include "Core/Formats/MorningDaw/MdFields.h"
#include "MdJson.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::md;

TEST (MdFields, TextsWithinTheirLimitAndWithoutControlBytes)
{
    struct Case
    {
        // Raw JSON with its own quotes, so escapes are decoded by the parser and a bare number can
        // stand in for a text.
        std::string member;
        std::size_t limit;
        bool lineBreaks;
        std::optional<std::string> text;
    };
    const Case cases[] {
        { "\"" + std::string (1000, 'a') + "\"", 1000, false, std::string (1000, 'a') },
        { "\"" + std::string (1001, 'a') + "\"", 1000, false, std::nullopt },
        { R"("a\tb\nc\rd")", 10, true, std::string ("a\tb\nc\rd") },
        { R"("a\nb")", 10, false, std::nullopt },
        { R"("a\u0001b")", 10, true, std::nullopt },
        { R"("a\u007fb")", 10, true, std::nullopt },
        { R"("Zoë")", 4, false, std::string ("Zo\xc3\xab") }, // four bytes
        { R"("Zoë")", 3, false, std::nullopt },
        { "12", 10, false, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto object = json (R"({"title":)" + c.member + "}");
        EXPECT_EQ (mdText (&object, "title", c.limit, c.lineBreaks), c.text) << c.member;
    }

    // The doubled title spoils only itself: the other keys of the same object stay readable.
    const auto twice = json (R"({"title":"A","title":"B","n":3,"f":1.0,"l":[1]})");
    EXPECT_EQ (mdText (&twice, "title", 10, false), std::nullopt) << "a key given twice counts as missing";
    EXPECT_EQ (mdField (&twice, "title"), nullptr);
    EXPECT_EQ (mdInteger (&twice, "n"), 3);
    // 1.0 is a number but not an integer, because the way it is written decides, not its value.
    EXPECT_EQ (mdInteger (&twice, "f"), std::nullopt);
    EXPECT_EQ (mdNumber (&twice, "f"), 1.0);
    ASSERT_NE (mdList (&twice, "l"), nullptr);
    EXPECT_EQ (mdList (&twice, "n"), nullptr);
    EXPECT_EQ (mdInteger (nullptr, "n"), std::nullopt);
    const auto list = json ("[1]");
    EXPECT_EQ (mdField (&list, "n"), nullptr) << "an array has no members";
}

TEST (MdFields, ReadTextCountsOnlyWhatIsThereAndWrong)
{
    const auto object = json (R"({"good":"x","bad":"a\u0000b","number":4})");
    MdCounts counts;
    EXPECT_EQ (morningdaw::readText (&object, "good", 10, false, counts), "x");
    EXPECT_EQ (morningdaw::readText (&object, "missing", 10, false, counts), "");
    // Checked before the bad members are read, to show that a missing one adds nothing.
    EXPECT_EQ (counts.unreadable, 0u);
    EXPECT_EQ (morningdaw::readText (&object, "bad", 10, false, counts), "");
    EXPECT_EQ (morningdaw::readText (&object, "number", 10, false, counts), "");
    EXPECT_EQ (counts.unreadable, 2u);
}

TEST (MdFields, ColoursAreOpaqueRedGreenBlueFromTheLowByteUp)
{
    struct Case
    {
        std::string value;
        std::optional<std::string> color;
        std::uint64_t counted;
    };
    // The low byte is red: 0xFF312A37 has 37, 2A and 31 from the low end up, giving #372a31. The
    // top byte has to be FF, except that a plain 0 means no colour and is not counted.
    const Case cases[] {
        { "4278190335", "#ff0000", 0 }, // 0xFF0000FF
        { "4278255360", "#00ff00", 0 }, // 0xFF00FF00
        { "4294901760", "#0000ff", 0 }, // 0xFFFF0000
        { "4281412151", "#372a31", 0 }, // 0xFF312A37
        { "0", std::nullopt, 0 },
        { "16711680", std::nullopt, 1 }, // no alpha byte
        { "4294967296", std::nullopt, 1 },
        { "-1", std::nullopt, 1 },
        { "4278190335.0", std::nullopt, 1 },
        { "\"#ff0000\"", std::nullopt, 1 },
    };
    for (const auto& c : cases)
    {
        const auto object = json (R"({"color":)" + c.value + "}");
        MdCounts counts;
        EXPECT_EQ (readMdColor (&object, "color", counts), c.color) << c.value;
        EXPECT_EQ (counts.unreadable, c.counted) << c.value;
    }
    MdCounts counts;
    EXPECT_EQ (readMdColor (nullptr, "color", counts), std::nullopt);
    EXPECT_EQ (counts.unreadable, 0u);
}
} // namespace
