/*
 * Measures and paints two boxed columns of wrapped text, each line with a tick or a cross beside
 * it. Height follows from width: resized asks heightForWidth and corrects the component's own
 * height, and paint then gives both boxes that full height. columnHeight and paintColumn add up
 * the same fonts, widths and gaps, so a change to one must be made in the other or the rows no
 * longer fill the box.
 */
#include "UI/Widgets/Settings/ConsentLists.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
constexpr int columnGap = 12, padding = 12, headingTop = 10, headingGap = 6, minimumRow = 20;
// The text starts 31 px in and ends 12 px before the right edge, which makes the 43 px taken from
// the column width.
constexpr int lineIndent = 31, lineRoom = 43; // the mark's column and both margins

juce::Font headingFont() { return TonvikLookAndFeel::font (10.0f, false); }
juce::Font lineFont() { return TonvikLookAndFeel::font (11.0f, false); }

// The division drops an odd pixel, which widens the gap because paint anchors the right column to
// the right edge: 401 px gives two columns of 194 and a gap of 13.
int columnWidthFor (int width)
{
    return (width - columnGap) / 2;
}
} // namespace

ConsentLists::ConsentLists (Column leftColumn, Column rightColumn)
    : left (std::move (leftColumn)), right (std::move (rightColumn))
{
}

int ConsentLists::columnHeight (const Column& column, int columnWidth)
{
    // Measured in capitals, as it is painted, since capitals can wrap differently. The last 10 px
    // are the bottom margin.
    int height = TextMeasure::wrappedHeight (TonvikLocalisation::upperCase (column.heading), headingFont(), columnWidth - 2 * padding)
               + headingTop + headingGap + 10;
    // For example, a 12 px heading and lines of 14, 14 and 28 px need 12 + 26 + 20 + 20 + 28 = 106
    // px.
    for (const auto& line : column.lines)
        height += juce::jmax (minimumRow, TextMeasure::wrappedHeight (line, lineFont(), columnWidth - lineRoom));
    return height;
}

int ConsentLists::heightForWidth (int width) const
{
    const int columnWidth = columnWidthFor (width);
    return juce::jmax (columnHeight (left, columnWidth), columnHeight (right, columnWidth));
}

void ConsentLists::resized()
{
    const int wanted = heightForWidth (getWidth());
    // This calls resized again. The width is unchanged, so the second pass wants the same height
    // and the recursion ends.
    if (getHeight() != wanted)
        setSize (getWidth(), wanted);
}

void ConsentLists::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int half = columnWidthFor (w);
    const int leftWidth = juce::jmin (w, half);
    const int rightWidth = juce::jmin (w - leftWidth, half);
    paintColumn (g, left, { 0, 0, leftWidth, h }, true);
    paintColumn (g, right, { w - rightWidth, 0, rightWidth, h }, false);
}

void ConsentLists::paintColumn (juce::Graphics& g, const Column& column, juce::Rectangle<int> box, bool ticks) const
{
    const auto boxF = box.toFloat();
    g.setColour (Palette::surface);
    g.fillRoundedRectangle (boxF, 6.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (boxF.reduced (0.5f), 6.0f, 1.0f);

    const int x = box.getX(), w = box.getWidth();
    const auto heading = TonvikLocalisation::upperCase (column.heading);
    const int headingHeight = TextMeasure::wrappedHeight (heading, headingFont(), w - 2 * padding);
    TextMeasure::drawWrapped (g, heading, headingFont(), Palette::textFaint,
                              { x + padding, box.getY() + headingTop, w - 2 * padding,
                                juce::jmin (headingHeight, box.getHeight() - 20) });

    const auto font = lineFont();
    const int oneLine = (int) std::ceil (font.getHeight());
    int rowTop = box.getY() + headingTop + headingHeight + headingGap;
    for (const auto& line : column.lines)
    {
        const int textHeight = TextMeasure::wrappedHeight (line, font, w - lineRoom);
        // Cut to what is left of the box, so a component that is too short gets shrunken rows. At
        // the height set by resized nothing is cut.
        const int rowHeight = juce::jmin (juce::jmax (minimumRow, textHeight), juce::jmax (0, box.getBottom() - rowTop));
        // Centres the text in its row: 14 px of text in a 20 px row starts 3 px down.
        const int textTop = rowTop + (rowHeight - textHeight) / 2;
        TextMeasure::drawWrapped (g, line, font, Palette::textSecondary,
                                  { x + lineIndent, textTop, w - lineRoom, juce::jmin (textHeight, rowHeight) });

        // Level with the first text line, however many lines the text wraps to.
        const float markX = (float) (x + padding), markY = (float) (textTop + oneLine / 2 - 6);
        // The mark is laid out in a 12 px square whose middle, 6 px down, sits on the middle of
        // the first text line.
        juce::Path mark;
        if (ticks)
        {
            mark.startNewSubPath (markX + 2.0f, markY + 6.5f);
            mark.lineTo (markX + 4.5f, markY + 9.0f);
            mark.lineTo (markX + 10.0f, markY + 3.5f);
        }
        else
        {
            mark.startNewSubPath (markX + 3.0f, markY + 3.0f);
            mark.lineTo (markX + 9.0f, markY + 9.0f);
            mark.startNewSubPath (markX + 9.0f, markY + 3.0f);
            mark.lineTo (markX + 3.0f, markY + 9.0f);
        }
        g.setColour (ticks ? Palette::success : Palette::textMuted);
        g.strokePath (mark, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        rowTop += rowHeight;
    }
}
