/*
 * Draws clip pictures for audio and for notes, and converts between pixels, clip fractions and
 * file fractions. Audio can be drawn as plain columns, as a loudness shape that follows slices of
 * a file, or as separate bars that react to playback. Notes are painted in layers: grid, boxes,
 * then playhead. The functions keep no state between calls; time comes in as now together with a
 * BarMotion, so an animation needs a repaint with a newer time for each step.
 */
#include "UI/Pictures/ClipPicture.h"

#include <cmath>

namespace ClipPicture
{
namespace
{
const juce::Colour accent (0xFFFF8C00);
const juce::Colour accentBright (0xFFFFA12E);
const juce::Colour played (0xFFD17D2C);
const juce::Colour nearWhite (0xFFE6E8EA);
const juce::Colour noteArea (0xFF161616);
const juce::Colour fineGrid (0xFF242424);
const juce::Colour barGrid (0xFF3A3A3A);

// The grid and the note boxes both use this inset, which keeps the boxes lined up with the rows.
constexpr int noteInset = 4;
// After 1.5 s the factor exp(-5 * age) is below 0.001, so ending the bounce there causes no
// visible jump.
constexpr double flashSeconds = 0.12, bounceSeconds = 1.5, fadeBackSeconds = 0.3;
constexpr int minimumGridSpacing = 6;

struct Centre
{
    int cy;
    float halfHeight;
};

// The centre line and the half-height that leaves 2 px at top and bottom.
Centre centreOf (juce::Rectangle<int> area)
{
    return { area.getY() + area.getHeight() / 2, (float) area.getHeight() * 0.5f - 2.0f };
}

// Maps a pixel column to a point: 1000 points over 200 px put column 50 at point 250. Points in
// between are skipped, and repeated when there are fewer points than columns. The count must not
// be 0, since count - 1 would wrap, and neither may the width.
int pointIndex (size_t count, int column, int width)
{
    const auto index = (size_t) ((double) count * column / width);
    return (int) juce::jmin (index, count - 1);
}

// Equal high and low give 0.5, and each doubling of their ratio adds 0.35. A high of 0.03 and a
// low of 0.01 give log2(0.04 / 0.02) = 1, so 0.85. The added 0.01 avoids dividing by zero in
// silence. The result may leave 0 to 1; brightnessColour limits it.
double rawBrightness (const WavePoint& p)
{
    return std::log2 ((p.high + 0.01) / (p.low + 0.01)) * 0.35 + 0.5;
}

// Averages up to five points around the index so that the colour does not flicker between columns.
// At the ends fewer take part: index 0 uses at most three.
double smoothedBrightness (const std::vector<WavePoint>& points, int index)
{
    double sum = 0.0;
    int count = 0;
    for (int i = juce::jmax (0, index - 2); i <= juce::jmin ((int) points.size() - 1, index + 2); ++i, ++count)
        sum += rawBrightness (points[(size_t) i]);
    return count > 0 ? sum / count : 0.5;
}

juce::Colour brightnessColour (juce::Colour colour, juce::Colour bright, double brightness)
{
    // The mix stays between 0.1 and 0.9, so neither colour appears pure.
    return colour.interpolatedWith (bright, (float) (0.1 + 0.8 * juce::jlimit (0.0, 1.0, brightness)));
}

// Runs from 0 at the stop to 1 after 0.3 s. Callers first check that stopTime is not negative,
// which marks a motion that has not stopped.
float fadeBack (const BarMotion& motion, double now)
{
    return (float) juce::jlimit (0.0, 1.0, (now - motion.stopTime) / fadeBackSeconds);
}

void verticalLine (juce::Graphics& g, juce::Rectangle<int> area, int top, int height, double fraction)
{
    // The limit puts a fraction of 1 on the last column instead of one pixel past it.
    const int x = area.getX() + juce::jlimit (0, area.getWidth() - 1, (int) std::floor (fraction * area.getWidth()));
    g.fillRect (x, top, 1, height);
}

// Gives the colour function the point index rather than the column, so colouring can look at
// neighbouring points.
template <typename ColourOf>
void paintColumns (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<WavePoint>& points, ColourOf&& colourOf)
{
    const int w = area.getWidth();
    if (area.isEmpty() || points.empty())
        return;
    const auto [cy, h2] = centreOf (area);
    for (int i = 0; i < w; ++i)
    {
        const int index = pointIndex (points.size(), i, w);
        const auto& p = points[(size_t) index];
        // Screen y grows downwards, so the maximum gives the top edge. Silence still draws 1 px.
        const float top = (float) cy - juce::jlimit (-1.0f, 1.0f, p.max) * h2;
        const float bottom = (float) cy - juce::jlimit (-1.0f, 1.0f, p.min) * h2;
        g.setColour (colourOf (index));
        g.fillRect (juce::Rectangle<float> ((float) (area.getX() + i), top, 1.0f, juce::jmax (bottom - top, 1.0f)));
    }
}

// Stretches the file part f0 to f1 over the clip part c0 to c1. For an area of 100 px at x 0, with
// c0 0.5, c1 1, f0 0, f1 0.5 and 1000 points, column 60 starts at point 100 and column 61 at 110.
void paintLoudnessRange (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<WavePoint>& points, float gain,
                         double c0, double c1, double f0, double f1)
{
    const int w = area.getWidth();
    const auto n = (std::int64_t) points.size();
    const auto [cy, h2] = centreOf (area);
    const int x0 = area.getX() + (int) std::floor (c0 * w);
    const int x1 = area.getX() + (int) std::ceil (c1 * w);
    const double span = juce::jmax (x1 - x0, 1);
    const auto clip = g.getClipBounds();
    const auto pointAt = [&] (int x)
    {
        return (std::int64_t) std::floor (((x - x0) / span * (f1 - f0) + f0) * (double) n);
    };

    // Only columns inside the clip region are visited, which saves work on a small repaint of a
    // wide clip.
    for (int x = juce::jmax (x0, clip.getX()); x < juce::jmin (x1, clip.getRight()); ++x)
    {
        const auto j0 = juce::jmax ((std::int64_t) 0, pointAt (x));
        // The end point is included and shared with the next column, so no short peak is lost
        // between two columns.
        const auto j1 = juce::jmin (n - 1, pointAt (x + 1));
        float level = 0.0f;
        for (auto j = j0; j <= j1; ++j)
            level = juce::jmax (level, std::abs (points[(size_t) j].min), std::abs (points[(size_t) j].max));
        level = juce::jlimit (0.0f, 1.0f, level * gain) * h2;
        g.fillRect (juce::Rectangle<float> ((float) x, (float) cy - level, 1.0f, juce::jmax (2.0f * level, 1.0f)));
    }
}

// Both ends count as inside. Requiring from < to skips empty slices and keeps the divisions in the
// two mapping functions away from zero.
bool holds (double from, double to, double p)
{
    return from <= p && p <= to && from < to;
}
} // namespace

int xAt (juce::Rectangle<int> area, double fraction)
{
    const int w = area.getWidth();
    if (w < 2)
        return area.getX();
    return area.getX() + juce::jlimit (0, w - 1, (int) std::floor (w * fraction));
}

// Divides by w - 1 so that the last pixel gives exactly 1. For a width of 11, offset 5 gives 0.5,
// and xAt turns that into floor(5.5) = 5, the same pixel.
double fractionAt (juce::Rectangle<int> area, int x)
{
    const int w = area.getWidth();
    if (w < 2)
        return 0.0;
    return juce::jlimit (0, w - 1, x - area.getX()) / (double) (w - 1);
}

void paintWaveform (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<WavePoint>& points, juce::Colour colour)
{
    paintColumns (g, area, points, [colour] (int) { return colour; });
}

void paintWaveform (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<WavePoint>& points,
                    juce::Colour colour, juce::Colour brightColour)
{
    paintColumns (g, area, points, [&] (int index)
    {
        return brightnessColour (colour, brightColour, smoothedBrightness (points, index));
    });
}

void paintLoudness (juce::Graphics& g, juce::Rectangle<int> area, const WavePicture& picture,
                    const std::vector<WaveSlice>* slices, juce::Colour colour)
{
    if (area.isEmpty() || picture.points.empty())
        return;
    const float gain = pictureGain (picture.peak);
    g.setColour (colour);
    // A null pointer means the whole file fills the area, whereas an empty list draws nothing.
    if (slices == nullptr)
    {
        paintLoudnessRange (g, area, picture.points, gain, 0.0, 1.0, 0.0, 1.0);
        return;
    }
    if (picture.seconds <= 0.0)
        return;
    for (const auto& s : *slices)
        paintLoudnessRange (g, area, picture.points, gain, s.clipFrom, s.clipTo,
                            s.fileFrom / picture.seconds, s.fileTo / picture.seconds);
}

// Uses the first slice that holds p. With a clip range of 0.5 to 1, a file range of 2 to 4 s and a
// file of 8 s, p = 0.75 gives 3 s and so 0.375. Gaps between slices give no value.
std::optional<double> sampleFractionAt (const WavePicture& picture, const std::vector<WaveSlice>& slices, double p)
{
    if (picture.seconds <= 0.0)
        return std::nullopt;
    for (const auto& s : slices)
        if (holds (s.clipFrom, s.clipTo, p))
            return ((p - s.clipFrom) * (s.fileTo - s.fileFrom) / (s.clipTo - s.clipFrom) + s.fileFrom) / picture.seconds;
    return std::nullopt;
}

// Goes the other way: 0.375 of 8 s is 3 s, which maps back to 0.75. If several slices use the same
// part of the file, the first one wins.
std::optional<double> clipFractionAt (const WavePicture& picture, const std::vector<WaveSlice>& slices, double fileFraction)
{
    const double s = fileFraction * picture.seconds;
    for (const auto& slice : slices)
        if (holds (slice.fileFrom, slice.fileTo, s))
            return (s - slice.fileFrom) * (slice.clipTo - slice.clipFrom) / (slice.fileTo - slice.fileFrom) + slice.clipFrom;
    return std::nullopt;
}

float pictureGain (float peak)
{
    // A peak of 0.5 gives a gain of 2. A peak of 0.02 would give 50 and is held at 16, so near
    // silence is not blown up to full height.
    return peak > 0.0f ? juce::jmin (16.0f, 1.0f / peak) : 1.0f;
}

void paintWaveformBars (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<WavePoint>& points,
                        juce::Colour colour, juce::Colour brightColour, const BarMotion* motion,
                        std::optional<double> playhead, double now, double shownFraction, float gain)
{
    const int w = area.getWidth();
    if (area.isEmpty() || points.empty() || w < 2)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);

    // Leaves 2 px above and below, but never drops under 1 px for very low areas.
    const int limit = juce::jmax (area.getHeight() / 2, 3) - 2;
    const float cy = (float) (area.getY() + area.getHeight() / 2);
    const auto amplitude = [&] (int index)
    {
        const auto& p = points[(size_t) index];
        // Gain is applied before limiting. A minimum of -0.2 and a maximum of 0.4 with gain 2 give
        // (0.8 + 0.4) / 2 = 0.6.
        const float lo = juce::jlimit (-1.0f, 1.0f, p.min * gain), hi = juce::jlimit (-1.0f, 1.0f, p.max * gain);
        return (hi - lo) / 2.0f;
    };

    // Bars are 2 px wide with a 1 px gap, and offset is the second pixel of each bar.
    for (int k = 0, offset = 1; offset < w; ++k, offset = 3 * k + 1)
    {
        const int a = pointIndex (points.size(), offset - 1, w);
        const int b = pointIndex (points.size(), offset, w);
        const double amp = juce::jmax (amplitude (a), amplitude (b));
        const double full = amp * limit;
        // Bars rest at 82 % of their full height, which leaves room for the bounce to rise.
        double half = 0.82 * full;

        const auto base = brightnessColour (colour, brightColour, smoothedBrightness (points, a));
        auto barColour = base;
        // Scaled so that it compares with the playhead and the motion: with a shownFraction of
        // 0.5, a bar in the middle of the area lies at about 0.25.
        const double position = (double) offset / w * shownFraction;

        // A given motion takes precedence and the playhead is then ignored. A negative age leaves
        // the bar in its resting look.
        if (motion != nullptr)
        {
            const double age = motion->age (position, now);
            if (age >= 0.0)
            {
                barColour = age < flashSeconds ? accentBright.interpolatedWith (played, (float) (age / flashSeconds)) : played;
                // The sine is 0 at age 0, so the bounce starts from the resting height without a
                // jump and then dies away.
                if (age < bounceSeconds)
                    half = full * ((amp + 0.4) * 0.55 * std::sin (24.0 * age) * std::exp (-5.0 * age) + 0.82);
                if (motion->stopTime >= 0.0)
                    barColour = barColour.interpolatedWith (base, fadeBack (*motion, now));
            }
        }
        else if (playhead.has_value() && *playhead >= position)
        {
            barColour = played;
        }

        // The upper limit catches loud bars whose bounce goes beyond full height; the lower one
        // keeps silent bars 2 px tall.
        const float m = (float) juce::jlimit (1.0, (double) juce::jmax (1, limit), half);
        g.setColour (barColour);
        g.fillRect (juce::Rectangle<float> ((float) (area.getX() + 3 * k), cy - m, 2.0f, 2.0f * m));
    }
}

// Follows the same decaying swing as the bars, in whole pixels per side. A level of 0.6 at age
// 0.05 gives about 2.2, so 2. Downward swings give 0, so a note never gets smaller than its box.
int noteGrow (std::optional<float> level, double age)
{
    if (! level.has_value() || age < 0.0)
        return 0;
    const double v = std::sin (24.0 * age) * std::exp (-5.0 * age) * (*level + 0.4) * 3.0;
    return v > 0.0 ? (int) std::round (v) : 0;
}

void paintNoteGrid (juce::Graphics& g, juce::Rectangle<int> area, const NotePictureView& picture)
{
    const int w = area.getWidth(), h = area.getHeight() - 2 * noteInset;
    if (w <= 0 || h <= 0)
        return;
    const int top = area.getY() + noteInset;

    g.setColour (noteArea);
    g.fillRect (area.getX(), top, w, h);

    g.setColour (fineGrid);
    // Row lines are left out when rows are under 4 px high. Multiplying before dividing spreads
    // the rounding over the rows.
    if (picture.pitchRows >= 1 && h / picture.pitchRows >= 4)
        for (int k = 0; k <= picture.pitchRows; ++k)
            g.fillRect (area.getX(), top + (k * h) / picture.pitchRows, w, 1);

    // Bar lines closer than 6 px would merge: draw every 2nd, 4th, ... bar instead.
    double multiple = 1.0;
    const bool hasBars = picture.barFraction.has_value() && *picture.barFraction > 0.0;
    // A bar fraction of 0.01 over 300 px is 3 px, so one doubling gives 6 px and stops. hasBars
    // must guard this loop, as doubling zero would never end it.
    if (hasBars)
        while (*picture.barFraction * w * multiple < minimumGridSpacing)
            multiple *= 2.0;
    const double barStep = hasBars ? *picture.barFraction * multiple : 0.0;

    if (picture.beatFraction.has_value() && *picture.beatFraction > 0.0 && *picture.beatFraction * w >= minimumGridSpacing)
    {
        const double beat = *picture.beatFraction;
        for (int j = 1; j * beat < 1.0; ++j)
        {
            const double v = j * beat;
            if (hasBars)
            {
                const double bars = v / barStep;
                // A beat that falls on a drawn bar line is skipped; the tolerance absorbs
                // floating-point rounding.
                if (std::abs (bars - std::round (bars)) < 1.0e-6)
                    continue;
            }
            verticalLine (g, area, top, h, v);
        }
    }

    if (hasBars)
    {
        g.setColour (barGrid);
        for (int j = 1; j * barStep < 1.0; ++j)
            verticalLine (g, area, top, h, j * barStep);
    }
}

void paintNotes (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<NoteBoxView>& notes,
                 juce::Colour colour, const BarMotion* motion, double now)
{
    const int w = area.getWidth(), h = area.getHeight() - 2 * noteInset;
    if (h <= 0 || w == 0 || notes.empty())
        return;
    const int noteTop = area.getY() + noteInset, noteBottom = noteTop + h;

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.getX(), noteTop, w, h);
    const auto flash = accentBright.interpolatedWith (nearWhite, 0.6f);

    for (const auto& note : notes)
    {
        const int left = (int) std::floor (note.x * w);
        // The final pixel taken off separates notes that touch. For 200 px, x 0.25 and width 0.125
        // the box runs from 50 and is 75 - 50 - 1 = 24 px wide.
        const int boxWidth = juce::jmax (2, (int) std::floor ((note.x + note.width) * w) - left - 1);
        const int boxHeight = juce::jmax (2, (int) std::round (note.height * h));
        // Boxes widened to the 2 px minimum near the right or bottom edge are moved back inside.
        const int bx = juce::jmin (area.getRight() - boxWidth, area.getX() + left);
        const int by = juce::jmin (noteBottom - boxHeight, noteTop + (int) std::floor (note.y * h));

        auto noteColour = colour;
        int grow = 0;
        if (motion != nullptr)
        {
            const double age = motion->age (note.x, now);
            if (age >= 0.0)
            {
                noteColour = age < flashSeconds ? flash.interpolatedWith (accentBright, (float) (age / flashSeconds)) : accentBright;
                // After a stop the colour fades back, while grow still follows the age.
                if (motion->stopTime >= 0.0)
                    noteColour = noteColour.interpolatedWith (colour, fadeBack (*motion, now));
                grow = noteGrow (note.level, age);
            }
        }
        g.setColour (noteColour);
        // Grows equally up and down, so the note keeps its pitch position; the clip region cuts
        // what passes the note area.
        g.fillRect (bx, by - grow, boxWidth, boxHeight + 2 * grow);
    }
}

void paintPlayhead (juce::Graphics& g, juce::Rectangle<int> area, double fraction)
{
    if (area.isEmpty())
        return;
    g.setColour (accent);
    g.fillRect (xAt (area, fraction), area.getY(), 1, area.getHeight() - 1);
}

void paintNotePicture (juce::Graphics& g, juce::Rectangle<int> area, const NotePictureView& picture, juce::Colour colour,
                       std::optional<double> playhead, const BarMotion* motion, double now)
{
    paintNoteGrid (g, area, picture);
    paintNotes (g, area, picture.notes, colour, motion, now);
    if (playhead.has_value())
        paintPlayhead (g, area, *playhead);
}
} // namespace ClipPicture
