/*
 * Checks the clip tile in two stages: first the pure geometry and hit testing, then the pixels
 * that painting leaves. The geometry tests compare fixed rectangles and fractions worked out by
 * hand, and the painting tests read single pixels at points derived from that same layout.
 * `renderWith` draws into a picture that stays transparent where nothing was painted, which lets
 * the last test prove that a glyph was left out. That test covers the smaller pieces a row is
 * built from: play glyph, round button and busy ring.
 */
#include "UI/Theme/Palette.h"
#include "UI/Pictures/ClipPreview.h"
#include "UI/Pictures/ClipRowPainter.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

TEST (ClipPreview, LayoutAndHitPreferGripThenButtonThenPicture)
{
    // 200 x 100 tile, pictures at most 80 high.
    const juce::Rectangle<int> tile (10, 20, 200, 100);
    const auto parts = ClipPreview::layout (tile, 80);
    // A 1 px border on each side leaves 198 x 98 from (11, 21). The grip takes the first 22 px at
    // full height, whatever the limit on the picture's height.
    EXPECT_EQ (parts.grip, juce::Rectangle<int> (11, 21, 22, 98));
    // The picture starts where the grip ends, at 11 + 22 = 33, and gets the remaining 198 - 22 =
    // 176 px. Its height is cut from 98 to the limit of 80.
    EXPECT_EQ (parts.picture, juce::Rectangle<int> (33, 21, 176, 80));
    // The 24 px button keeps 6 px from the picture's right and bottom edges: 209 - 6 - 24 = 179
    // and 101 - 6 - 24 = 71.
    EXPECT_EQ (parts.playButton, juce::Rectangle<int> (179, 71, 24, 24));

    using Part = ClipPreview::HitPart;
    const struct { juce::Point<int> at; bool button; Part part; } cases[] = {
        { { 20, 60 }, true, Part::grip },
        { { 190, 80 }, true, Part::playButton },
        { { 190, 80 }, false, Part::picture },      // without a button the picture answers
        { { 204, 80 }, true, Part::picture },       // 6 px right of the button belong to the picture
        { { 100, 110 }, true, Part::none },         // below the picture, beside the grip
        { { 5, 60 }, true, Part::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ClipPreview::hit (tile, 80, c.at, c.button, 1.0).part, c.part) << c.at.toString();

    // A grip wider than the tile: the grip covers everything and wins over the button.
    const juce::Rectangle<int> tiny (0, 0, 20, 40);
    EXPECT_EQ (ClipPreview::hit (tiny, 40, { 10, 20 }, true, 1.0).part, Part::grip);

    // Picture positions are fractions of the whole file: the picture's right edge at half
    // shown is 0.5.
    const auto right = ClipPreview::hit (tile, 80, { 208, 30 }, false, 0.5);
    // The picture covers x 33 to 208, so 208 is its last column and must already reach the end.
    // Dividing by the width would give 175 / 176 x 0.5 = 0.497; the tolerance needs 175 / 175 x
    // 0.5.
    EXPECT_EQ (right.part, Part::picture);
    EXPECT_NEAR (right.position, 0.5, 1e-12);
}

TEST (ClipPreview, ShownFractionComesFromTheSoundFocus)
{
    std::vector<WavePoint> points (1000);
    for (size_t i = 0; i < 100; ++i)
        points[i] = { -0.5f, 0.5f, 0.3f, 0.4f, 0.3f };
    // The last audible point has index 99, so 100 points and a margin of 5 are kept: 105 / 1000.
    EXPECT_NEAR (ClipPreview::shownOf (true, &points), 0.105, 1e-12);
    // With the flag off, or with no points to measure, the whole file counts as shown.
    EXPECT_EQ (ClipPreview::shownOf (false, &points), 1.0);
    EXPECT_EQ (ClipPreview::shownOf (true, nullptr), 1.0);
}

TEST (ClipPreview, PaintsMessageOrPictureAndThePlayingState)
{
    // Here the grip covers x 1 to 22, the picture x 23 to 118 and the button x 89 to 112, y 29 to
    // 52. The probe at (103, 47) therefore lies on the button's disc when there is one, and on the
    // note otherwise.
    const juce::Rectangle<int> tile (0, 0, 120, 60);
    NotePictureView notes;
    notes.notes = { { 0.0, 0.0, 1.0, 1.0, std::nullopt } };

    ClipPreview::State midi;
    midi.notes = &notes;
    const auto resting = renderWith (120, 60, [&] (juce::Graphics& g) { ClipPreview::paint (g, tile, 60, midi); });
    EXPECT_EQ (resting.getPixelAt (5, 30), Palette::surface) << "grip column";
    EXPECT_EQ (resting.getPixelAt (22, 30), Palette::outline) << "separator at the grip's last column";
    EXPECT_EQ (resting.getPixelAt (60, 30), Palette::accent) << "the note fills the picture";
    EXPECT_EQ (resting.getPixelAt (60, 2), Palette::inset) << "picture background above the note area";
    EXPECT_EQ (resting.getPixelAt (103, 47), Palette::accent) << "no play button at rest";

    auto playing = midi;
    playing.playing = true;
    // Half of the picture ends at x 23 + 48 = 71, between the probes at 30 and 90.
    playing.playhead = 0.5;
    const auto played = renderWith (120, 60, [&] (juce::Graphics& g) { ClipPreview::paint (g, tile, 60, playing); });
    EXPECT_NE (played.getPixelAt (30, 30), Palette::accent) << "the played part is shaded";
    EXPECT_EQ (played.getPixelAt (90, 30), Palette::accent) << "the rest is not";
    EXPECT_TRUE (near (played.getPixelAt (103, 47), Palette::accentBright)) << "the active play button";

    auto message = midi;
    // The notes stay set, so this also proves that a message wins over a picture that could be
    // drawn.
    message.message = "Too many notes";
    const auto said = renderWith (120, 60, [&] (juce::Graphics& g) { ClipPreview::paint (g, tile, 60, message); });
    EXPECT_FALSE (contains (said, Palette::accent)) << "the message replaces the picture";
    EXPECT_TRUE (contains (said, Palette::textMuted, 40));
}

TEST (ClipRowPainter, PlayGlyphButtonAndBusyRing)
{
    // Glyph in a 20 x 20 area with inset 2: a 16 px square from (2, 2).
    const auto stop = renderWith (20, 20, [] (juce::Graphics& g) { ClipRowPainter::paintPlayGlyph (g, { 0, 0, 20, 20 }, true, true, 2, std::nullopt); });
    // The square covers x 2 to 17; the two bars lie along its sides, hence probes near both edges
    // and one in the middle.
    EXPECT_EQ (stop.getPixelAt (3, 10), Palette::accent);
    EXPECT_EQ (stop.getPixelAt (16, 10), Palette::accent);
    EXPECT_TRUE (stop.getPixelAt (10, 10).isTransparent()) << "a gap between the bars";
    const auto play = renderWith (20, 20, [] (juce::Graphics& g) { ClipRowPainter::paintPlayGlyph (g, { 0, 0, 20, 20 }, true, false, 2, std::nullopt); });
    EXPECT_TRUE (near (play.getPixelAt (4, 10), Palette::textMuted, 20));
    // The triangle points right, so the square's upper right corner stays empty.
    EXPECT_TRUE (play.getPixelAt (16, 3).isTransparent());
    // A false first flag suppresses the glyph even when the second one asks for the bars.
    EXPECT_TRUE (isBlank (renderWith (20, 20, [] (juce::Graphics& g) { ClipRowPainter::paintPlayGlyph (g, { 0, 0, 20, 20 }, false, true, 2, std::nullopt); })));
    // An inset of 10 on both sides leaves 20 - 2 x 10 = 0 px to draw in.
    EXPECT_TRUE (isBlank (renderWith (20, 20, [] (juce::Graphics& g) { ClipRowPainter::paintPlayGlyph (g, { 0, 0, 20, 20 }, true, true, 10, std::nullopt); })));

    // Active takes the accent colours; hovering changes the disc but not the mark.
    const struct { bool active, hovered; juce::Colour disc, mark; } buttons[] = {
        { true, false, Palette::accentBright, Palette::onAccent },
        { false, true, Palette::outlineStrong, Palette::text },
        { false, false, Palette::surface, Palette::text },
    };
    for (const auto& b : buttons)
    {
        // At 48 px the drawing is scaled by 2: bar at x 16..22, triangle from x 18.
        const auto image = renderWith (48, 48, [&] (juce::Graphics& g) { ClipRowPainter::paintPlayButton (g, { 0, 0, 48, 48 }, b.active, b.hovered); });
        EXPECT_TRUE (near (image.getPixelAt (24, 6), b.disc)) << b.active << b.hovered;
        // x 20 lies inside both the bar and the triangle, so one probe serves the active and the
        // inactive mark.
        EXPECT_TRUE (near (image.getPixelAt (20, 24), b.mark)) << b.active << b.hovered;
    }

    // Phase 0 starts the arc at twelve o'clock and runs clockwise to three o'clock.
    const auto ring = renderWith (40, 40, [] (juce::Graphics& g) { ClipRowPainter::paintBusyRing (g, { 20.0f, 20.0f }, 15.0f, 0.0); });
    // Both probes lie about 15.6 px from the centre, on the stroke, at 45 and 225 degrees
    // clockwise from twelve o'clock.
    EXPECT_TRUE (near (ring.getPixelAt (31, 9), Palette::accent, 40)) << "upper right";
    EXPECT_TRUE (near (ring.getPixelAt (9, 31), Palette::outline, 40)) << "lower left stays grey";
    const auto later = renderWith (40, 40, [] (juce::Graphics& g) { ClipRowPainter::paintBusyRing (g, { 20.0f, 20.0f }, 15.0f, 3.5); });
    EXPECT_TRUE (near (later.getPixelAt (9, 31), Palette::accent, 40)) << "half a turn on";
}
