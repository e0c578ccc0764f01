/*
 * Checks the reader for named-value trees and the small lookups that interpret what it returns.
 * The first test writes bytes by hand, good and damaged, and compares the exact failure text,
 * which includes the byte position. The second needs no bytes: it builds trees with the shared
 * helpers and tries each lookup at the edges of what it accepts.
 */
#include "Core/Formats/Cubase/NamedValues.h"

#include "ArchiveWriter.h"
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "NamedValueTrees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace std::string_literals;
using namespace tonvik::cubase;
using namespace tonvik::test::cubase;

// Returns the message so that cases compare in one line. Exceptions of other types are not caught
// and fail the test.
std::string failureOf (const Bytes& bytes)
{
    try
    {
        std::size_t position = 0;
        readNamedValues (bytes.data(), position, bytes.size());
    }
    catch (const Failure& failure)
    {
        return failure.what();
    }
    return "no failure";
}

/** `depth` lists nested below the outermost one. */
Bytes nested (int depth)
{
    ArchiveWriter a;
    // Each round writes a count of 1, the name, the list type 2 and the marker 6, and leaves the
    // inner list to the next round; the final count of 0 closes the innermost one.
    for (int i = 0; i < depth; ++i)
        a.u32 (1).string ("L").u16 (2).u16 (6);
    a.u32 (0);
    return a.bytes;
}

TEST (CubaseNamedValues, ReadingAndItsFailures)
{
    const Bytes empty { 0, 0, 0, 0 };
    std::size_t position = 0;
    EXPECT_TRUE (readNamedValues (empty.data(), position, empty.size()).children.empty());
    // The position is passed by reference and ends up behind the tree, here after the 4 bytes of
    // the count.
    EXPECT_EQ (position, 4u);

    ArchiveWriter one;
    one.u32 (1).string ("A").u16 (1).be (5, 8);
    ASSERT_EQ (one.size(), 19u);
    position = 0;
    const auto tree = readNamedValues (one.bytes.data(), position, one.size());
    ASSERT_EQ (tree.children.size(), 1u);
    EXPECT_EQ (integer (tree.find ("A")), 5);

    ArchiveWriter texts;
    // The end of a text is cleaned: trailing zero bytes go, and so does one byte order mark. A
    // mark at the front stays, and of two at the end the first stays.
    texts.u32 (4).string ("t").u16 (8).string ("AB\xEF\xBB\xBF").string ("u").u16 (8).string ("A\0\0"s);
    // The literal is split before "A" because the hex escape would otherwise take the A as a
    // further digit.
    texts.string ("v").u16 (8).string ("\xEF\xBB\xBF" "A").string ("w").u16 (8).string ("A\xEF\xBB\xBF\xEF\xBB\xBF");
    position = 0;
    const auto cleaned = readNamedValues (texts.bytes.data(), position, texts.size());
    EXPECT_EQ (cleaned.find ("t")->text, "AB");
    EXPECT_EQ (cleaned.find ("u")->text, "A");
    EXPECT_EQ (cleaned.find ("v")->text, "\xEF\xBB\xBF" "A");
    EXPECT_EQ (cleaned.find ("w")->text, "A\xEF\xBB\xBF");

    ArchiveWriter count;
    // The smallest entry takes 10 bytes: an empty name (4), the type (2) and an empty text (4).
    // Three entries need 30, but 20 follow, so the count is refused before an entry is read.
    count.u32 (3).zeros (20);
    ArchiveWriter marker;
    marker.u32 (1).string ("L").u16 (2).u16 (5).u32 (0);
    ArchiveWriter type;
    type.u32 (1).string ("L").u16 (3).zeros (8);
    ArchiveWriter text;
    text.u32 (1).string ("L").u16 (8).u32 (50).zeros (4);
    ArchiveWriter number;
    number.u32 (1).string ("L").u16 (1).zeros (4);

    // The positions follow from the layout: the count ends at byte 4, the name "L" at 9 and the
    // type at 11, and a text's length field ends at 15. The reported byte is where the rejected or
    // cut off item begins, except for the count, which is reported at its end.
    EXPECT_EQ (failureOf (count.bytes), "Drum pattern byte 4: invalid entry count");
    EXPECT_EQ (failureOf (marker.bytes), "Drum pattern byte 11: unknown list marker");
    EXPECT_EQ (failureOf (type.bytes), "Drum pattern byte 9: unknown value type");
    EXPECT_EQ (failureOf (text.bytes), "Drum pattern byte 15: text is cut off");
    EXPECT_EQ (failureOf (number.bytes), "Drum pattern byte 11: list is cut off");
    // Sixteen levels below the outermost list are the limit.
    EXPECT_EQ (failureOf (nested (16)), "no failure");
    EXPECT_TRUE (failureOf (nested (17)).ends_with (": lists nested too deep"));
}

TEST (CubaseNamedValues, Lookups)
{
    EXPECT_EQ (index ("007"), 7);
    // Seven digits are too many, while leading zeros are fine.
    EXPECT_FALSE (index ("1234567"));
    EXPECT_FALSE (index ("-1"));
    EXPECT_FALSE (index (""));

    const auto step = [] (std::vector<NamedValue> children) { return listValue ("0", std::move (children)); };
    // A step without a velocity plays at 127. Otherwise the value is scaled and rounded: 0.5 * 127
    // = 63.5 gives 64, while 0.003 * 127 = 0.38 rounds to 0, which is no valid velocity. An
    // integer is refused even where its value would fit.
    EXPECT_EQ (velocity (step ({})), 127);
    EXPECT_EQ (velocity (step ({ realValue ("Velocity", 0.5) })), 64);
    EXPECT_FALSE (velocity (step ({ realValue ("Velocity", 0.003) })));
    EXPECT_FALSE (velocity (step ({ realValue ("Velocity", 1.5) })));
    EXPECT_FALSE (velocity (step ({ realValue ("Velocity", -0.5) })));
    EXPECT_FALSE (velocity (step ({ integerValue ("Velocity", 1) })));

    const auto tick = [] (double v)
    {
        const auto node = realValue ("Start", v);
        return ticks (&node);
    };
    // Values a hair off a whole tick are snapped to it, also just below zero; half a tick off is
    // refused.
    EXPECT_EQ (tick (119.9995), 120);
    EXPECT_FALSE (tick (119.5));
    EXPECT_EQ (tick (-0.0004), 0);
    EXPECT_FALSE (tick (-1.0));
    EXPECT_FALSE (tick (std::numeric_limits<double>::infinity()));

    const auto lane = [] (std::optional<std::int64_t> code)
    { return code ? listValue ("0", { integerValue ("StepResolution", *code) }) : listValue ("0"); };
    const auto pattern = [] (std::int64_t code) { return listValue ("0", { integerValue ("StepResolution", code) }); };
    EXPECT_EQ (laneTicks (lane (2), pattern (2)), 240);
    // A lane without its own code does not inherit the pattern's: it gets 120 here, not the 240 of
    // code 2. With code 9 in the pattern the same gap is refused, as are two codes that differ.
    EXPECT_EQ (laneTicks (lane (std::nullopt), pattern (2)), 120);
    EXPECT_FALSE (laneTicks (lane (3), pattern (2)));
    EXPECT_EQ (laneTicks (lane (9), pattern (9)), 80);
    EXPECT_FALSE (laneTicks (lane (std::nullopt), pattern (9)));

    // Negative zero counts as zero, but a text "0" and NaN do not.
    const auto node = listValue ("", { realValue ("a", -0.0), textValue ("b", "0"), realValue ("c", std::nan ("")), listValue ("d") });
    EXPECT_TRUE (zeroOrMissing (node, "a"));
    EXPECT_FALSE (zeroOrMissing (node, "b"));
    EXPECT_FALSE (zeroOrMissing (node, "c"));
    EXPECT_TRUE (zeroOrMissing (node, "x"));
    EXPECT_TRUE (emptyOrMissing (node, "d"));
    // "a" exists but is a number, so it is neither missing nor an empty list.
    EXPECT_FALSE (emptyOrMissing (node, "a"));
    EXPECT_TRUE (onlyKnown (node, { "a", "b", "c", "d" }));
    EXPECT_FALSE (onlyKnown (node, { "a", "b" }));
    EXPECT_TRUE (onlyKnown (listValue (""), {}));

    EXPECT_TRUE (treeMeasured (attributeTree ({}, {})));
    auto unknownChild = attributeTree ({}, {});
    // One unknown child is enough to refuse the tree, since its effect on the notes would go
    // unnoticed.
    unknownChild.children.push_back (integerValue ("Shuffle", 1));
    EXPECT_FALSE (treeMeasured (unknownChild));
    auto version = attributeTree ({}, {});
    version.children[0].integer = 1;
    EXPECT_FALSE (treeMeasured (version));

    EXPECT_TRUE (patternSwingMeasured (listValue ("0", { realValue ("Swing", 0.25) })));
    EXPECT_FALSE (patternSwingMeasured (listValue ("0", { realValue ("Swing", 0.3) })));
}
} // namespace
