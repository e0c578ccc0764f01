/*
 * Lays out and paints a table of labelled, wrapped texts, or a single message in its place. The
 * setters only swap the content and repaint, so the owner has to ask `heightForWidth` again and
 * set new bounds afterwards. Measuring and painting share `linesFor` and `wrapWidth`; both must
 * count the same lines, or rows drift out of the height the owner reserved.
 */
#include "UI/MusicDna/MusicDnaSendTable.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
const juce::Colour background (0xFF121417), outline (0xFF333840), labelColour (0xFF8B9099), dimColour (0xFF6A7078),
    textColour (0xFFE6E8EA), divider (0xFF262A30);

constexpr int headingHeight = 24, lineHeight = 16;

juce::Font rowFont()
{
    return TonvikLookAndFeel::font (11.0f, false);
}

/** Columns of a table of width w: label, gap, note; the text takes the rest. */
struct Columns
{
    // At w = 400 this gives label 150, note 70, gap 8, textX 166 and textWidth 156. At w = 200 the
    // label keeps 150, the note shrinks to 34, and gap and text get 0.
    explicit Columns (int w)
        : label (juce::jmin (w - 16, 150)),
          note (juce::jmin (w - 16 - label, 70)),
          gap (juce::jmin (8, w - 16 - label - note)),
          textX (label + gap + 8),
          textWidth (w - 16 - label - note - gap)
    {
    }

    // Members are initialised in this order, and each one reads those before it, so the order must
    // stay.
    int label, note, gap, textX, textWidth;
};

// The text column's width, with a floor of 40 so that a very narrow table still counts lines.
int wrapWidth (int w)
{
    // 244 is 16 + 150 + 70 + 8, the fixed parts of `Columns`, so from 244 up both give the same
    // text width.
    return w < 285 ? 40 : w - 244;
}

bool isHeading (const MusicDnaSendRow& row)
{
    return row.label.isEmpty();
}
} // namespace

void MusicDnaSendTable::setRows (std::vector<MusicDnaSendRow> newRows)
{
    rows = std::move (newRows);
    message.clear();
    repaint();
}

void MusicDnaSendTable::setMessage (const juce::String& text)
{
    // Copied before the rows go, so `text` may refer to a string inside one of them.
    message = text;
    rows.clear();
    repaint();
}

int MusicDnaSendTable::linesFor (const juce::String& text, int width)
{
    const auto font = rowFont();
    juce::AttributedString shaped;
    shaped.setJustification (juce::Justification::topLeft);
    shaped.append (text, font);
    juce::TextLayout layout;
    TextWrap::layOut (layout, shaped, (float) juce::jmax (1, width));
    return juce::jmax (1, (int) std::ceil (layout.getHeight() / font.getHeight()));
}

int MusicDnaSendTable::rowHeight (const MusicDnaSendRow& row, int width) const
{
    if (isHeading (row))
        return headingHeight;
    // Two lines give 16 * 2 + 6 = 38. `paint` repeats this sum, so change both together.
    return lineHeight * linesFor (row.text, wrapWidth (width)) + 6;
}

int MusicDnaSendTable::heightForWidth (int width) const
{
    if (message.isNotEmpty())
        return 40;
    int height = 16;
    for (const auto& row : rows)
        height += rowHeight (row, width);
    return height;
}

void MusicDnaSendTable::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (background);
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);
    g.setFont (rowFont());

    if (message.isNotEmpty())
    {
        g.setColour (labelColour);
        g.drawText (message, getLocalBounds().reduced (8), juce::Justification::centredLeft, true);
        return;
    }

    const int w = getWidth();
    const Columns columns (w);
    int y = 8;
    for (const auto& row : rows)
    {
        if (isHeading (row))
        {
            g.setColour (dimColour);
            g.setFont (TonvikLookAndFeel::font (10.0f, true));
            g.drawText (TonvikLocalisation::upperCase (row.text), 8, y + 6, w - 16, 18, juce::Justification::topLeft, true);
            g.setFont (rowFont());
            y += headingHeight;
            continue;
        }

        const int lines = linesFor (row.text, wrapWidth (w));
        const int h = lineHeight * lines + 6;
        g.setColour (labelColour);
        g.drawText (row.label, 8, y, columns.label, lineHeight, juce::Justification::centredLeft, true);
        g.setColour (dimColour);
        g.drawText (row.note, w - 8 - columns.note, y, columns.note, lineHeight, juce::Justification::centredRight, true);
        g.setColour (textColour);
        // The scale of 1.0 forbids squeezing glyphs, which would make the text differ from the
        // measured wrapping.
        g.drawFittedText (row.text, columns.textX, y, columns.textWidth, h, juce::Justification::topLeft, lines, 1.0f);
        g.setColour (divider);
        g.drawHorizontalLine (y + h - 1, 8.0f, (float) (w - 8));
        y += h;
    }
}
