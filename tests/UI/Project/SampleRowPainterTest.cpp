/*
 * Paints single cells of the samples table with SampleRowPainter and checks the text runs and
 * pixels that come out. The builders make a row with a name and a badge or a row whose file is
 * missing, and paintOne draws one of its columns into an image, which may be wider than the cell
 * so that stray pixels show. The cells covered are the name with its badge, the missing cell with
 * its locate hint, the waveform with its playhead, and plain text. The last test checks the two
 * functions that convert between a position in the waveform and a fraction of the sample.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Project/SampleRowPainter.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Column ids, not positions: the painter picks what to draw by them.
constexpr int nameColumn = 2, waveColumn = 3;

// The name goes into both the name field and the first cell, as in a row that comes from the
// model.
SampleRowView namedRow (const juce::String& name, const juce::String& badge = {}, bool ambiguous = false)
{
    SampleRowView row;
    row.name = name;
    row.cells[0].text = name;
    row.originLabel = badge;
    row.ambiguous = ambiguous;
    return row;
}

// hasChoice on a missing row means that the user chose a file and that it is gone too, hence the
// parameter's name.
SampleRowView missingRow (bool canLocate, int matches, bool choiceGone)
{
    auto row = namedRow ("Kick.wav");
    row.uid = "missing:/old/Kick.wav";
    row.missing = true;
    row.waveCell.text = "missing";
    row.canLocate = canLocate;
    row.candidateCount = matches;
    row.hasChoice = choiceGone;
    return row;
}

// A width of 0 makes the image end at the cell's right edge. A larger width leaves room to the
// right, where a check can find anything painted past the cell.
PaintedText paintOne (const SampleRowView& row, int column, juce::Rectangle<int> cell, bool hover = false,
                      std::optional<double> playhead = {}, juce::Image* picture = nullptr, int width = 0)
{
    return paintedTextOf (width > 0 ? width : cell.getRight(), cell.getBottom(), [&] (juce::Graphics& g)
    {
        // Whether the row counts as sounding follows from the playhead here, so a case cannot ask
        // for one without the other.
        SampleRowPainter::paintCell (g, cell, row, column, playhead.has_value(), playhead, nullptr, 0.0, hover);
    }, picture);
}

} // namespace

TEST (SampleRowPainter, TheBadgeFollowsTheNameAndNeverLeavesTheCell)
{
    const auto badgeFont = TonvikLookAndFeel::font (10.0f, false);
    const struct { const char* label; bool ambiguous; juce::Colour colour; } badges[] = {
        { "sample folder", false, Palette::accent },
        { "ambiguous", true, Palette::warning },
    };
    for (const auto& badge : badges)
    {
        // Measured with the badge's own font, as the limits below are exact to a few pixels and
        // must follow the font of the machine.
        const int badgeW = TextMeasure::width (badge.label, badgeFont);

        // A short name: the badge box starts 6 px after the name's own width.
        const auto shortName = namedRow ("Kick.wav", badge.label, badge.ambiguous);
        const int nameW = TextMeasure::width ("Kick.wav", TonvikLookAndFeel::font (11.0f, false));
        juce::Image picture;
        auto text = paintOne (shortName, nameColumn, { 0, 0, 260, 32 }, false, {}, &picture);
        const auto* label = text.find (badge.label);
        ASSERT_NE (label, nullptr) << badge.label;
        EXPECT_EQ (label->colour, badge.colour) << badge.label;
        const int boxX = nameW + 6;
        // The box is the label plus 12 px, 6 on either side, so its centre is boxX plus half of
        // that.
        EXPECT_NEAR (label->bounds.getCentreX(), boxX + (badgeW + 12) / 2.0f, 2.0f) << badge.label << ": centred in its box";
        // Looks at a strip 2 px wide where the box must begin. A badge placed elsewhere leaves it
        // without the outline's colour.
        EXPECT_GT (countNear (picture, { boxX, 8, 2, 16 }, badge.colour.withAlpha (0.45f), 40), 3) << badge.label << ": the outline";

        // A long name is cut so that the badge ends at the cell's right edge.
        auto longName = namedRow ("A very long sample name that never fits into the cell.wav", badge.label, badge.ambiguous);
        // The cell ends at 200 in an image of 240, so the last 40 px have to stay blank.
        text = paintOne (longName, nameColumn, { 0, 0, 200, 32 }, false, {}, &picture, 240);
        label = text.find (badge.label);
        ASSERT_NE (label, nullptr);
        EXPECT_LE (label->bounds.getRight(), 200.0f) << badge.label;
        // Counted back from the right edge: the box takes badgeW + 12 and the gap before it 6, so
        // the name ends at 200 - badgeW - 18 and the box starts 6 px later.
        EXPECT_GE (label->bounds.getX(), (float) (200 - badgeW - 18 + 6)) << badge.label << ": starts where the name area ends";
        EXPECT_TRUE (isBlank (picture.getClippedImage ({ 200, 0, 40, 32 }))) << badge.label;
    }

    // Without a badge the name starts at the cell's left edge, not 6 px in.
    const auto text = paintOne (namedRow ("Kick.wav"), nameColumn, { 0, 0, 260, 32 });
    ASSERT_NE (text.find ("Kick.wav"), nullptr);
    EXPECT_LT (text.find ("Kick.wav")->bounds.getX(), 3.0f);
    EXPECT_EQ (text.colourOf ("Kick.wav"), Palette::textMuted);
}

TEST (SampleRowPainter, MissingCellsSayHowToLocateThem)
{
    // The locate hint needs both the hover and canLocate, and it wins over the note about a gone
    // choice. The number of matches is named from 2 upwards: 3 gives "3 matches", while 1 and 0
    // give the plain "Locate...".
    const struct { bool hover, canLocate; int matches; bool choiceGone; const char* side; juce::Colour sideColour; bool filled; } cases[] = {
        { true, true, 3, false, "3 matches · Locate...", Palette::accentBright, true },
        { true, true, 1, false, "Locate...", Palette::accentBright, true },
        { true, true, 0, true, "Locate...", Palette::accentBright, true },
        { false, true, 3, true, "your choice is gone", Palette::warning, false },
        { false, true, 0, false, "", {}, false },
        { true, false, 0, true, "your choice is gone", Palette::warning, false }, // hover without a way to locate
    };
    for (const auto& c : cases)
    {
        const auto row = missingRow (c.canLocate, c.matches, c.choiceGone);
        juce::Image picture;
        const auto text = paintOne (row, waveColumn, { 0, 0, 200, 32 }, c.hover, {}, &picture);
        const auto label = juce::String (c.side) + " hover " + juce::String ((int) c.hover);

        const auto* missing = text.find ("missing");
        ASSERT_NE (missing, nullptr) << label;
        EXPECT_EQ (missing->colour, Palette::warning) << label;
        EXPECT_NEAR (missing->bounds.getX(), 8.0f, 2.0f) << label << ": at the left";
        if (juce::String (c.side).isEmpty())
            EXPECT_EQ (text.all(), "missing") << label;
        else
        {
            EXPECT_TRUE (text.has (juce::String::fromUTF8 (c.side))) << label << ": " << text.all();
            // Looks for the last five characters, because the right edge is measured on the run
            // that ends the text.
            const auto* side = text.find (PaintedText::squeezed (juce::String::fromUTF8 (c.side)).getLastCharacters (5));
            ASSERT_NE (side, nullptr) << label;
            EXPECT_EQ (side->colour, c.sideColour) << label;
            // 200 less the same 8 px that the left text keeps from its edge.
            EXPECT_NEAR (side->bounds.getRight(), 192.0f, 2.0f) << label << ": right aligned";
        }
        if (c.matches < 2 || ! c.hover)
        {
            EXPECT_FALSE (text.has ("matches")) << label;
        }

        if (c.filled)
        {
            // The frame runs 3 px inside the cell, so y 3 is its top edge and y 6 is already the
            // fill.
            EXPECT_EQ (picture.getPixelAt (100, 3), Palette::accent) << label << ": the frame";
            EXPECT_EQ (picture.getPixelAt (100, 6), Palette::accentTint) << label << ": the fill";
        }
        else
        {
            // Dashes of 3 px and gaps of 3 px along the top edge.
            int dashPixels = 0;
            for (int x = 3; x < 197; ++x)
                dashPixels += near (picture.getPixelAt (x, 3), Palette::outlineStrong, 40) ? 1 : 0;
            EXPECT_GT (dashPixels, 60) << label;
            EXPECT_LT (dashPixels, 140) << label << ": with gaps";
            EXPECT_EQ (picture.getPixelAt (100, 16).getAlpha(), 0) << label << ": not filled";
        }
    }
}

TEST (SampleRowPainter, NarrowCellsDrawNothingOutsideThemselves)
{
    const auto badge = namedRow ("Kick.wav", "sample folder");
    const SampleRowView rows[] = { missingRow (true, 3, true), badge };
    // All three widths are below the paddings and boxes that the painter subtracts, which could
    // turn a width negative or push a badge out to the left.
    for (const int width : { 0, 4, 15 })
        for (const auto& row : rows)
            for (const bool hover : { false, true })
            {
                juce::Image picture;
                // Starts at x 20 in an image of 80, so there is empty space on both sides to catch
                // spilled pixels.
                const juce::Rectangle<int> cell (20, 0, width, 32);
                paintOne (row, row.missing ? waveColumn : nameColumn, cell, hover, {}, &picture, 80);
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 80; ++x)
                        if (! cell.contains (x, y))
                        {
                            // Stops at the first stray pixel, as one mistake could otherwise
                            // report a failure for thousands of them.
                            ASSERT_EQ (picture.getPixelAt (x, y).getAlpha(), 0) << width << " " << row.name << " at " << x << "," << y;
                        }
            }
}

TEST (SampleRowPainter, WaveformsPlainCellsAndThePlayhead)
{
    SampleRowView row = namedRow ("Loop.wav");
    row.uid = "12";
    row.cells[1].text = "2.00 s";
    // A hundred equal points give bars over the whole width, so the count below does not depend on
    // where it looks.
    for (size_t i = 0; i < 100; ++i)
        row.wavePoints.push_back ({ -0.6f, 0.6f, 0.3f, 0.3f, 0.4f });

    juce::Image picture;
    // The playhead at 0.5 of a 200 px cell stands at x 100.
    paintOne (row, waveColumn, { 0, 0, 200, 32 }, false, 0.5, &picture);
    EXPECT_GT (countNear (picture, { 0, 0, 200, 32 }, juce::Colour (0xFF78440E), 60), 100) << "the bars";
    for (int y = 0; y < 31; ++y)
        EXPECT_EQ (picture.getPixelAt (100, y), Palette::text) << "the playhead at y " << y;
    EXPECT_EQ (picture.getPixelAt (100, 31).getAlpha(), 0) << "h - 1 high";

    // The waveform is not computed yet: the cell's text, or "unknown".
    row.wavePoints.clear();
    // The playhead is passed again on purpose: without wave points it must not be drawn.
    auto text = paintOne (row, waveColumn, { 0, 0, 200, 32 }, false, 0.5, &picture);
    EXPECT_EQ (text.all(), "unknown");
    EXPECT_EQ (countNear (picture, { 100, 0, 1, 32 }, Palette::text), 0) << "no playhead without wave points";

    // Plain cells start 6 px in, in grey.
    text = paintOne (row, 4, { 0, 0, 70, 32 });
    ASSERT_NE (text.find ("2.00"), nullptr);
    EXPECT_NEAR (text.find ("2.00")->bounds.getX(), 6.0f, 1.5f);
    EXPECT_EQ (text.colourOf ("2.00"), Palette::textMuted);
    EXPECT_TRUE (paintOne (row, 9, { 0, 0, 30, 32 }).runs.empty()) << "another column paints nothing";
}

TEST (SampleRowPainter, WavePositionsAndFractions)
{
    const juce::Rectangle<int> cell (100, 0, 200, 32);
    // 150 is 50 px into a cell of 200, so 0.25. Positions left or right of the cell are clamped to
    // 0 and 1, as a drag can leave it.
    const struct { int x; double fraction; } clicks[] = { { 50, 0.0 }, { 100, 0.0 }, { 150, 0.25 }, { 300, 1.0 }, { 900, 1.0 } };
    for (const auto& c : clicks)
        EXPECT_DOUBLE_EQ (sampleWaveFraction (cell, c.x), c.fraction) << c.x;
    // A width of 0 must give 0.0 instead of a division by zero.
    EXPECT_DOUBLE_EQ (sampleWaveFraction ({ 100, 0, 0, 32 }, 150), 0.0) << "a cell without width";

    // 0.5 gives 100 + 100 = 200. A fraction of 1.0 would give 300, the first pixel outside the
    // cell, so the result is held at the last column, 299.
    const struct { double fraction; int x; } marks[] = { { -1.0, 100 }, { 0.0, 100 }, { 0.5, 200 }, { 1.0, 299 }, { 2.0, 299 } };
    for (const auto& m : marks)
        EXPECT_EQ (sampleWaveX (cell, m.fraction), m.x) << m.fraction;
}
