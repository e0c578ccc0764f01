/*
 * Checks how the audible part of a sound is cut out and scaled, then how grips, notes, grids and
 * waveform bars land on the pixel raster. The sound tests work on plain points; the others paint
 * into small transparent pictures and read pixels next to an expected edge, one inside and one
 * outside. Sizes are chosen so that the edges can be worked out by hand, which means that changing
 * a picture's size also moves its probes.
 */
#include "UI/Theme/Palette.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/ClipRowPainter.h"
#include "UI/Pictures/SoundFocus.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
std::vector<WavePoint> wave (size_t count, size_t loudUpTo, float loud = 0.5f, float quiet = 0.0f)
{
    std::vector<WavePoint> points (count);
    for (size_t i = 0; i < count; ++i)
    {
        // `loudUpTo` is an index and is included: 0 gives one loud point, 99 gives a hundred.
        const float v = i <= loudUpTo ? loud : quiet;
        points[i] = { -v, v, 0.2f, 0.5f, 0.3f };
    }
    return points;
}
} // namespace

TEST (SoundFocus, KeepsTheAudiblePartScaledToThePeak)
{
    // The kept count is the last audible index + 1 + 5, at least 32 and at most the input's size.
    // One loud column gives 1 + 5 = 6, raised to 32. The limit is relative: 1 % of the peak 0.5 is
    // 0.005, so 0.0051 makes the last point audible and 1000 + 5 is held at 1000.
    const struct { const char* what; std::vector<WavePoint> input; size_t kept; double shown; } cases[] = {
        { "small pictures stay whole", wave (10, 2), 10, 1.0 },
        { "audible to 99: 100 + 5", wave (1000, 99), 105, 0.105 },
        { "one loud column: the 32 floor", wave (1000, 0), 32, 0.032 },
        { "exactly 1 % counts as silent", wave (1000, 99, 0.5f, 0.005f), 105, 0.105 },
        { "just above 1 % is audible", wave (1000, 99, 0.5f, 0.0051f), 1000, 1.0 },
        { "empty", {}, 0, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto focus = SoundFocus::of (c.input);
        EXPECT_EQ (focus.points.size(), c.kept) << c.what;
        EXPECT_NEAR (focus.shown, c.shown, 1e-12) << c.what;
        // The empty case has no first point to read. In the others point 0 is loud, so after
        // scaling it has to be exactly 1.
        if (! focus.points.empty())
        {
            EXPECT_FLOAT_EQ (focus.points[0].max, 1.0f) << c.what << ": scaled to the peak";
            EXPECT_FLOAT_EQ (focus.points[0].mid, 0.5f) << c.what << ": bands untouched";
        }
    }

    // 40 points exceed the floor of 32, so cutting a silent picture would show in its size.
    const auto silent = SoundFocus::of (std::vector<WavePoint> (40));
    EXPECT_EQ (silent.points.size(), 40u);
    EXPECT_EQ (silent.shown, 1.0);
    EXPECT_EQ (silent.points[0].max, 0.0f) << "silence is not divided";
}

TEST (ClipRowPainter, DragGripDotsScaleAroundTheCentre)
{
    const auto image = renderWith (40, 40, [] (juce::Graphics& g)
    {
        ClipRowPainter::paintDragGrip (g, { 0, 0, 40, 40 }, false, juce::Colours::white, 2.0f);
    });
    // Dots 8 px across at (20 -/+ 6, 20 - 12 / 20 / 20 + 12).
    for (const int x : { 14, 26 })
        for (const int y : { 8, 20, 32 })
            EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::white) << x << "," << y;
    // x 20 lies between the two columns. The dots at y 8 and 20 have a radius of 4 and end at 12
    // and 16, so y 14 lies between two rows.
    EXPECT_TRUE (image.getPixelAt (20, 20).isTransparent());
    EXPECT_TRUE (image.getPixelAt (14, 14).isTransparent());

    // Without a colour of its own the grip picks one from the hover flag. At scale 1 the offsets
    // are half as large, which puts the middle left dot at (10 - 3, 15).
    const auto idle = renderWith (20, 30, [] (juce::Graphics& g) { ClipRowPainter::paintDragGrip (g, { 0, 0, 20, 30 }, false, std::nullopt, 1.0f); });
    const auto hot = renderWith (20, 30, [] (juce::Graphics& g) { ClipRowPainter::paintDragGrip (g, { 0, 0, 20, 30 }, true, std::nullopt, 1.0f); });
    EXPECT_TRUE (near (idle.getPixelAt (7, 15), Palette::textMuted, 30));
    EXPECT_TRUE (near (hot.getPixelAt (7, 15), Palette::accent, 30));
}

TEST (ClipPicture, NoteBoxesAreAtLeastTwoPixelsAndStayInside)
{
    NotePictureView picture;
    // 0.001 of 100 px is 0.1 px, raised to the minimum of 2. The second note would end at 1.19,
    // beyond both edges.
    picture.notes = { { 0.0, 0.0, 0.001, 0.001, std::nullopt }, { 0.99, 0.99, 0.2, 0.2, std::nullopt } };
    const auto image = renderWith (100, 48, [&] (juce::Graphics& g)
    {
        ClipPicture::paintNotes (g, { 0, 0, 100, 48 }, picture.notes, juce::Colours::white, nullptr, 0.0);
    });
    // The tiny note: 2 x 2 at the note area's top left (4 px in from the top).
    EXPECT_EQ (image.getPixelAt (0, 4), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (1, 5), juce::Colours::white);
    EXPECT_TRUE (image.getPixelAt (2, 4).isTransparent());
    // The note past the edges is moved back inside the note area, not cut.
    EXPECT_EQ (image.getPixelAt (99, 43), juce::Colours::white);
    // The note area keeps 4 px free at the top and bottom: 48 px leave rows 4 to 43.
    EXPECT_TRUE (image.getPixelAt (99, 44).isTransparent());
    int width = 0;
    // Row 43 holds the moved note alone, as the tiny one ends at row 5. With 119 - 99 - 1 = 19 px,
    // it covers x 81 to 99.
    for (int x = 0; x < 100; ++x)
        width += image.getPixelAt (x, 43) == juce::Colours::white ? 1 : 0;
    EXPECT_EQ (width, 19) << "floor (1.19 x 100) - 99 - 1";

    // Without a first value, or with a negative second one, a note keeps its size.
    EXPECT_EQ (ClipPicture::noteGrow (std::nullopt, 0.05), 0);
    EXPECT_EQ (ClipPicture::noteGrow (1.0f, -1.0), 0);
    EXPECT_GT (ClipPicture::noteGrow (1.0f, 0.05), 0);
    EXPECT_EQ (ClipPicture::noteGrow (1.0f, 0.2), 0) << "the bounce's downswing never shrinks a note";
}

TEST (ClipPicture, GridDrawsBarsAtLeastSixPixelsApart)
{
    NotePictureView picture;
    picture.pitchRows = 12;
    picture.barFraction = 0.01;  // 2 px at 200 wide: every 4th bar drawn, 8 px apart
    picture.beatFraction = 0.0025;
    const auto image = renderWith (200, 60, [&] (juce::Graphics& g) { ClipPicture::paintNoteGrid (g, { 0, 0, 200, 60 }, picture); });
    const juce::Colour barLine (0xFF3A3A3A);
    EXPECT_EQ (image.getPixelAt (8, 30), barLine);
    EXPECT_EQ (image.getPixelAt (16, 30), barLine);
    // Bars 1 and 2 would be at x 2 and 4, between the lines that are drawn, at 0.01 x 200 = 2 px
    // per bar.
    EXPECT_NE (image.getPixelAt (2, 30), barLine);
    EXPECT_NE (image.getPixelAt (4, 30), barLine);
    EXPECT_EQ (image.getPixelAt (1, 4), juce::Colour (0xFF242424)) << "the first pitch row line";
    EXPECT_TRUE (image.getPixelAt (1, 2).isTransparent()) << "4 px above the note area";
}

TEST (ClipPicture, WaveformBarsEveryThreePixelsAndPlayedToThePlayhead)
{
    // The loud part reaches the last index, 59, so the bars are equally high and differ just in
    // their colour.
    const auto points = wave (60, 59);
    const auto image = renderWith (60, 40, [&] (juce::Graphics& g)
    {
        ClipPicture::paintWaveformBars (g, { 0, 0, 60, 40 }, points, juce::Colour (0xFF78440E), juce::Colour (0xFFB86A20),
                                        nullptr, 0.5, 0.0, 1.0, 1.0f);
    });
    // The played part has a colour that is neither of the two passed in.
    const juce::Colour played (0xFFD17D2C);
    EXPECT_EQ (image.getPixelAt (0, 20), played);
    EXPECT_EQ (image.getPixelAt (1, 20), played);
    EXPECT_TRUE (image.getPixelAt (2, 20).isTransparent()) << "2-px bars, 3 px apart";
    EXPECT_EQ (image.getPixelAt (27, 20), played) << "bar 9 at 28 / 60 is left of the playhead";
    // Bar 11 starts at x 33 and has its middle at 34 / 60 = 0.57, right of the playhead at 0.5.
    EXPECT_NE (image.getPixelAt (33, 20), played);
    EXPECT_FALSE (image.getPixelAt (33, 20).isTransparent());
    // Half-height 0.82 x 0.5 x 18 = 7.4 around the centre line at 20.
    EXPECT_FALSE (image.getPixelAt (0, 14).isTransparent());
    // The bar spans about y 12.6 to 27.4, so row 14 is inside and row 11 outside.
    EXPECT_TRUE (image.getPixelAt (0, 11).isTransparent());

    // A width of 1 px has no room for a 2 px bar, so none is drawn, not even a narrower one.
    const auto tooNarrow = renderWith (1, 40, [&] (juce::Graphics& g)
    {
        ClipPicture::paintWaveformBars (g, { 0, 0, 1, 40 }, points, juce::Colours::white, juce::Colours::white, nullptr, {}, 0.0, 1.0, 1.0f);
    });
    EXPECT_TRUE (isBlank (tooNarrow));
}
