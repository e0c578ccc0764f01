/*
 * Checks the text form of sound features in both directions: encodeTimbre and encodeImage write
 * numbers joined by commas, decodeTimbre and decodeImage read them back. A timbre text holds
 * exactly 42 numbers. An image text holds 640 cells followed by 5 shape numbers, or is empty for a
 * record without an image. A refused text must leave the target record unchanged.
 */
#include "Core/Analysis/Sound/SoundFeatureText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tonvik;

namespace
{
    // Puts commas only between numbers, so callers can append one bad tail to a text that is
    // otherwise well formed.
    std::string numbers (std::size_t count, const std::string& each = "1")
    {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
        {
            if (i > 0)
                text += ',';
            text += each;
        }
        return text;
    }
} // namespace

TEST (SoundFeatureText, WritesShortestNumbersWithoutExponent)
{
    SoundFeatures f;
    f.timbre.fill (0.0f);
    f.timbre[0] = 0.1f; // written as the double it widens to
    f.timbre[1] = -1234.5f;
    f.timbre[2] = 1e-7f; // no plain shortest text: six fixed decimals
    f.timbre[3] = 3e25f; // beyond 1e20: six fixed decimals too
    f.timbre[41] = 16.0f;

    const auto text = encodeTimbre (f);
    // These 82 characters are the first ten numbers with their commas.
    EXPECT_EQ (text.substr (0, 82), "0.10000000149011612,-1234.5,0.000000,29999999838992083349143552.000000,0,0,0,0,0,0");
    EXPECT_EQ (text.substr (text.size() - 5), ",0,16");
    EXPECT_EQ (std::count (text.begin(), text.end(), ','), 41);
    EXPECT_EQ (text.find (' '), std::string::npos);

    EXPECT_EQ (encodeImage (SoundFeatures {}), "");
    f.image.assign (SoundFeatures::imageCount, -60.0f);
    f.shape = { -3.0f, 0.25f, 0.5f, 0.125f, 0.75f };
    const auto image = encodeImage (f);
    EXPECT_EQ (image, numbers (640, "-60").append (",-3,0.25,0.5,0.125,0.75"));

    SoundFeatures back;
    ASSERT_TRUE (decodeImage (image, back));
    EXPECT_EQ (back.image, f.image);
    EXPECT_EQ (back.shape, f.shape);
}

TEST (SoundFeatureText, RefusesTextsOfTheWrongForm)
{
    SoundFeatures untouched;
    untouched.timbre.fill (7.0f);
    untouched.image.assign (SoundFeatures::imageCount, -5.0f);
    untouched.shape.assign (SoundFeatures::shapeCount, 1.0f);

    // Wrong counts, stray commas, a leading space and hex are refused, and so is 1e39, which is
    // finite as a double but beyond the float range.
    const std::string badTimbre[] = {
        numbers (41), numbers (43), numbers (42).append (","), std::string (",").append (numbers (42)), numbers (41).append (",nan"),
        numbers (41).append (",1e39"), numbers (41).append (",inf"), numbers (41).append (", 1"), numbers (41).append (",1,"), "",
        numbers (41).append (",0x1"),
    };
    for (const auto& text : badTimbre)
    {
        auto f = untouched;
        EXPECT_FALSE (decodeTimbre (text, f)) << text.substr (text.size() > 20 ? text.size() - 20 : 0);
        EXPECT_EQ (f, untouched);
    }

    // The last text has all 640 cells but no shape numbers; both belong to one image, so it fails
    // too.
    const std::string badImage[] = { numbers (644), numbers (646), numbers (645).append (","), numbers (640) };
    for (const auto& text : badImage)
    {
        auto f = untouched;
        EXPECT_FALSE (decodeImage (text, f));
        EXPECT_EQ (f, untouched);
    }

    auto f = untouched;
    // Reading accepts an exponent although the writer avoids one.
    ASSERT_TRUE (decodeTimbre (numbers (42, "-2.5e-3"), f));
    EXPECT_EQ (f.timbre[41], -0.0025f);
    ASSERT_TRUE (decodeImage ("", f));
    EXPECT_TRUE (f.image.empty());
    EXPECT_TRUE (f.shape.empty());
}
