/*
 * Turns histories and bar groups into SVG and HTML strings. `history` first scans dots and periods
 * for the range of years and values, takes an axis from `charttick`, and then maps everything
 * through `yOf` and `bandLeft`. It paints grid, labels, dots and period lines in that order, so
 * later layers cover earlier ones. `bars` writes up to three blocks, each with its own scale:
 * stacked columns by their own total, plain rows by the largest row, device rows by the row's
 * count. Labels and notes are escaped through `esc` on the way in.
 */
#include "MusicDna/DnaReportChart.h"

#include "MusicDna/DnaChartTick.h"
#include "MusicDna/DnaReport.h"
#include "Library/Places/ReportPage.h"
#include "ViewModel/PlaceholderText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using dnasvg::coordinate;

const char* const tickColour = "#8b9099";
const char* const unitColour = "#b4b9c0";
const char* const periodColour = "#ff8c00";
const char* const periodTextColour = "#ffa12e";
const char* const accentColour = "#ff8c00";
const char* const plainColour = "#7a8494";
const char* const unknownDawColour = "#8b9099";

// The plot area inside the 900 by 240 view box; the margins hold the value labels, the years and
// the axis titles. `history` also writes numbers that follow from these: grid lines from 60 to
// 884, the unit at height 107 = (14 + 200) / 2 and the year title at 472 = (60 + 884) / 2. They
// have to move together.
constexpr double left = 60, right = 884, top = 14, bottom = 200;
constexpr int maxGridLines = 64;
constexpr double plotWidth = right - left, plotHeight = bottom - top;

juce::String esc (const juce::String& text)
{
    return exportReportHtmlInternal::escapeHtml (text);
}

// Only `label` is escaped. `extra` goes into the tag as it stands, so it must be finished
// attributes that begin with a space.
juce::String text (double x, double y, const juce::String& label, const char* colour, const char* anchor,
                   const juce::String& extra)
{
    return "<text x=\"" + coordinate (x) + "\" y=\"" + coordinate (y) + "\" fill=\"" + colour
           + "\" font-size=\"11\" text-anchor=\"" + anchor + "\"" + extra + ">" + esc (label) + "</text>";
}

// A DAW key takes precedence over the minor-key accent. Without a colour function the default
// colour is used, which is transparent and so ends in the same grey as a key without a badge.
juce::String barColour (const MusicDnaBars::Row& row, const DnaBadgeColour& badgeColour)
{
    if (row.dawKey.isNotEmpty())
    {
        const auto colour = badgeColour ? badgeColour (row.dawKey) : juce::Colour();
        return colour.isTransparent() ? juce::String (unknownDawColour) : DnaReport::css (colour);
    }
    return row.minorKey ? accentColour : plainColour;
}

juce::String share (double value, double total)
{
    // A total of zero gives 0 instead of a division by zero; 3 of 12 gives 25.
    return coordinate (total > 0 ? value * 100 / total : 0);
}
} // namespace

namespace DnaReportChart
{
juce::String history (const MusicDnaHistory& h)
{
    // Without a single dot or period the limits below would keep their extreme start values and
    // reach the axis.
    if (h.dots.empty() && h.periods.empty())
        return {};

    // The ranges start inside out, so the first year and the first value taken set both ends.
    auto firstYear = std::numeric_limits<std::int32_t>::max();
    auto lastYear = std::numeric_limits<std::int32_t>::min();
    auto low = std::numeric_limits<double>::max();
    auto high = std::numeric_limits<double>::lowest();
    const auto takeYear = [&] (std::int32_t y) {
        firstYear = std::min (firstYear, y);
        lastYear = std::max (lastYear, y);
    };
    const auto takeValue = [&] (double v) {
        low = std::min (low, v);
        high = std::max (high, v);
    };
    for (const auto& dot : h.dots)
    {
        takeYear (dot.year);
        takeValue (dot.value);
    }
    for (const auto& period : h.periods)
    {
        takeYear (period.period.first);
        takeYear (period.period.last);
        takeValue (period.value);
    }
    // Shares keep the full 0 to 100 axis whatever their values, so charts of shares can be
    // compared by height.
    if (h.isShare)
    {
        low = 0;
        high = 100;
    }

    const auto axis = charttick::axisFor (low, high);
    const auto lo = axis.low, hi = axis.high, step = axis.step;
    // SVG heights grow downwards: the axis low lands on 200 and the high on 200 - 186 = 14. The
    // division relies on an axis whose high differs from its low, even when all values are equal.
    const auto yOf = [&] (double v) { return bottom - plotHeight * (v - lo) / (hi - lo); };

    // 64-bit so that years far apart cannot overflow.
    const auto bands = (double) (std::max<std::int64_t> (0, (std::int64_t) lastYear - firstYear) + 1);
    // Each year owns a band of equal width, the last year included. 2019 to 2022 gives 4 bands of
    // 824 / 4 = 206, so 2020 starts at 266 and has its centre at 369.
    const auto bandLeft = [&] (double year) { return left + plotWidth * (year - firstYear) / bands; };
    const auto bandCentre = [&] (double year) { return bandLeft (year + 0.5); };

    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 900 240\" style=\"width:100%;background:#121417;"
           "border-radius:6px\">";

    // Bounded: with values far from zero a tiny step can vanish in the sum.
    auto t = lo;
    // The hundredth of a step keeps the top line when repeated addition lands slightly above `hi`.
    for (int line = 0; line < maxGridLines && t <= hi + 0.01 * step; ++line, t += step)
    {
        const auto y = coordinate (yOf (t));
        // The 4 units lower the text's baseline so that the label sits level with its line.
        svg << "<line x1=\"60\" x2=\"884\" y1=\"" << y << "\" y2=\"" << y << "\" stroke=\"#262a30\"/>"
            << text (54, yOf (t) + 4, charttick::text (t), tickColour, "end", {});
    }

    svg << text (14, 107, h.unit, unitColour, "middle", " transform=\"rotate(-90 14 107.0)\"");

    // Whole-number division: up to 19 years each get a label, while 25 years give a step of 2 and
    // 13 labels. The 64-bit counter cannot wrap when the last year is near the 32-bit limit.
    const auto every = std::max<std::int64_t> (1, ((std::int64_t) lastYear - firstYear + 1) / 10);
    for (std::int64_t year = firstYear; year <= lastYear; year += every)
        svg << text (bandCentre ((double) year), 216, juce::String (year), tickColour, "middle", {});
    svg << text (472, 234, TRANS ("Year"), unitColour, "middle", {});

    const auto count = h.dots.size();
    // Rounded up, so that no more than `maxDots` remain: 4001 songs give a stride of 3 and 1334
    // dots, where a stride of 2 would leave 2001.
    const auto stride = std::max<std::size_t> (1, (count + maxDots - 1) / maxDots);
    for (std::size_t i = 0; i < count; i += stride)
    {
        const auto& dot = h.dots[i];
        // Moves dots of one year apart by an offset from -10 to 10 that depends on the index
        // alone, so the same history always gives the same picture. Index 1 gives 7919 % 21 - 10 =
        // -8, which is 0.28 of a band to the left; the limit of 0.35 keeps each dot inside its
        // year.
        const auto spread = (double) ((std::int64_t) ((i * 7919) % 21) - 10);
        const auto cx = bandCentre (dot.year) + spread * 0.035 * plotWidth / bands;
        svg << "<circle cx=\"" << coordinate (cx) << "\" cy=\"" << coordinate (yOf (dot.value)) << "\" r=\"2.6\" "
            << (dot.fromFileDates ? "fill=\"none\" stroke=\"#8b9099\"" : "fill=\"#8b9099\"") << "/>";
    }

    for (const auto& period : h.periods)
    {
        // The line runs to the end of the last year, hence the 1 added to it, and is shortened by
        // 2 units at both ends so that neighbouring periods do not touch.
        const auto x1 = bandLeft (period.period.first) + 2;
        const auto x2 = bandLeft ((double) period.period.last + 1) - 2;
        const auto y = yOf (period.value);
        svg << "<line x1=\"" << coordinate (x1) << "\" x2=\"" << coordinate (x2) << "\" y1=\"" << coordinate (y)
            << "\" y2=\"" << coordinate (y) << "\" stroke=\"" << periodColour << "\" stroke-width=\"2.5\"/>"
            << text (x2, y - 6, period.text, periodTextColour, "end", {});
    }

    svg << "</svg>";
    // Told only when dots were left out, and placed after the SVG as ordinary page text.
    if (stride >= 2)
        svg << "<p class=\"dim\">"
            << esc (withPlaceholders (TRANS ("One dot for every STEP songs."), { { "STEP", juce::String ((juce::int64) stride) } }))
            << "</p>";
    return svg;
}

juce::String bars (const MusicDnaBars& b, const DnaBadgeColour& badgeColour)
{
    juce::String html;
    html << "<h3>" << esc (b.title) << "</h3><p class=\"soft\">" << esc (b.note) << "</p>";

    if (! b.columns.empty())
    {
        html << "<div style=\"display:flex;gap:16px;align-items:flex-end;height:150px\">";
        for (const auto& column : b.columns)
        {
            // Each column is scaled to its own total, so columns with different totals are equally
            // high: values 3 and 1 take 75% and 25%. The reversed flex direction puts the first
            // row at the bottom.
            double total = 0;
            for (const auto& segment : column.rows)
                total += segment.value;
            html << "<div style=\"width:120px;text-align:center\"><div style=\"height:130px;display:flex;"
                    "flex-direction:column-reverse\">";
            for (const auto& segment : column.rows)
                html << "<div title=\"" << esc (segment.label + " " + segment.countText) << "\" style=\"height:"
                     << share (segment.value, total) << "%;background:" << barColour (segment, badgeColour)
                     << "\"></div>";
            html << "</div><div class=\"dim\">" << esc (column.title) << "</div></div>";
        }
        html << "</div>";
    }

    if (! b.rows.empty())
    {
        // The largest row gets 400 px and the others their proportion, so 5 beside a largest of 20
        // gets 100 px. When no value is above zero, all widths are 0.
        double most = 0;
        for (const auto& row : b.rows)
            most = std::max (most, row.value);
        for (const auto& row : b.rows)
            html << "<div class=\"row\"><span class=\"l\">" << esc (row.label) << "</span><span class=\"b\" style=\"width:"
                 << coordinate (most > 0 ? row.value * 400 / most : 0) << "px;background:" << barColour (row, badgeColour)
                 << "\"></span><span class=\"dim\">" << esc (row.countText) << "</span></div>";
    }

    if (! b.deviceSections.empty())
    {
        // The indent of 180 px is the 172 px name column plus its 8 px gap, which puts each 24 px
        // period label above its bar.
        html << "<div style=\"margin-top:12px\"><div style=\"display:flex;gap:8px;margin-left:180px\">";
        for (const auto& label : b.columnLabels)
            html << "<span class=\"dim\" style=\"width:24px;text-align:center\">" << esc (label) << "</span>";
        html << "</div>";
        const auto dawDevices = TRANS ("DAW devices");
        for (const auto& section : b.deviceSections)
        {
            // The section is recognised by its translated title, so the view data must build that
            // title from the same text; any other title gets the accent colour.
            const juce::String colour = section.title == dawDevices ? plainColour : accentColour;
            html << "<h4 style=\"margin:8px 0 4px;color:" << colour << "\">" << esc (section.title) << "</h4>";
            for (const auto& row : section.rows)
            {
                html << "<div style=\"display:flex;align-items:center;gap:8px;margin:3px 0\"><span style=\"width:172px\">"
                     << esc (row.name) << "</span><span style=\"height:28px;display:flex;align-items:flex-end;gap:8px\">";
                for (std::size_t i = 0; i < row.perPeriod.size(); ++i)
                {
                    const auto value = row.perPeriod[i];
                    // A row may have more values than there are labels; the extra bars are drawn
                    // with an empty label in their tooltip.
                    const auto label = (int) i < b.columnLabels.size() ? b.columnLabels[(int) i] : juce::String();
                    // The height is the value's part of the row's count: 2 of 8 gives 25%. A count
                    // below 1 is taken as 1, which avoids a division by zero.
                    html << "<span title=\"" << esc (row.name + " " + label + ": " + coordinate (value))
                         << "\" style=\"display:inline-block;width:24px;height:"
                         << coordinate (value * 100 / std::max (row.count, 1.0)) << "%;background:" << colour
                         << "\"></span>";
                }
                html << "</span><span class=\"dim\">" << esc (row.countText) << "</span></div>";
            }
        }
        html << "</div>";
    }

    if (b.extraNote.isNotEmpty())
        html << "<p class=\"dim\">" << esc (b.extraNote) << "</p>";
    return html;
}
} // namespace DnaReportChart
