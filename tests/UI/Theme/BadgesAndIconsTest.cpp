/*
 * Checks the theme's small drawn assets through numbers and pixels: badge lookups are compared as
 * values, vector icons by their bounds, and drawn output by rendering it into a small image and
 * sampling that. The badge drawing test relies on the same keys as the lookup test, so a renamed
 * key shows up in both. The line icon tests share one icon cache, which outlives a single draw,
 * and so compare its growth and not its absolute size.
 */
#include "UI/Theme/EmbeddedImages.h"
#include "UI/Theme/IconPaths.h"
#include "UI/Theme/LineIcon.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/TonvikWordmark.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
TEST (DawBadges, CodesAndColoursMatchOnlyExactKeys)
{
    // Codes and colours are checked as pairs, because an unknown key must give both the empty code
    // and fully transparent black. The colours are ARGB, so a known badge starts with FF and is
    // opaque.
    const struct { const char* key; const char* code; juce::uint32 colour; } cases[] = {
        { "ableton", "AL", 0xFFE8EAED }, { "studioone", "S1", 0xFF3D63D6 }, { "c64", "64", 0xFFB38B5C },
        { "luna", "LU", 0xFF8FA8FF },    { "acid", "AC", 0xFFE0457B },      { "dawproject", "DP", 0xFF9AA3AD },
        // Unknown keys, including a capital letter or a blank, have no badge at all.
        { "Ableton", "", 0x00000000 },   { "ableton ", "", 0x00000000 },    { "", "", 0x00000000 },
        { "fl studio", "", 0x00000000 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (TonvikLookAndFeel::dawBadgeCode (c.key), c.code) << c.key;
        EXPECT_EQ (TonvikLookAndFeel::dawBadgeColour (c.key).getARGB(), c.colour) << c.key;
    }
}

TEST (DawBadges, DrawingFillsOutlinesOrDrawsNothing)
{
    // The badge covers the whole 30 by 20 image, so the pixel positions below are also positions
    // within the badge.
    const auto badge = [] (const char* key)
    {
        return renderWith (30, 20, [key] (juce::Graphics& g)
                           { TonvikLookAndFeel::drawDawBadge (g, { 0.0f, 0.0f, 30.0f, 20.0f }, key, 10.0f); });
    };
    EXPECT_TRUE (isBlank (badge ("Ableton")));

    const auto ableton = badge ("ableton");
    // Three pixels in from the left at mid height lies clear of the edge and of the centred code,
    // so this reads the fill itself.
    EXPECT_EQ (ableton.getPixelAt (3, 10).getARGB(), 0xFFE8EAED);
    EXPECT_TRUE (contains (ableton, juce::Colour (0xFF15171A), 40)) << "dark code on the light badge";

    const auto bitwig = badge ("bitwig");
    EXPECT_TRUE (contains (bitwig, juce::Colour (0xFFF4ECE6), 40)) << "light code on the dark badge";

    // The open format's badge is an outline: inside it, everything behind shows through.
    const auto dawproject = badge ("dawproject");
    EXPECT_EQ (dawproject.getPixelAt (3, 10).getAlpha(), 0);
    EXPECT_GT (dawproject.getPixelAt (0, 10).getAlpha(), 0);
}

TEST (Icons, EmbeddedPicturesDecodeAtTheirSizes)
{
    const auto gear = gearImage();
    // Stops the test here if decoding failed, since the size and pixel checks after it would only
    // repeat that failure.
    ASSERT_TRUE (gear.isValid());
    EXPECT_EQ (gear.getWidth(), 128);
    EXPECT_EQ (gear.getHeight(), 127);
    EXPECT_TRUE (gear.hasAlphaChannel());
    EXPECT_EQ (gear.getPixelAt (0, 0).getAlpha(), 0) << "transparent ground";
    // The picture is 128 by 127, so (64, 63) is its centre, inside the hole, while (64, 30) below
    // is 33 pixels higher and lands on the gear's body.
    EXPECT_EQ (gear.getPixelAt (64, 63).getAlpha(), 0) << "round hole";
    EXPECT_EQ (gear.getPixelAt (64, 30).getARGB(), 0xFFFFFFFF) << "white gear";

    const auto icon = appIconImage();
    ASSERT_TRUE (icon.isValid());
    EXPECT_EQ (icon.getWidth(), 64);
    EXPECT_EQ (icon.getHeight(), 64);
}

TEST (Icons, PathsStayOnTheirGrids)
{
    const struct { const char* name; juce::Path path; float grid; } cases[] = {
        { "filter", TonvikLookAndFeel::filterIcon(), 14.0f },   { "dna", TonvikLookAndFeel::dnaIcon(), 14.0f },
        { "export", TonvikLookAndFeel::exportIcon(), 14.0f },   { "exportUp", TonvikLookAndFeel::exportUpIcon(), 14.0f },
        { "folder", folderIconPath (false), 16.0f },            { "open folder", folderIconPath (true), 16.0f },
        { "plugin", pluginGlyph(), 16.0f },
    };
    for (const auto& c : cases)
    {
        // These bounds enclose the path's points, curve control points included, but not the width
        // of a stroke. A control point outside the grid therefore fails even if the curve itself
        // stays inside.
        const auto bounds = c.path.getBounds();
        EXPECT_FALSE (bounds.isEmpty()) << c.name;
        EXPECT_GE (bounds.getX(), 0.0f) << c.name;
        EXPECT_GE (bounds.getY(), 0.0f) << c.name;
        EXPECT_LE (bounds.getRight(), c.grid) << c.name;
        EXPECT_LE (bounds.getBottom(), c.grid) << c.name;
    }

    // The helix strands break where they pass behind each other: more than two strands plus
    // four rungs means the breaks are there.
    int subPaths = 0;
    for (juce::Path::Iterator it (TonvikLookAndFeel::dnaIcon()); it.next();)
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    EXPECT_GT (subPaths, 6);

    // This icon is missing from the grid table because it is centred on y = 0: it reaches from
    // -6.5 to 6.5, and a check for non-negative coordinates would reject it.
    const auto sparkle = TonvikLookAndFeel::sparkleIcon().getBounds();
    EXPECT_NEAR (sparkle.getX(), 0.0f, 0.01f);
    EXPECT_NEAR (sparkle.getRight(), 12.5f, 0.01f);
    EXPECT_NEAR (sparkle.getY(), -6.5f, 0.01f);
    EXPECT_NEAR (sparkle.getBottom(), 6.5f, 0.01f);
}

TEST (Icons, WordmarkDrawsTwoColours)
{
    const auto image = renderWith (120, 40, [] (juce::Graphics& g) { TonvikWordmark::draw (g, 4, 20, 22.0f); });
    EXPECT_TRUE (contains (image, Palette::text, 10));
    EXPECT_TRUE (contains (image, Palette::accent, 10));
    // The accent part starts after the first three letters, so the left edge is never accent.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 14; ++x)
            EXPECT_FALSE (near (image.getPixelAt (x, y), Palette::accent, 10)) << x << "," << y;
}

TEST (LineIcons, CacheIsKeyedByFragmentAndColour)
{
    const juce::String fragment = "<path d=\"M4 4h16v16H4z\"/>";
    // Other tests may already have filled the cache, so only differences count. The fragment must
    // be new to the cache in both colours, or the expected steps of one do not occur.
    const auto before = lineIconCacheSize();
    renderWith (24, 24, [&] (juce::Graphics& g) { drawLineIcon (g, fragment, { 0, 0, 24, 24 }, Palette::text); });
    renderWith (48, 48, [&] (juce::Graphics& g) { drawLineIcon (g, fragment, { 0, 0, 48, 48 }, Palette::text); });
    EXPECT_EQ (lineIconCacheSize(), before + 1) << "another size reuses the parsed icon";
    renderWith (24, 24, [&] (juce::Graphics& g) { drawLineIcon (g, fragment, { 0, 0, 24, 24 }, Palette::accent); });
    EXPECT_EQ (lineIconCacheSize(), before + 2) << "another colour is another icon";

    // A fragment that does not parse draws nothing and is not parsed again.
    const juce::String broken = "<path d=\"M4 4\"";
    const auto brokenImage = renderWith (24, 24, [&] (juce::Graphics& g)
                                         { drawLineIcon (g, broken, { 0, 0, 24, 24 }, Palette::text); });
    EXPECT_TRUE (isBlank (brokenImage));
    // Read after the first failed draw, so the test leaves open whether a failure takes up an
    // entry and requires only that a repeat adds none.
    const auto afterBroken = lineIconCacheSize();
    renderWith (24, 24, [&] (juce::Graphics& g) { drawLineIcon (g, broken, { 0, 0, 24, 24 }, Palette::text); });
    EXPECT_EQ (lineIconCacheSize(), afterBroken);
}

TEST (LineIcons, ColourAlphaBecomesOpacityAndOnlyLowerCaseWhiteIsReplaced)
{
    // The square spans 2 to 22 in both directions, so the pixel at (12, 12) is well inside it and
    // free of edge smoothing.
    const juce::String filled = "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\"#ffffff\" stroke=\"none\"/>";
    const auto half = Palette::accent.withAlpha (0.5f);
    const auto image = renderWith (24, 24, [&] (juce::Graphics& g) { drawLineIcon (g, filled, { 0, 0, 24, 24 }, half); });
    const auto centre = image.getPixelAt (12, 12);
    // An alpha of 0.5 is about 128 of 255; the margin of 2 allows for rounding while drawing.
    EXPECT_NEAR (centre.getAlpha(), 128, 2);
    // Opacity is set back to full so that only the hue is compared. Pixels are stored multiplied
    // by their alpha, and at half opacity undoing that loses a little precision, hence the margin
    // of 3.
    EXPECT_TRUE (near (centre.withAlpha (1.0f), Palette::accent, 3));

    // White in capitals is left as it stands, so a fragment can keep a part white whatever colour
    // the icon is drawn in.
    const juce::String upper = "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\"#FFFFFF\" stroke=\"none\"/>";
    const auto white = renderWith (24, 24, [&] (juce::Graphics& g) { drawLineIcon (g, upper, { 0, 0, 24, 24 }, Palette::accent); });
    EXPECT_EQ (white.getPixelAt (12, 12).getARGB(), 0xFFFFFFFF);
}

TEST (LineIcons, MagnifierCursorIsBuiltOnce)
{
    const auto first = magnifierCursor();
    const auto second = magnifierCursor();
    // Cursors made from an image compare equal only when they share one handle, so two separately
    // built ones would differ here even with the same picture.
    EXPECT_TRUE (first == second);
    // Without this, returning the standard cursor each time would also pass the comparison above.
    EXPECT_TRUE (first != juce::MouseCursor());
}
} // namespace
