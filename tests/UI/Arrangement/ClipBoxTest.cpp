/*
 * Checks the layout and painting of ClipBox and the timing of ClipFlash. Layout is compared as
 * exact rectangles, while painting goes through paintBox into an image whose pixels are then read
 * one by one or counted within a tolerance, since antialiased text and dashes give no exact
 * pattern. The painting tests start from the plain state of stateOf and switch on the marks they
 * look for. The flash test sets the elapsed time by hand for the curve and then lets the message
 * loop bring the real end.
 */
#include "UI/ArrangementFixture.h"
#include "Support/MessagePump.h"
#include "UI/Arrangement/ClipBox.h"
#include "UI/Arrangement/ClipFlash.h"
#include "UI/Theme/Palette.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Rect = juce::Rectangle<int>;

TEST (ClipBox, AreasOfLowAndTitledBoxes)
{
    struct Case
    {
        Rect box;
        bool canPlay, canDrag;
        Rect title, picture, play, drag;
    };
    // The grip sits at the right edge: in the 46 px box it starts at 10 + 46 - 20 = 36 and still
    // clears the play area that ends at 30. The narrow rows pin the limits: 19 px is one too few
    // for the low play area, 13 px one too few for the title's button. Height decides the form, as
    // 18 px has no title strip and 22 px has one with 8 px of picture left.
    const Case cases[] = {
        // A low box keeps a 20 px play area over its height; at 30 px no room for the grip.
        { { 10, 5, 30, 18 }, true, true, {}, { 10, 5, 30, 18 }, { 10, 5, 20, 18 }, {} },
        { { 10, 5, 46, 18 }, true, true, {}, { 10, 5, 46, 18 }, { 10, 5, 20, 18 }, { 36, 5, 20, 18 } },
        { { 10, 5, 30, 18 }, false, true, {}, { 10, 5, 30, 18 }, {}, { 20, 5, 20, 18 } },
        { { 10, 5, 19, 18 }, true, false, {}, { 10, 5, 19, 18 }, {}, {} },
        // A titled box: a 14 px title strip, the play button in its corner, the grip below it.
        { { 0, 0, 100, 38 }, true, true, { 0, 0, 100, 14 }, { 0, 14, 100, 24 }, { 0, 0, 14, 14 }, { 80, 14, 20, 24 } },
        { { 0, 0, 13, 38 }, true, true, { 0, 0, 13, 14 }, { 0, 14, 13, 24 }, {}, {} },
        { { 0, 0, 14, 22 }, true, true, { 0, 0, 14, 14 }, { 0, 14, 14, 8 }, { 0, 0, 14, 14 }, {} },
        { { 0, 0, 100, 38 }, false, false, { 0, 0, 100, 14 }, { 0, 14, 100, 24 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        // The four expectations run for each row, so the box and its flags are added to a failure
        // message to tell which row broke.
        SCOPED_TRACE (c.box.toString() + (c.canPlay ? " play" : "") + (c.canDrag ? " drag" : ""));
        EXPECT_EQ (ClipBox::titleArea (c.box), c.title);
        EXPECT_EQ (ClipBox::pictureArea (c.box), c.picture);
        EXPECT_EQ (ClipBox::playArea (c.box, c.canPlay), c.play);
        EXPECT_EQ (ClipBox::dragArea (c.box, c.canPlay, c.canDrag), c.drag);
    }
}

namespace
{
juce::Image paintBox (Rect box, const ClipBox::State& state, const NotePictureView& notes = {},
                      const WavePicture* wave = nullptr)
{
    // The image is measured from the origin, not from the box, so tests read pixels in the same
    // coordinates they gave the box, with 4 px to spare at the right and bottom.
    return renderWith (box.getRight() + 4, box.getBottom() + 4,
                       [&] (juce::Graphics& g) { ClipBox::paint (g, box, state, notes, wave, nullptr); });
}

ClipBox::State stateOf (juce::Colour colour)
{
    // What is not set here keeps its default, so a test turns on just the marks it wants to see.
    // The title has to be non-empty, because the text tests count its ink.
    ClipBox::State state;
    state.colour = colour;
    state.title = "Bassline";
    return state;
}
} // namespace

TEST (ClipBox, TitleTextIsDarkOnBrightStrips)
{
    const Rect box (0, 0, 120, 38);
    // Brightness is the largest channel: 161 / 255 = 0.631, 158 / 255 = 0.620.
    const juce::Colour bright (0xFFA1A1A1), dim (0xFF9E9E9E);
    // These two stop the test if the colours no longer lie on both sides of 0.62, since the ink
    // counts below would then say nothing about the switch.
    ASSERT_GT (bright.getBrightness(), 0.62f);
    ASSERT_LE (dim.getBrightness(), 0.62f);

    // Small antialiased text: count pixels clearly darker or lighter than the strip.
    const auto inkPixels = [] (const juce::Image& image, Rect area, bool dark)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const float b = image.getPixelAt (x, y).getBrightness();
                // The strip itself has a brightness of about 0.62 to 0.63, so it falls between
                // 0.35 and 0.8 and enters neither count, and neither do half-blended glyph edges.
                count += (dark ? b < 0.35f : b > 0.8f) ? 1 : 0;
            }
        return count;
    };
    const auto onBright = paintBox (box, stateOf (bright)), onDim = paintBox (box, stateOf (dim));
    // Inset by 3 px at the sides and 1 px at top and bottom of the 14 px strip, which keeps the
    // box's edge out of the counts.
    const Rect title (3, 1, 114, 12);
    EXPECT_GT (inkPixels (onBright, title, true), 5);
    EXPECT_EQ (inkPixels (onBright, title, false), 0);
    EXPECT_GT (inkPixels (onDim, title, false), 5);
    EXPECT_EQ (inkPixels (onDim, title, true), 0);

    auto narrow = stateOf (dim);
    EXPECT_GT (inkPixels (paintBox ({ 0, 0, 40, 38 }, narrow), { 1, 1, 38, 12 }, false), 0);
    // With the play button shown, 39 - 14 = 25 px remain for the title. The area searched starts
    // at x 15, past the button, so the light of its glyph cannot be taken for text.
    narrow.hovered = narrow.canPlay = true;
    EXPECT_EQ (inkPixels (paintBox ({ 0, 0, 39, 38 }, narrow), { 15, 1, 23, 12 }, false), 0)
        << "beside the play button 25 px are too few for a title";
}

TEST (ClipBox, MarksOfSelectionMissingFlashAndHover)
{
    // The box covers x 2 to 101 and y 2 to 39: the title strip is rows 2 to 15, the picture starts
    // at row 16, and row 39 is the bottom border. The sample points below rest on these numbers.
    const Rect box (2, 2, 100, 38);
    const juce::Colour clipColour (0xFF3366AA);

    const auto plain = paintBox (box, stateOf (clipColour));
    // Mixed per channel from the ground 22: red 22 + 0.55 * (51 - 22) is about 38, green 66 and
    // blue 103.
    EXPECT_TRUE (near (plain.getPixelAt (50, 39), juce::Colour (0xFF161616).interpolatedWith (clipColour, 0.55f), 3))
        << "the border in the clip's colour at 0.55";
    EXPECT_TRUE (near (plain.getPixelAt (50, 30), juce::Colour (0xFF161616), 2)) << "the picture's ground";

    auto selected = stateOf (clipColour);
    selected.selected = true;
    const auto chosen = paintBox (box, selected);
    EXPECT_TRUE (near (chosen.getPixelAt (50, 2), Palette::accent)) << "2 px frame";
    EXPECT_TRUE (near (chosen.getPixelAt (50, 3), Palette::accent));
    EXPECT_TRUE (near (chosen.getPixelAt (50, 39), Palette::accent));
    EXPECT_TRUE (near (chosen.getPixelAt (50, 10), Palette::accent)) << "the title strip turns orange";

    auto missing = stateOf (juce::Colour (0xFF7A8494));
    missing.missing = true;
    const auto gone = paintBox (box, missing);
    EXPECT_GT (countNear (gone, { 5, 16, 94, 22 }, Palette::warning, 40), 5) << "the word missing";
    // The bottom row is 100 px wide, so a solid line would count close to 100 and a missing one
    // close to 0.
    const int dashes = countNear (gone, { 2, 39, 100, 1 }, Palette::outlineStrong, 40);
    EXPECT_GT (dashes, 30);
    EXPECT_LT (dashes, 70) << "dashed, not solid";

    auto flashing = stateOf (clipColour);
    flashing.flash = 2.0f;  // clamped to 1
    const auto flashed = paintBox (box, flashing);
    // Row 17 is the second row of the picture, so the outline runs inside the picture below the
    // title strip.
    EXPECT_TRUE (near (flashed.getPixelAt (50, 17), Palette::accentBright, 2)) << "the 2 px flash outline";
    EXPECT_TRUE (near (flashed.getPixelAt (50, 30), juce::Colour (0xFF161616).interpolatedWith (Palette::accent, 0.35f), 4));

    auto hovered = stateOf (clipColour);
    hovered.hovered = hovered.canPlay = hovered.canDrag = true;
    const auto shown = paintBox (box, hovered);
    // Both areas are the titled layout moved by the box's origin: the button at 2, 2 and the grip
    // at 2 + 80 = 82, 2 + 14 = 16.
    EXPECT_GT (countNear (shown, { 2, 2, 14, 14 }, Palette::accent, 30), 3) << "the play glyph";
    EXPECT_GT (countNear (shown, { 82, 16, 20, 24 }, Palette::accent, 30), 3) << "the grip's dots";
    hovered.mouse = juce::Point<int> (8, 8);
    const auto hot = paintBox (box, hovered);
    EXPECT_TRUE (near (hot.getPixelAt (4, 4), Palette::accent)) << "the hot play button is filled";

    auto playing = stateOf (clipColour);
    playing.playhead = 0.5;
    const auto played = paintBox (box, playing);
    // The search spans the full width, so the line's exact x is not pinned. It stops at row 38 to
    // leave out the border.
    EXPECT_GT (countNear (played, { 2, 16, 100, 23 }, Palette::accent), 10) << "the playhead line";
}

TEST (ClipFlash, PulsesThreeTimesOverTwoSecondsAndAHalf)
{
    ClipFlash flash;
    // Starting with no clips leaves the flash idle.
    flash.start ({});
    EXPECT_FALSE (flash.isRunning());
    EXPECT_EQ (flash.strength (5), 0.0f);

    // The repeated 5 is kept once.
    flash.start ({ 5, 7, 5 });
    EXPECT_EQ (flash.flashingClips(), (std::vector<long long> { 5, 7 }));
    EXPECT_TRUE (flash.isRunning());
    // One pulse lasts 800 ms and peaks in its middle, so three end at 2400 ms. All started clips
    // share the curve, and clip 6, which was not started, stays at 0.
    for (const auto& [ms, strength] : { std::pair { 0.0, 0.0 }, { 400.0, 1.0 }, { 800.0, 0.0 }, { 1200.0, 1.0 },
                                        { 1600.0, 0.0 }, { 2000.0, 1.0 }, { 2400.0, 0.0 } })
    {
        flash.setElapsedForTest (ms);
        EXPECT_NEAR (flash.strength (5), strength, 0.01) << ms;
        EXPECT_NEAR (flash.strength (7), strength, 0.01) << ms;
        EXPECT_EQ (flash.strength (6), 0.0f);
    }

    int ticks = 0;
    flash.onTick = [&] { ++ticks; };
    // Jumps close to the end so that the loop below waits a fraction of a second for the flash to
    // stop by itself.
    flash.setElapsedForTest (2300.0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! flash.isRunning(); }, 2000));
    EXPECT_GT (ticks, 0);
    EXPECT_TRUE (flash.flashingClips().empty()) << "the tick at the end ends it";

    flash.start ({ 9 });
    // The counter still holds the ticks of the first flash, so the single tick of finishForTest is
    // measured as a difference.
    const int before = ticks;
    flash.finishForTest();
    EXPECT_FALSE (flash.isRunning());
    EXPECT_EQ (ticks, before + 1);
    EXPECT_EQ (flash.strength (9), 0.0f);

    flash.start ({ 9 });
    flash.clear();
    EXPECT_FALSE (flash.isRunning());
    EXPECT_EQ (flash.strength (9), 0.0f);
}
