/*
 * Checks the markup of the report's charts by searching it for exact fragments: the history chart
 * with its dots, axes and period lines, and the bars with their rows, columns and device sections.
 * dots makes histories of a chosen size, while ticks and occurrences pull labels and counts out of
 * the result. Coordinates, colours and decimals are part of the expected text, so a change to the
 * drawing has to be made here too.
 */
#include "MusicDna/DnaChartTick.h"
#include "MusicDna/DnaReportChart.h"

#include <gtest/gtest.h>

namespace
{
// Searches on from one character after each hit, so overlapping hits count as well.
int occurrences (const juce::String& text, const juce::String& part)
{
    int n = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++n;
    return n;
}

/** The texts of the tick labels, in order. */
juce::StringArray ticks (const juce::String& svg)
{
    juce::StringArray found;
    for (int i = svg.indexOf ("text-anchor=\"end\">"); i >= 0; i = svg.indexOf (i + 1, "text-anchor=\"end\">"))
    {
        const auto start = i + (int) strlen ("text-anchor=\"end\">");
        found.add (svg.substring (start, svg.indexOf (start, "<")));
    }
    return found;
}

// Spreads the dots over the years in turn, with values from 100 to 139, and marks every second one
// as taken from file dates. With 10 years from 2000, dot 41 lands in 2001 with value 101 and the
// mark set.
MusicDnaHistory dots (int count, std::int32_t firstYear, int years)
{
    MusicDnaHistory h;
    h.unit = "BPM";
    for (int i = 0; i < count; ++i)
        h.dots.push_back ({ firstYear + i % years, 100.0 + i % 40, i % 2 == 1 });
    return h;
}
} // namespace

TEST (DnaChartTick, Texts)
{
    // At most two decimals, without trailing zeros: 12.30 becomes "12.3" and 0.125 becomes "0.13".
    // A tiny negative value must not leave a minus sign before the zero.
    const std::pair<double, const char*> cases[] {
        { 12.30, "12.3" }, { 7, "7" }, { 0.125, "0.13" }, { 0, "0" }, { 0.5, "0.5" }, { 100, "100" }, { -0.001, "0" },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ (charttick::text (value), expected) << value;
}

TEST (DnaReportChart, DotsAreThinnedAboveTheLimit)
{
    const auto all = DnaReportChart::history (dots (2000, 2000, 10));
    EXPECT_EQ (occurrences (all, "<circle"), 2000);
    EXPECT_FALSE (all.contains ("One dot"));

    // One dot over the limit makes the chart keep every second one: indexes 0, 2, up to 2000,
    // which is 1001 dots.
    const auto thinned = DnaReportChart::history (dots (2001, 2000, 10));
    EXPECT_EQ (occurrences (thinned, "<circle"), 1001);
    EXPECT_TRUE (thinned.endsWith ("</svg><p class=\"dim\">One dot for every 2 songs.</p>"));
}

TEST (DnaReportChart, HistoryAxes)
{
    // The values are 100 to 102, yet a share card keeps the fixed scale from 0 to 100.
    auto share = dots (3, 2010, 3);
    share.isShare = true;
    EXPECT_EQ (ticks (DnaReportChart::history (share)), juce::StringArray ({ "0", "25", "50", "75", "100" }));

    // A single dot gives a value range of zero. The axis must still come out, with its two ticks
    // reading the same.
    auto flat = dots (1, 2010, 1);
    const auto flatTicks = ticks (DnaReportChart::history (flat));
    ASSERT_EQ (flatTicks.size(), 2);
    EXPECT_EQ (flatTicks[0], flatTicks[1]);

    // One year: its label in the middle, every dot within 0.35 band widths of it.
    const auto oneYear = DnaReportChart::history (dots (21, 2015, 1));
    EXPECT_TRUE (oneYear.contains ("<text x=\"472.0\" y=\"216.0\" fill=\"#8b9099\" font-size=\"11\" text-anchor=\"middle\">2015</text>"));
    // For one year the band is the whole plot, 824 wide, and 0.35 * 824 = 288.4 on either side of
    // the middle at 472. The `+ 4` skips `cx="`, and getDoubleValue stops at the closing quote.
    for (int i = oneYear.indexOf ("cx=\""); i >= 0; i = oneYear.indexOf (i + 1, "cx=\""))
        EXPECT_LE (std::abs (oneYear.substring (i + 4).getDoubleValue() - 472.0), 288.4 + 1e-9);

    // One dot per year, counted by the height that the year labels share. Eleven years are all
    // labelled; at 20 every second label is dropped, leaving 10.
    const auto labelsOf = [] (int years) {
        return occurrences (DnaReportChart::history (dots (years, 2000, years)), "y=\"216.0\"");
    };
    EXPECT_EQ (labelsOf (11), 11);
    EXPECT_EQ (labelsOf (20), 10);
}

TEST (DnaReportChart, HistoryMarks)
{
    EXPECT_EQ (DnaReportChart::history ({}), "");

    // Two dots, one of them marked as from file dates, so both the filled and the outlined style
    // appear. The period covers both years, so its line runs across the whole plot.
    MusicDnaHistory h = dots (2, 2010, 2);
    h.periods.push_back ({ { 2010, 2011 }, 100, "100 <BPM>" });
    const auto svg = DnaReportChart::history (h);
    EXPECT_TRUE (svg.startsWith ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 900 240\" "
                                 "style=\"width:100%;background:#121417;border-radius:6px\">"));
    EXPECT_TRUE (svg.contains ("r=\"2.6\" fill=\"#8b9099\"/>"));
    EXPECT_TRUE (svg.contains ("r=\"2.6\" fill=\"none\" stroke=\"#8b9099\"/>"));
    EXPECT_TRUE (svg.contains ("<line x1=\"62.0\" x2=\"882.0\""));
    EXPECT_TRUE (svg.contains ("stroke=\"#ff8c00\" stroke-width=\"2.5\"/><text x=\"882.0\""));
    EXPECT_TRUE (svg.contains (">100 &lt;BPM&gt;</text>"));
    EXPECT_TRUE (svg.contains ("transform=\"rotate(-90 14 107.0)\">BPM</text>"));
}

TEST (DnaReportChart, Bars)
{
    MusicDnaBars b;
    b.title = "DAWs";
    // Widths are relative to the largest row: 4 gives 400 px, 2 gives 200, 1 gives 100 and 0 gives
    // 0. The rows also cover four colour cases: a key with a badge colour, a key without one, and
    // no key with the flag set or not.
    b.rows = { { "Known", "4 songs", 4, "known", false }, { "Odd", "2 songs", 2, "odd", false },
               { "Minor", "1 song", 1, "", true }, { "Major", "0 songs", 0, "", false } };
    b.columns.push_back ({ "2010-2015", { { "A", "1", 1, "", true }, { "B", "3", 3, "", false } } });
    // All zeros, so the bar heights must come out as 0.0% and not as the result of a division by
    // zero.
    b.deviceSections.push_back ({ "DAW devices", { { "Reverb", "2 songs", 0, { 0, 0 } } } });
    // Three values against two column labels. The second is drawn at 3 / 4 = 75%.
    b.deviceSections.push_back ({ "Other", { { "Synth", "3 songs", 4, { 1, 3, 2 } } } });
    b.columnLabels = { "P1", "P2" };
    b.extraNote = "note";

    // A default Colour is transparent and stands for no badge colour, so "odd" falls back to grey.
    const auto badge = [] (const juce::String& key) { return key == "known" ? juce::Colour (0xFF123456) : juce::Colour(); };
    const auto html = DnaReportChart::bars (b, badge);

    EXPECT_TRUE (html.startsWith ("<h3>DAWs</h3><p class=\"soft\"></p>"));
    EXPECT_TRUE (html.contains ("<span class=\"b\" style=\"width:400.0px;background:#123456\">"));
    EXPECT_TRUE (html.contains ("<span class=\"b\" style=\"width:200.0px;background:#8b9099\">"));
    EXPECT_TRUE (html.contains ("<span class=\"b\" style=\"width:100.0px;background:#ff8c00\">"));
    EXPECT_TRUE (html.contains ("<span class=\"b\" style=\"width:0.0px;background:#7a8494\">"));
    EXPECT_TRUE (html.contains ("<div title=\"A 1\" style=\"height:25.0%;background:#ff8c00\"></div>"
                                "<div title=\"B 3\" style=\"height:75.0%;background:#7a8494\"></div>"));
    EXPECT_TRUE (html.contains ("<h4 style=\"margin:8px 0 4px;color:#7a8494\">DAW devices</h4>"));
    EXPECT_TRUE (html.contains ("title=\"Reverb P1: 0.0\" style=\"display:inline-block;width:24px;height:0.0%;background:#7a8494\""));
    EXPECT_TRUE (html.contains ("title=\"Synth P2: 3.0\" style=\"display:inline-block;width:24px;height:75.0%;background:#ff8c00\""));
    EXPECT_TRUE (html.contains ("title=\"Synth : 2.0\"")) << "a value past the labels has an empty label";
    EXPECT_TRUE (html.endsWith ("</div><p class=\"dim\">note</p>"));

    MusicDnaBars empty;
    // Without rows there is nothing to colour, so an empty badge function will do.
    EXPECT_EQ (DnaReportChart::bars (empty, {}), "<h3></h3><p class=\"soft\"></p>");
}
