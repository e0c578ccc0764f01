/*
 * Lays out and paints the history of one value over the years: heading, optional spread bar,
 * chart, legend and an explanation table. show takes over the data and then lays out again,
 * because the bands depend on what the data holds. resized cuts the height into bands, and paint
 * hands each one to a helper. heightForWidth and whyHeight repeat the band heights as sums, so a
 * changed band must be changed there too. The chart takes its years from yearRange and its scale
 * from valueAxis, both built from dots and periods.
 */
#include "UI/MusicDna/MusicDnaHistoryView.h"

#include "MusicDna/DnaChartTick.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/MusicDna/MusicDnaCards.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour chartFill (0xFF121417), grid (0xFF262A30), whisker (0xFF454B56), lightAccent (0xFFFFA12E),
    accent (0xFFFF8C00), chosenFill (0xFF2A1F10), primary (0xFFE6E8EA), body (0xFFB4B9C0), secondary (0xFF8B9099),
    muted (0xFF6A7078);

juce::Font font (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

// Cuts a strip off the top and shrinks rest with it. When 30 pixels are left and 40 are wanted it
// returns 30, and the next call gets an empty strip instead of a negative height.
juce::Rectangle<int> band (juce::Rectangle<int>& rest, int wanted)
{
    return rest.removeFromTop (std::max (0, std::min (wanted, rest.getHeight())));
}

juce::String roundedTick (double value)
{
    // Halves away from zero, as the chart labels round.
    return charttick::text (std::round (value));
}
} // namespace

MusicDnaHistoryView::MusicDnaHistoryView()
    : setYearsButton (TRANS ("Set years") + juce::String::fromUTF8 ("\xe2\x80\xa6"), TonvikButton::Tier::Secondary)
{
    // Added hidden; show reveals it only when the history carries a note on undated songs.
    addChildComponent (setYearsButton);
    setYearsButton.onClick = [this]
    {
        if (onSetYears)
            onSetYears();
    };
}

MusicDnaHistoryView::~MusicDnaHistoryView() = default;

void MusicDnaHistoryView::show (MusicDnaHistory shownHistory)
{
    history = std::move (shownHistory);
    setYearsButton.setVisible (history.undatedNote.isNotEmpty());
    // Called directly because a new history can gain or lose the spread band without any change to
    // the component's size.
    resized();
    repaint();
}

int MusicDnaHistoryView::whyHeight() const
{
    // The 68 is the sum of paintWhy's fixed bands: 22 title, 6 and 6 gaps, 34 note. Three rows and
    // two comparisons give 68 + 60 + 36 = 164.
    return 68 + 20 * (int) history.rows.size() + 18 * history.comparisons.size();
}

int MusicDnaHistoryView::heightForWidth (int) const
{
    // The 302 adds the bands of resized: 26 + 40 + 200 + 24 + 12, and the spread adds 60. A why
    // block of 164 without spread gives 466; the width plays no part.
    return std::max (90, whyHeight()) + (history.spread ? 362 : 302);
}

MusicDnaHistoryView::Axis MusicDnaHistoryView::axisFor (double lo, double hi)
{
    return charttick::axisFor (lo, hi);
}

MusicDnaHistoryView::Axis MusicDnaHistoryView::valueAxis() const
{
    double lo = 0, hi = 0;
    bool any = false;
    // The first value replaces the starting zeros. Otherwise values from 92 to 120 would stretch
    // the axis down to 0.
    auto take = [&] (double v)
    {
        lo = any ? std::min (lo, v) : v;
        hi = any ? std::max (hi, v) : v;
        any = true;
    };
    for (const auto& dot : history.dots)
        take (dot.value);
    for (const auto& period : history.periods)
        take (period.value);
    // Shares always get the full 0 to 100, whatever the data spans, so charts of shares can be
    // compared by eye.
    if (history.isShare)
        lo = 0, hi = 100;
    return axisFor (lo, hi);
}

// Returns false without dots and periods and then leaves both arguments as they were, so callers
// must check the result before using them.
bool MusicDnaHistoryView::yearRange (int& minYear, int& maxYear) const
{
    bool any = false;
    auto take = [&] (int first, int last)
    {
        minYear = any ? std::min (minYear, first) : first;
        maxYear = any ? std::max (maxYear, last) : last;
        any = true;
    };
    for (const auto& dot : history.dots)
        take (dot.year, dot.year);
    for (const auto& period : history.periods)
        take (period.period.first, period.period.last);
    return any;
}

std::vector<int> MusicDnaHistoryView::yearLabels() const
{
    int minYear = 0, maxYear = 0;
    std::vector<int> labels;
    if (! yearRange (minYear, maxYear))
        return labels;
    // Thins the labels on long ranges: 1990 to 2024 is 35 years, so the step is 3 and twelve
    // labels run from 1990 to 2023. Below 20 years every year is labelled.
    const int s = std::max (1, (maxYear - minYear + 1) / 10);
    for (int year = minYear; year <= maxYear; year += s)
        labels.push_back (year);
    return labels;
}

// Spreads dots of the same year sideways, as a fraction of a year's column. The remainder minus 10
// lies in -10 to 10, so the shift stays within 0.35 and the dot's centre inside its column; index
// 1 gives -8 * 0.035 = -0.28. It depends on the index alone, so repainting moves nothing. The wide
// type keeps the product from overflowing.
double MusicDnaHistoryView::jitter (int index)
{
    return (double) (((long long) index * 7919) % 21 - 10) * 0.035;
}

void MusicDnaHistoryView::resized()
{
    auto rest = getLocalBounds();
    titleArea = band (rest, 26);
    sentenceArea = band (rest, 40);
    spreadArea = history.spread ? band (rest, 60) : juce::Rectangle<int>();
    chartArea = band (rest, 200);
    legendArea = band (rest, 24);
    band (rest, 12);
    const int w = rest.getWidth();
    // Two columns with a gap of 12: a width of 600 gives 294 on each side. For tiny widths this
    // turns negative and is clamped to 0 below.
    const int lw = std::min (w, w / 2 - 6);
    whyArea = rest.removeFromLeft (std::max (0, lw));
    rest.removeFromLeft (std::max (0, std::min (12, w - lw)));
    sideArea = rest;
    // Starts 44 below the top of the side column, clear of the 40 pixels paint gives the undated
    // note.
    setYearsButton.setBounds (sideArea.getX(), sideArea.getY() + 44, setYearsButton.preferredWidth(), TonvikButton::height (false));
}

void MusicDnaHistoryView::paint (juce::Graphics& g)
{
    g.setFont (font (15.0f, true));
    g.setColour (MusicDnaCards::toneColour (history.tone));
    g.drawText (history.state, titleArea, juce::Justification::centredRight, true);
    g.setColour (primary);
    g.drawText (history.title, titleArea, juce::Justification::centredLeft, true);

    g.setFont (font (14.0f));
    g.setColour (body);
    g.drawFittedText (history.sentence, sentenceArea, juce::Justification::centredLeft, 2);

    if (history.spread)
        paintSpread (g, spreadArea);
    paintChart (g, chartArea);
    paintLegend (g, legendArea);
    paintWhy (g, whyArea);

    if (history.undatedNote.isNotEmpty())
    {
        g.setFont (font (12.0f));
        g.setColour (body);
        g.drawFittedText (history.undatedNote, juce::Rectangle<int> (sideArea.getX(), sideArea.getY(), sideArea.getWidth(), 40),
                          juce::Justification::topLeft, 3);
    }
}

void MusicDnaHistoryView::paintSpread (juce::Graphics& g, juce::Rectangle<int> area) const
{
    // Needs a history with a spread; paint checks that before calling.
    const auto& s = *history.spread;
    const int x = area.getX(), y = area.getY(), w = area.getWidth();
    auto rest = area;
    const auto textBand = band (rest, 16);
    g.setFont (font (11.0f));
    g.setColour (body);
    g.drawText (history.spreadText, textBand, juce::Justification::centredLeft, true);
    band (rest, 14);
    const auto bar = band (rest, 16);
    const int t = bar.getY(), b = bar.getHeight(), m = t + b / 2;

    // Keeps 48 pixels free at each end for the low and high labels. At width 600 the bar is 400 -
    // 96 = 304 long, and on narrow views it shrinks to 0 rather than below.
    const double x0 = x + 48, length = std::max (96, w - w / 3) - 96;
    // The tiny minimum avoids dividing by zero when low and high are equal; all marks then fall on
    // the left end.
    const double r = std::max (1e-9, s.high - s.low);
    auto pos = [&] (double v) { return (float) (x0 + std::clamp ((v - s.low) / r, 0.0, 1.0) * length); };

    g.setColour (whisker);
    g.fillRect (juce::Rectangle<float> (pos (s.low), (float) m - 1, pos (s.high) - pos (s.low), 2.0f));
    // At least 2 pixels wide, so the box remains visible when both quartiles coincide.
    const juce::Rectangle<float> box (pos (s.lowerQuartile), (float) m - 6,
                                      std::max (2.0f, pos (s.upperQuartile) - pos (s.lowerQuartile)), 12.0f);
    g.setColour (chosenFill);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (accent);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    g.setColour (lightAccent);
    g.fillRect (juce::Rectangle<float> (pos (s.median) - 1.5f, (float) m - 8, 3.0f, 16.0f));

    g.setFont (font (10.0f));
    auto label = [&] (double value, juce::Colour colour, float left, int top, juce::Justification justification)
    {
        g.setColour (colour);
        g.drawText (roundedTick (value), juce::Rectangle<float> (left, (float) top, 60.0f, 14.0f), justification, false);
    };
    // The median goes above the bar, the quartiles below it and the extremes beside it, which
    // keeps the three groups on separate heights.
    label (s.median, lightAccent, pos (s.median) - 30, y + textBand.getHeight(), juce::Justification::centred);
    label (s.lowerQuartile, body, pos (s.lowerQuartile) - 64, t + b, juce::Justification::centredRight);
    label (s.upperQuartile, body, pos (s.upperQuartile) + 4, t + b, juce::Justification::centredLeft);
    label (s.low, muted, pos (s.low) - 64, m - 7, juce::Justification::centredRight);
    label (s.high, muted, pos (s.high) + 4, m - 7, juce::Justification::centredLeft);
}

void MusicDnaHistoryView::paintChart (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setColour (chartFill);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
    int minYear = 0, maxYear = 0;
    // Leaves before any scale is built, as there would be no year or value to place.
    if (! yearRange (minYear, maxYear))
    {
        g.setFont (font (12.0f));
        g.setColour (secondary);
        g.drawText (TRANS ("No song with a reliable year has this value."), area, juce::Justification::centred, true);
        return;
    }
    const int n = std::max (0, maxYear - minYear) + 1;
    const auto axis = valueAxis();
    const int x = area.getX(), y = area.getY();
    const juce::Rectangle<float> plot ((float) x + 58, (float) y + 14, (float) std::max (0, area.getWidth() - 72),
                                       (float) std::max (0, area.getHeight() - 50));
    // Pixel y grows downwards, so the axis low sits at the bottom. With an axis of 80 to 160 and a
    // plot 150 high, 120 lies 75 above the bottom.
    auto Y = [&] (double v) { return (float) (plot.getBottom() - (v - axis.low) / (axis.high - axis.low) * plot.getHeight()); };
    // Each year owns a column from its own number to the next. For 2000 to 2009 on 500 pixels a
    // column is 50 wide, and the middle of 2003 lies at 175.
    auto X = [&] (double t) { return (float) (plot.getX() + (t - minYear) / n * plot.getWidth()); };

    g.setFont (font (10.0f));
    // Repeated adding gathers rounding errors, and the margin of a hundredth of a step keeps the
    // top line from being lost. The loop relies on a step above zero.
    for (double v = axis.low; v <= axis.high + 0.01 * axis.step; v += axis.step)
    {
        g.setColour (grid);
        g.fillRect (juce::Rectangle<float> (plot.getX(), std::floor (Y (v)), plot.getWidth(), 1.0f));
        g.setColour (secondary);
        g.drawText (charttick::text (v), juce::Rectangle<float> ((float) x + 18, Y (v) - 7, 34.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }

    {
        const float cx = (float) x + 10, cy = plot.getY() + plot.getHeight() / 2;
        // Restores the unrotated state at the end of this block; without it the year labels and
        // dots would be drawn turned as well.
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, cx, cy));
        g.setFont (font (11.0f));
        g.setColour (body);
        g.drawText (history.unit, juce::Rectangle<float> (cx - 80, cy - 8, 160, 16), juce::Justification::centred, false);
    }

    g.setFont (font (10.0f));
    g.setColour (secondary);
    for (int year : yearLabels())
        g.drawText (juce::String (year), juce::Rectangle<float> (X (year + 0.5) - 20, plot.getBottom() + 3, 40, 14),
                    juce::Justification::centred, false);
    g.setFont (font (11.0f));
    g.setColour (body);
    g.drawText (TRANS ("Year"), juce::Rectangle<float> (plot.getX(), plot.getBottom() + 18, plot.getWidth(), 16),
                juce::Justification::centred, false);

    g.setColour (secondary);
    for (size_t i = 0; i < history.dots.size(); ++i)
    {
        const auto& dot = history.dots[i];
        // The index is the dot's place in history.dots, so reordering that list changes the
        // sideways shifts.
        const float cx = X (dot.year + 0.5) + (float) (plot.getWidth() / n * jitter ((int) i)), cy = Y (dot.value);
        const juce::Rectangle<float> circle (cx - 2.6f, cy - 2.6f, 5.2f, 5.2f);
        if (dot.fromFileDates)
            g.drawEllipse (circle, 1.0f);
        else
            g.fillEllipse (circle);
    }

    g.setFont (font (11.0f, true));
    for (const auto& period : history.periods)
    {
        // The last year is included, hence the + 1. With 50 pixel columns, 2000 to 2004 is drawn
        // from 2 to 248, and a period starting in 2005 begins at 252, which leaves a visible gap.
        const float left = X (period.period.first), right = X (period.period.last + 1) - 2, py = Y (period.value);
        g.setColour (accent);
        g.fillRect (juce::Rectangle<float> (left + 2, py - 1.25f, right - left - 2, 2.5f));
        g.setColour (lightAccent);
        g.drawText (period.text, juce::Rectangle<float> (right - 120, py - 18, 120, 14), juce::Justification::centredRight, false);
    }
}

void MusicDnaHistoryView::paintLegend (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setFont (font (11.0f));
    juce::Rectangle<int> row (area.getX(), area.getY() + 6, area.getWidth(), std::max (0, area.getHeight() - 6));
    // Marker 0 is a filled dot, 1 an outlined dot and 2 a bar, matching the shapes in paintChart.
    // Each item eats into row from the left, so on a narrow view later items shrink to nothing.
    auto item = [&] (const juce::String& text, int marker)
    {
        const auto slot = row.removeFromLeft (std::min (14, row.getWidth())).toFloat();
        const auto box = juce::Rectangle<float> (8.0f, 8.0f).withCentre (slot.getCentre());
        g.setColour (marker == 2 ? accent : secondary);
        if (marker == 0)
            g.fillEllipse (box);
        else if (marker == 1)
            g.drawEllipse (box, 1.0f);
        else
            g.fillRect (juce::Rectangle<float> (12.0f, 2.5f).withCentre (box.getCentre()));
        row.removeFromLeft (std::min (4, row.getWidth()));
        const int tw = std::min ((int) std::ceil (g.getCurrentFont().getStringWidthFloat (text)) + 2, row.getWidth());
        g.setColour (body);
        g.drawText (text, row.removeFromLeft (tw), juce::Justification::centredLeft, false);
        row.removeFromLeft (std::min (18, row.getWidth()));
    };
    if (! history.isShare)
    {
        item (TRANS ("one song, year known"), 0);
        item (TRANS ("one song, year from the file date"), 1);
    }
    item (history.isShare ? TRANS ("share per period") : TRANS ("median per period"), 2);
}

// The heights taken here must add up to whyHeight, or the note at the end is cut short.
void MusicDnaHistoryView::paintWhy (juce::Graphics& g, juce::Rectangle<int> area) const
{
    auto rest = area;
    g.setFont (font (12.0f, true));
    g.setColour (primary);
    g.drawText (TRANS ("Why?"), band (rest, 22), juce::Justification::centredLeft, true);

    const int w = area.getWidth();
    // The last column takes what rounding leaves over: a width of 294 splits into 117, 88 and 89.
    const int c1 = std::min (w, 2 * w / 5), c2 = (w - c1) / 2, c3 = w - c1 - c2;
    g.setFont (font (12.0f));
    for (const auto& row : history.rows)
    {
        auto line = band (rest, 20);
        g.setColour (body);
        g.drawText (row.period, line.removeFromLeft (c1), juce::Justification::centredLeft, true);
        g.setColour (secondary);
        g.drawText (row.songs, line.removeFromLeft (c2), juce::Justification::centredLeft, true);
        g.setColour (primary);
        g.drawText (row.value, line.removeFromLeft (c3), juce::Justification::centredRight, true);
    }
    band (rest, 6);
    g.setFont (font (11.0f));
    g.setColour (body);
    for (const auto& line : history.comparisons)
        g.drawFittedText (line, band (rest, 18), juce::Justification::centredLeft, 1);
    band (rest, 6);
    g.setColour (secondary);
    g.drawFittedText (history.note, band (rest, 34), juce::Justification::topLeft, 2);
}
