/*
 * Checks how waveforms get from points to pixels and how positions travel between a clip, its file
 * and a cut window. The painting tests use tiny pictures in which a column can be matched to one
 * point by hand, and measure loudness as the number of painted rows. The mapping tests work with
 * fractions and use an empty optional for positions that lie nowhere. Slices connect clip
 * fractions with seconds in the file, so these conversions depend on a known file length.
 */
#include "UI/Pictures/ClipPicture.h"
#include "ViewModel/Pictures/WaveWindows.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
WavePoint level (float v, float low = 0.3f, float high = 0.3f)
{
    // The middle band takes what low and high leave, so the three shares add up to 1.
    return { -v, v, low, 1.0f - low - high, high };
}

/** Rows of the column x that are painted (not transparent). */
int paintedHeight (const juce::Image& image, int x)
{
    // A partly covered row counts in full, as its alpha is above zero.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        count += image.getPixelAt (x, y).isTransparent() ? 0 : 1;
    return count;
}
} // namespace

TEST (ClipPicture, PlainWaveformMapsColumnsToPointsAndNeverReadsPastTheLast)
{
    // Two points over 10 columns: columns 0-4 take the quiet point, 5-9 the loud one.
    const std::vector<WavePoint> points { level (0.1f), level (0.9f) };
    const auto wide = renderWith (10, 44, [&] (juce::Graphics& g)
    {
        ClipPicture::paintWaveform (g, { 0, 0, 10, 44 }, points, juce::Colours::white);
    });
    // Half-height 44 x 0.5 - 2 = 20: 0.1 spans 4 px, 0.9 spans 36 px.
    EXPECT_EQ (paintedHeight (wide, 0), 4);
    // Column x reads point floor (x * 2 / 10): 4 gives 0 and 5 gives 1, so these two columns pin
    // down the boundary.
    EXPECT_EQ (paintedHeight (wide, 4), 4);
    EXPECT_EQ (paintedHeight (wide, 5), 36);
    EXPECT_EQ (paintedHeight (wide, 9), 36) << "the last column reads the last point";

    // Narrower than its points: 4 columns over 8 points read points 0, 2, 4, 6.
    std::vector<WavePoint> eight;
    // The skipped odd points are twice as loud: reading one of them would show 40 rows instead of
    // 20.
    for (int i = 0; i < 8; ++i)
        eight.push_back (level (i % 2 == 0 ? 0.5f : 1.0f));
    const auto narrow = renderWith (4, 44, [&] (juce::Graphics& g)
    {
        ClipPicture::paintWaveform (g, { 0, 0, 4, 44 }, eight, juce::Colours::white);
    });
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ (paintedHeight (narrow, x), 20) << x;

    // Silence still shows a 1-px line; values beyond 1 are clamped.
    const auto flat = renderWith (3, 44, [&] (juce::Graphics& g)
    {
        ClipPicture::paintWaveform (g, { 0, 0, 3, 44 }, { level (0.0f), level (5.0f) }, juce::Colours::white);
    });
    // Three columns over two points: column 0 reads the silent point, and column 2 reads floor (2
    // * 2 / 3) = 1, the one clamped from 5 to 1.
    EXPECT_EQ (paintedHeight (flat, 0), 1);
    EXPECT_EQ (paintedHeight (flat, 2), 40);

    // No width means no column to fill and no points means nothing to read; both have to end in a
    // blank picture.
    for (const auto& [area, pts] : { std::pair { juce::Rectangle<int> (0, 0, 0, 44), points },
                                     std::pair { juce::Rectangle<int> (0, 0, 10, 44), std::vector<WavePoint>() } })
        EXPECT_TRUE (isBlank (renderWith (10, 44, [&] (juce::Graphics& g) { ClipPicture::paintWaveform (g, area, pts, juce::Colours::white); })));
}

TEST (ClipPicture, BrightnessWaveformColoursFollowTheBandShares)
{
    const juce::Colour dark (0xFF000000), bright (0xFFFFFFFF);
    const auto colourFor = [&] (WavePoint p)
    {
        // One column and one point make the colour depend on that point alone. Row 10 is on the
        // centre line, which is painted even for silence.
        const auto image = renderWith (1, 20, [&] (juce::Graphics& g)
        {
            ClipPicture::paintWaveform (g, { 0, 0, 1, 20 }, { p }, dark, bright);
        });
        return image.getPixelAt (0, 10);
    };
    // Equal low and high shares, and silence: brightness 0.5, so halfway (t = 0.5).
    EXPECT_TRUE (near (colourFor (level (0.5f, 0.4f, 0.4f)), juce::Colour (0xFF808080)));
    // With all shares at zero there is no balance to measure, so the neutral middle is expected.
    EXPECT_TRUE (near (colourFor ({ -0.5f, 0.5f, 0.0f, 0.0f, 0.0f }), juce::Colour (0xFF808080)));
    // All high: brightness clamps to 1, t = 0.9; all low: clamps to 0, t = 0.1.
    EXPECT_TRUE (near (colourFor (level (0.5f, 0.0f, 1.0f)), juce::Colour (0xFFE6E6E6)));
    // t stays between 0.1 and 0.9, so neither end colour is reached: 0.9 x 255 is about 230 (E6)
    // and 0.1 x 255 about 26 (1A).
    EXPECT_TRUE (near (colourFor (level (0.5f, 1.0f, 0.0f)), juce::Colour (0xFF1A1A1A)));
}

TEST (ClipPicture, LoudnessFollowsThePeakAndTheSlices)
{
    WavePicture picture;
    picture.points = { level (0.25f), level (0.5f) };
    // The gain comes from this stored peak, which has to match the loudest point for the picture
    // to fill its height.
    picture.peak = 0.5f;
    picture.seconds = 2.0;

    // Whole picture, gain 1 / 0.5: the loud half reaches the full half-height (20 px).
    const auto whole = renderWith (10, 44, [&] (juce::Graphics& g)
    {
        ClipPicture::paintLoudness (g, { 0, 0, 10, 44 }, picture, nullptr, juce::Colours::white);
    });
    EXPECT_EQ (paintedHeight (whole, 9), 40);
    EXPECT_EQ (paintedHeight (whole, 0), 20) << "0.25 x 2 x 20 each side";

    // One slice plays the file's second second over the clip's left half: the right half stays
    // empty and the left half shows the loud point.
    const std::vector<WaveSlice> slices { { 0.0, 0.5, 1.0, 2.0 } };
    const auto sliced = renderWith (10, 44, [&] (juce::Graphics& g)
    {
        ClipPicture::paintLoudness (g, { 0, 0, 10, 44 }, picture, &slices, juce::Colours::white);
    });
    EXPECT_EQ (paintedHeight (sliced, 0), 40);
    EXPECT_EQ (paintedHeight (sliced, 4), 40);
    // Column 5 begins where the slice ends, so nothing plays there.
    EXPECT_EQ (paintedHeight (sliced, 5), 0);

    auto unknownLength = picture;
    // Slices are in seconds, so without the file's length they can't be turned into places among
    // the points.
    unknownLength.seconds = 0.0;
    EXPECT_TRUE (isBlank (renderWith (10, 44, [&] (juce::Graphics& g)
    {
        ClipPicture::paintLoudness (g, { 0, 0, 10, 44 }, unknownLength, &slices, juce::Colours::white);
    })));
}

TEST (ClipPicture, SlicesMapBetweenClipAndFile)
{
    WavePicture picture;
    picture.seconds = 4.0;
    // The clip's first half plays seconds 2 to 3, its second half seconds 0 to 2.
    const std::vector<WaveSlice> slices { { 0.0, 0.5, 2.0, 3.0 }, { 0.5, 1.0, 0.0, 2.0 } };

    // Clip 0.25 is halfway through the first slice: second 2.5 of 4, or 0.625. Clip 0.75 is
    // halfway through the other: second 1 of 4, or 0.25. The end of a slice still belongs to it,
    // which is why 0.5 and 1.0 have answers.
    const struct { double clip; std::optional<double> file; } forward[] = {
        { 0.0, 0.5 }, { 0.25, 0.625 }, { 0.5, 0.75 } /* first slice holding it */, { 0.75, 0.25 }, { 1.0, 0.5 }, { 1.5, std::nullopt },
    };
    for (const auto& c : forward)
    {
        const auto file = ClipPicture::sampleFractionAt (picture, slices, c.clip);
        // This stops the test unless both optionals agree, so checking `file` is enough before
        // both are dereferenced.
        ASSERT_EQ (file.has_value(), c.file.has_value()) << c.clip;
        if (file)
        {
            EXPECT_NEAR (*file, *c.file, 1e-12) << c.clip;
        }
    }

    // The way back: 0.625 x 4 = 2.5 s lies halfway through the first slice, at clip 0.25. 0.9 x 4
    // = 3.6 s is played by no slice.
    const struct { double file; std::optional<double> clip; } back[] = {
        { 0.625, 0.25 }, { 0.25, 0.75 }, { 0.9, std::nullopt },
    };
    for (const auto& c : back)
    {
        const auto clip = ClipPicture::clipFractionAt (picture, slices, c.file);
        ASSERT_EQ (clip.has_value(), c.clip.has_value()) << c.file;
        if (clip)
        {
            EXPECT_NEAR (*clip, *c.clip, 1e-12) << c.file;
        }
    }

    EXPECT_FALSE (ClipPicture::clipFractionAt (picture, {}, 0.5)) << "no slices";
    picture.seconds = 0.0;
    EXPECT_FALSE (ClipPicture::sampleFractionAt (picture, slices, 0.25)) << "unknown length";
    const std::vector<WaveSlice> empty { { 0.3, 0.3, 1.0, 1.0 } };
    // The length has to be restored first; left at zero, the next check would pass because of the
    // unknown length and prove nothing about the slice.
    picture.seconds = 4.0;
    EXPECT_FALSE (ClipPicture::sampleFractionAt (picture, empty, 0.3)) << "a slice without length holds nothing";
}

TEST (WaveWindows, CutsPointsAndConvertsPositions)
{
    std::vector<WavePoint> points;
    // The maxima rise from 0.0 to 0.9 in steps of 0.1, so the first maximum of a cut tells which
    // point it starts at.
    for (int i = 0; i < 10; ++i)
        points.push_back (level ((float) i / 10.0f));

    const struct { double start, end; size_t first, count; } cuts[] = {
        { 0.2, 0.5, 2, 3 },
        { 0.95, 1.0, 9, 1 },  // starts inside the last point: exactly that point
        { 1.0, 1.0, 9, 1 },   // starts at the very end: still the last point
        { 0.0, 0.01, 0, 1 },  // narrower than a point: one point
        { 0.0, 1.0, 0, 10 },
    };
    for (const auto& c : cuts)
    {
        const auto cut = WaveWindows::picture (points, WaveWindow { c.start, c.end });
        ASSERT_EQ (cut.size(), c.count) << c.start << ".." << c.end;
        EXPECT_FLOAT_EQ (cut.front().max, points[c.first].max) << c.start << ".." << c.end;
    }
    EXPECT_EQ (WaveWindows::picture (points, std::nullopt).size(), 10u);
    EXPECT_TRUE (WaveWindows::picture (std::vector<WavePoint>(), WaveWindow { 0.2, 0.5 }).empty());

    auto whole = std::make_shared<WavePicture>();
    whole->points = points;
    whole->peak = 0.9f;
    whole->seconds = 8.0;
    const SharedWavePicture shared = whole;
    // This compares pointers: without a window the picture is shared, not copied.
    EXPECT_EQ (WaveWindows::picture (shared, std::nullopt), shared) << "no window: the same picture";
    EXPECT_EQ (WaveWindows::picture (SharedWavePicture(), WaveWindow { 0.2, 0.5 }), nullptr);
    const auto last = WaveWindows::picture (shared, WaveWindow { 0.95, 1.0 });
    ASSERT_EQ (last->points.size(), 1u);
    EXPECT_FLOAT_EQ (last->peak, 0.9f);
    // The length follows the exact window, 0.05 x 8 = 0.4 s, although the one point kept stands
    // for 0.8 s.
    EXPECT_NEAR (last->seconds, 0.4, 1e-12) << "seconds scaled by the window's length";
    // Points 2, 3 and 4 remain, so the peak is 0.4 and not the 0.9 of the whole picture.
    EXPECT_FLOAT_EQ (WaveWindows::picture (shared, WaveWindow { 0.2, 0.5 })->peak, 0.4f) << "peak of the cut points";

    const WaveWindow window { 0.25, 0.75 };
    // Both edges of the window belong to it. In between, the position is (file - start) / length:
    // (0.5 - 0.25) / 0.5 = 0.5.
    const struct { double file; std::optional<double> inPicture; } positions[] = {
        { 0.25, 0.0 }, { 0.75, 1.0 }, { 0.5, 0.5 }, { 0.2499, std::nullopt }, { 0.7501, std::nullopt },
    };
    for (const auto& p : positions)
    {
        const auto at = WaveWindows::inPicture (p.file, window);
        ASSERT_EQ (at.has_value(), p.inPicture.has_value()) << p.file;
        if (at)
        {
            EXPECT_NEAR (*at, *p.inPicture, 1e-12) << p.file;
        }
    }
    // Without a window the position passes through unchanged, even beyond 1.
    EXPECT_EQ (WaveWindows::inPicture (1.5, std::nullopt), 1.5);
    EXPECT_NEAR (WaveWindows::inFile (0.5, window), 0.5, 1e-12);
    // The inverse of `inPicture`: 0.25 + 1.0 x 0.5 = 0.75.
    EXPECT_NEAR (WaveWindows::inFile (1.0, window), 0.75, 1e-12);
    EXPECT_EQ (WaveWindows::inFile (0.3, std::nullopt), 0.3);
}
