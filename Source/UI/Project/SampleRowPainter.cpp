/*
 * Paints a table cell of a sample row into the rectangle it is given and keeps nothing between
 * calls. paintCell clips to the cell and picks the drawing by column id: the name with its badge,
 * the waveform, or plain text with side insets. The waveform path then splits into a missing-file
 * frame, a text while there are no points, or bars with the playhead line on top. The free
 * functions at the end turn a pixel into a fraction of the sample and back, for code that handles
 * clicks.
 */
#include "UI/Project/SampleRowPainter.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

namespace
{
namespace Column
{
constexpr int name = 2, waveform = 3, length = 4, tempo = 5, key = 6, track = 7, used = 8;
}

const juce::Colour quietBars { (juce::uint32) 0xFF78440E };
const juce::Colour loudBars { (juce::uint32) 0xFFB86A20 };

constexpr float plainTextSize = 11.0f, sideTextSize = 10.0f, badgeTextSize = 10.0f;
// Text that is too wide may be squeezed to 85 % of its width before drawFittedText cuts it with an
// ellipsis.
constexpr float plainMinimumScale = 0.85f;

void drawPlain (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (plainTextSize, false));
    g.drawFittedText (text, area, juce::Justification::centredLeft, 1, plainMinimumScale);
}

// Leaves 6 px free on both sides. plainCellWidth adds the same 12 px, so the two must change
// together or measured columns will cut their text. A cell narrower than 12 px yields width 0, not
// a negative one.
juce::Rectangle<int> plainTextArea (juce::Rectangle<int> cell)
{
    return { cell.getX() + 6, cell.getY(), juce::jmax (cell.getWidth() - 12, 0), juce::jmax (cell.getHeight(), 0) };
}

void paintName (juce::Graphics& g, juce::Rectangle<int> r, const SampleRowView& row)
{
    const auto& name = row.cells[0].text;
    if (row.originLabel.isEmpty())
    {
        drawPlain (g, name, r);
        return;
    }

    const int badgeW = TextMeasure::width (row.originLabel, TonvikLookAndFeel::font (badgeTextSize, false));
    const int nameW = TextMeasure::width (name, TonvikLookAndFeel::font (plainTextSize, false));
    // The 18 px are a 6 px gap plus the 12 px the badge is wider than its text. In a 200 px cell
    // with a 40 px label the name gets 142 px; a long name puts the badge at 148, and its 52 px
    // end exactly at 200.
    const int nameArea = juce::jmax (0, r.getWidth() - badgeW - 18);
    drawPlain (g, name, { r.getX(), r.getY(), nameArea, r.getHeight() });

    // A short name pulls the badge along: with a 60 px name it starts at 66, not at the far end of
    // the name area.
    const int bx = r.getX() + juce::jmin (nameArea, nameW) + 6;
    const int by = r.getY() + r.getHeight() / 2 - 8;
    const auto colour = row.ambiguous ? Palette::warning : Palette::accent;
    g.setColour (colour.withAlpha (0.45f));
    g.drawRoundedRectangle ((float) bx + 0.5f, (float) by + 0.5f, (float) juce::jmax (badgeW + 11, 0), 15.0f, 8.0f, 1.0f);
    g.setColour (colour);
    g.setFont (TonvikLookAndFeel::font (badgeTextSize, false));
    g.drawText (row.originLabel, juce::Rectangle<int> (bx, by, badgeW + 12, 16), juce::Justification::centred, false);
}

void paintMissing (juce::Graphics& g, juce::Rectangle<int> r, const SampleRowView& row, bool hover)
{
    const bool hoverLocate = hover && row.canLocate;
    if (hoverLocate)
    {
        const juce::Rectangle<int> box (r.getX(), r.getY() + 3, juce::jmax (r.getWidth(), 0), juce::jmax (r.getHeight() - 6, 0));
        g.setColour (Palette::accentTint);
        g.fillRect (box);
        g.setColour (Palette::accent);
        g.drawRect (box, 1);
    }
    else
    {
        // The half-pixel offsets centre the 1 px stroke on whole pixels, so the lines stay sharp.
        // createDashedStroke returns the outline of the dashes, which is why the result is filled
        // and not stroked.
        juce::Path frame, dashed;
        frame.addRectangle ((float) r.getX() + 0.5f, (float) r.getY() + 3.5f, (float) juce::jmax (r.getWidth() - 1, 0),
                            (float) juce::jmax (r.getHeight() - 7, 0));
        const float dashes[] = { 3.0f, 3.0f };
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, frame, dashes, 2);
        g.setColour (Palette::outlineStrong);
        g.fillPath (dashed);
    }

    const int x0 = r.getX() + 8;
    int available = juce::jmax (r.getWidth() - 16, 0);
    const auto side = SampleRowPainter::missingSideText (row, hover);
    if (side.isNotEmpty())
    {
        const auto font = TonvikLookAndFeel::font (sideTextSize, false);
        // The side text may take at most two thirds of the room, so the main text keeps some. With
        // 120 px available a long side text gets 80, the gap 6 and the main text 34.
        const int sideW = juce::jmin (TextMeasure::width (side, font), 2 * available / 3, available);
        const int gap = juce::jmin (available - sideW, 6);
        g.setColour (hoverLocate ? Palette::accentBright : Palette::warning);
        g.setFont (font);
        g.drawFittedText (side, { x0 + available - sideW, r.getY(), sideW, r.getHeight() }, juce::Justification::centredRight,
                          1, plainMinimumScale);
        available -= sideW + gap;
    }

    g.setColour (Palette::warning);
    g.setFont (TonvikLookAndFeel::font (plainTextSize, false));
    g.drawFittedText (row.waveCell.text, { x0, r.getY(), available, r.getHeight() }, juce::Justification::centredLeft, 1,
                      plainMinimumScale);
}

void paintWaveform (juce::Graphics& g, juce::Rectangle<int> r, const SampleRowView& row, bool sounding,
                    std::optional<double> playhead, const BarMotion* motion, double now, bool hover)
{
    if (row.missing)
        paintMissing (g, r, row, hover);
    else if (row.wavePoints.empty())
        drawPlain (g, row.waveCell.text.isNotEmpty() ? row.waveCell.text : TRANS ("unknown"), r);
    else
    {
        // Without a picture there is no peak to scale by, so the bars are drawn at gain 1.
        const float gain = row.wavePicture != nullptr ? ClipPicture::pictureGain (row.wavePicture->peak) : 1.0f;
        ClipPicture::paintWaveformBars (g, r, row.wavePoints, quietBars, loudBars, motion,
                                        sounding ? playhead : std::nullopt, now, 1.0, gain);
    }

    // The line depends on the playhead alone, not on sounding; SamplesView passes a playhead just
    // for the row that sounds.
    if (playhead.has_value() && ! row.wavePoints.empty())
    {
        g.setColour (Palette::text);
        g.fillRect (ClipPicture::xAt (r, *playhead), r.getY(), 1, r.getHeight() - 1);
    }
}
} // namespace

namespace SampleRowPainter
{
int plainCellWidth (const juce::String& text)
{
    return TextMeasure::width (text, TonvikLookAndFeel::font (plainTextSize, false)) + 12;
}

juce::String missingSideText (const SampleRowView& row, bool hover)
{
    // Hovering a row that can be located wins over the note about a lost choice. Three candidates
    // give "3 matches" and "Locate..." with a dot between them; one or none gives "Locate..."
    // alone.
    if (hover && row.canLocate)
    {
        if (row.candidateCount >= 2)
            return TRANS ("COUNT matches").replace ("COUNT", ShownNumber::count (row.candidateCount))
                 + juce::String::fromUTF8 (" \xc2\xb7 ") + TRANS ("Locate...");
        return TRANS ("Locate...");
    }
    return row.hasChoice ? TRANS ("your choice is gone") : juce::String();
}

void paintCell (juce::Graphics& g, juce::Rectangle<int> cell, const SampleRowView& row, int columnId, bool sounding,
                std::optional<double> playhead, const BarMotion* motion, double now, bool hover)
{
    // Badges and frames are laid out from the cell's width and would spill out of narrow cells.
    juce::Graphics::ScopedSaveState keep (g);
    g.reduceClipRegion (cell);
    switch (columnId)
    {
        case Column::name:     paintName (g, cell, row); break;
        case Column::waveform: paintWaveform (g, cell, row, sounding, playhead, motion, now, hover); break;
        // The waveform has its own waveCell, so cells skips it: column 4 reads cells[1] and column
        // 8 reads cells[5].
        case Column::length:   drawPlain (g, row.cells[1].text, plainTextArea (cell)); break;
        case Column::tempo:    drawPlain (g, row.cells[2].text, plainTextArea (cell)); break;
        case Column::key:      drawPlain (g, row.cells[3].text, plainTextArea (cell)); break;
        case Column::track:    drawPlain (g, row.cells[4].text, plainTextArea (cell)); break;
        case Column::used:     drawPlain (g, row.cells[5].text, plainTextArea (cell)); break;
        default:               break;
    }
}
} // namespace SampleRowPainter

double sampleWaveFraction (juce::Rectangle<int> cell, int x)
{
    if (cell.getWidth() <= 0)
        return 0.0;
    // Positions outside the cell are clamped. For a cell at x 100 that is 200 px wide, 150 gives
    // 0.25, 90 gives 0 and 320 gives 1.
    return juce::jlimit (0.0, 1.0, (double) (x - cell.getX()) / (double) cell.getWidth());
}

int sampleWaveX (juce::Rectangle<int> cell, double fraction)
{
    // Uses the same mapping as the painted playhead line, so both land on the same pixel column.
    return ClipPicture::xAt (cell, fraction);
}
