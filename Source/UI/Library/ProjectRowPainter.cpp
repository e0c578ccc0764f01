/*
 * Draws the project table's rows from a ProjectRowView: paintBackground for the whole row,
 * paintCell for the plain text columns, paintName and paintMaster for the two columns with a
 * layout of their own. cellText and nameCellText choose the words, and drawLine puts them on
 * screen in whatever font the caller has set on the graphics context. versionArrow, masterButton
 * and masterWaveArea give the rectangles that ProjectTable also uses for placing the arrow and for
 * hit tests, so drawing and clicking must keep sharing them. Nothing is kept between calls, and
 * widths are clamped at zero for columns dragged narrow.
 */
#include "UI/Library/ProjectRowPainter.h"

#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/MiniArrangement.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ProjectListModel.h"

#include <cmath>

namespace ProjectRowPainter
{
namespace
{
using Column = ProjectListModel::Column;

const juce::Colour waveBase (0xFF78440E);
const juce::Colour waveBright (0xFFB86A20);
constexpr int textInset = 6;
// Text may be narrowed to 90 % of its width before drawFittedText shortens it with an ellipsis.
constexpr float minimumSqueeze = 0.9f;
// The slot is wider than the badge: 28 - 22 leaves 3 px on each side of it.
constexpr int badgeWidth = 22, badgeHeight = 14, badgeSlot = 28;
constexpr int pillHeight = 14;
constexpr int arrowSlot = 20, olderIndent = 16;
constexpr int masterButtonWidth = 30;

// Drawing and measuring both take the font from here; an offset computed from TextMeasure is right
// only while the two agree.
juce::Font cellFont()
{
    return TonvikLookAndFeel::font (11.0f, false);
}

// Uses the font currently set on g, so callers set it first.
void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
{
    // Names in a script the interface family lacks take their glyphs from a fallback family,
    // clipped rather than shortened.
    const bool ascii = juce::CharPointer_ASCII::isValidString (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // Plain ASCII skips the coverage lookup, which then runs only for names with other characters.
    if (! ascii && ! InterfaceFont::familyCovers (InterfaceFont::family(), text))
    {
        InterfaceFont::drawLine (g, text, area, g.getCurrentFont(), colour, juce::Justification::centredLeft);
        return;
    }
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centredLeft, 1, minimumSqueeze);
}

// The cell less 6 px on the left and right; a cell under 12 px wide gives zero width, not a
// negative one.
juce::Rectangle<int> textAreaOf (juce::Rectangle<int> cell)
{
    return { cell.getX() + textInset, cell.getY(), juce::jmax (cell.getWidth() - 2 * textInset, 0), cell.getHeight() };
}

// Puts dateTooltip in a small filled pill to the right of the date. It leaves the pill's font set
// on g, so it has to come last in its cell.
void paintRemovedPill (juce::Graphics& g, juce::Rectangle<int> cell, juce::Rectangle<int> text, const ProjectRowView& row)
{
    const int dateWidth = TextMeasure::width (row.dateText, cellFont());
    const auto pillFont = TonvikLookAndFeel::font (9.0f, false);
    const int pillText = TextMeasure::width (row.dateTooltip, pillFont);
    const int space = juce::jmax (text.getWidth() - (dateWidth + textInset), 0);
    // The pill is dropped whole when it doesn't fit. With 100 px of text area and a 50 px date,
    // 100 - (50 + 6) = 44 px remain, enough for pill text of up to 36 px plus 4 px of padding at
    // each end.
    if (space < pillText + 8)
        return;
    const int x = text.getX() + dateWidth + textInset;
    const int y = cell.getY() + (cell.getHeight() - pillHeight) / 2;
    g.setColour (Palette::raised);
    g.fillRoundedRectangle ((float) x, (float) y, (float) (pillText + 8), (float) pillHeight, 3.0f);
    g.setColour (Palette::textFaint);
    g.setFont (pillFont);
    g.drawFittedText (row.dateTooltip, { x + 4, y, pillText, pillHeight }, juce::Justification::centredLeft, 1,
                      minimumSqueeze);
}
} // namespace

void paintBackground (juce::Graphics& g, juce::Rectangle<int> area, bool selected)
{
    g.setColour (selected ? Palette::accentTint : Palette::background);
    g.fillRect (area);
    g.setColour (Palette::raised);
    // An area of zero height gets no separator, instead of one drawn above its top edge.
    const int line = juce::jmin (area.getHeight(), 1);
    g.fillRect (area.getX(), area.getBottom() - line, area.getWidth(), line);
}

void paintCell (juce::Graphics& g, int columnId, juce::Rectangle<int> area, const ProjectRowView& row)
{
    // Counts on the plain columns' ids lying together from Key to Midi; a new plain column with an
    // id outside that range would stay blank.
    if (columnId < Column::Key || columnId > Column::Midi)
        return;
    const auto text = textAreaOf (area);
    const auto grey = row.removed ? Palette::textFaint : Palette::textMuted;
    g.setFont (cellFont());

    const auto shown = cellText (columnId, row);
    switch (columnId)
    {
        case Column::Edited:
            drawLine (g, shown, text, grey);
            if (row.removed)
                paintRemovedPill (g, area, text, row);
            break;
        case Column::Daw:
        {
            // In a narrow cell the slot shrinks to the text width and the badge stays centred on
            // it: at 20 px it starts at (20 - 22) / 2 = -1 and the text beside it gets no room.
            const int slot = juce::jmin (text.getWidth(), badgeSlot);
            TonvikLookAndFeel::drawDawBadge (g, juce::Rectangle<int> (text.getX() + (slot - badgeWidth) / 2,
                                                                      area.getY() + (area.getHeight() - badgeHeight) / 2,
                                                                      badgeWidth, badgeHeight).toFloat(),
                                             row.sourceFormat, 9.0f);
            // drawLine reads the font from g, so it is set again after the badge has been drawn
            // with its own size.
            g.setFont (cellFont());
            drawLine (g, shown, text.withTrimmedLeft (slot), grey);
            break;
        }
        case Column::Content:
            // The warning colour goes with the text cellText picks in this case, the detail line
            // on missing samples. This column keeps the muted colour on removed rows, where the
            // others turn faint.
            drawLine (g, shown, text, row.hasMissingSamples ? Palette::warning : Palette::textMuted);
            break;
        case Column::Plugins:
            drawLine (g, shown, text, grey);
            if (row.pluginCountKnown && row.pluginsMissingText.isNotEmpty())
            {
                // The suffix starts 5 px after the measured count, which works because the count
                // was drawn in the same cellFont. A count that fills the cell leaves the suffix
                // zero width.
                const int offset = TextMeasure::width (shown, cellFont()) + 5;
                drawLine (g, row.pluginsMissingText,
                          { text.getX() + offset, text.getY(), juce::jmax (text.getWidth() - offset, 0), text.getHeight() },
                          Palette::warning);
            }
            break;
        default:
            drawLine (g, shown, text, grey);
            break;
    }
}

juce::String cellText (int columnId, const ProjectRowView& row)
{
    switch (columnId)
    {
        case Column::Key:           return row.keyText;
        case Column::Tempo:         return row.tempoText;
        case Column::TimeSignature: return row.timeSignatureText;
        case Column::Edited:        return row.dateText;
        case Column::Daw:           return row.dawText;
        case Column::Version:       return row.versionText;
        case Column::Content:       return row.hasMissingSamples ? row.contentDetail : row.contentText;
        case Column::Plugins:       return row.pluginsText;
        case Column::Samples:       return row.samplesText;
        case Column::Midi:          return row.midiText;
        default:                    return {};
    }
}

// Name and hint form one string, so paintName measures, colours and shortens them together, the
// hint being cut first.
juce::String nameCellText (const ProjectRowView& row)
{
    return row.folderHint.isNotEmpty() ? row.nameText + "  " + row.folderHint : row.nameText;
}

juce::String versionsBadgeText (int olderVersions)
{
    return countedText (olderVersions, "+ 1 version", "+ COUNT versions");
}

// Works from left to right: each part taken off the front moves x and lowers available by the same
// amount, so x + available stays at the cell's right inset.
void paintName (juce::Graphics& g, juce::Rectangle<int> bounds, const ProjectRowView& row)
{
    int available = juce::jmax (bounds.getWidth() - 2 * textInset, 0);
    int x = bounds.getX() + textInset;
    // The arrow's slot is left free even on rows without older versions, so that all names that
    // aren't removed line up. Removed rows start at the inset.
    if (! row.removed)
    {
        const int slot = juce::jmin (available, arrowSlot);
        x += slot;
        available -= slot;
    }
    // Comes on top of the arrow slot: an older version's name starts at 6 + 20 + 16 = 42 px.
    if (row.isOlderVersion)
    {
        const int indent = juce::jmin (available, olderIndent);
        x += indent;
        available -= indent;
    }

    const auto text = nameCellText (row);
    // The order sets the priority: an unavailable file shows as danger even when the row is also
    // removed or an older version.
    const auto colour = ! row.available ? Palette::danger
                      : row.removed ? Palette::textMuted
                      : row.isOlderVersion ? Palette::textSecondary
                      : Palette::text;
    const auto nameFont = TonvikLookAndFeel::font (12.0f, true);
    g.setFont (nameFont);

    if (row.olderVersionCount <= 0)
    {
        drawLine (g, text, { x, bounds.getY(), available, bounds.getHeight() }, colour);
        return;
    }

    const auto badge = versionsBadgeText (row.olderVersionCount);
    const int badgeText = TextMeasure::width (badge, cellFont());
    const int pill = badgeText + 12;
    const int nameWidth = TextMeasure::width (text, nameFont) + 1;
    // The name gives way to the pill. With 200 px available and an 80 px pill, the name gets at
    // most 200 - 80 - 8 = 112 px, and a 60 px name takes just 60. When less than 9 px would remain
    // beside the pill, the name gets nothing.
    const int nameBox = juce::jmin (available, nameWidth, available - pill >= 9 ? available - pill - 8 : 0);
    drawLine (g, text, { x, bounds.getY(), nameBox, bounds.getHeight() }, colour);

    const int rest = available - nameBox;
    const int gap = juce::jmin (rest, 8);
    // With enough room the last term is 0 and the pill follows the 8 px gap. With 52 px left for
    // an 80 px pill it becomes (52 - 80) / 2 = -14, which centres the pill on the space and lets
    // it overhang both ends.
    const int pillX = x + nameBox + gap + (juce::jmin (rest - gap, pill) - pill) / 2;
    const int pillY = bounds.getY() + (bounds.getHeight() - 16) / 2;
    g.setColour (Palette::textFaint);
    // The half-pixel offset puts the 1 px outline on whole pixels; 15 px of height plus the stroke
    // fill the 16 px box.
    g.drawRoundedRectangle ((float) pillX + 0.5f, (float) pillY + 0.5f, (float) juce::jmax (pill - 1, 0), 15.0f, 7.5f, 1.0f);
    g.setFont (cellFont());
    drawLine (g, badge, { pillX + 6, pillY, juce::jmax (badgeText, 0), 16 }, Palette::textSecondary);
}

// Must match the slot paintName leaves free: the same inset and the same 20 px limit, or the arrow
// would cover the name.
juce::Rectangle<int> versionArrow (juce::Rectangle<int> cell)
{
    return { cell.getX() + textInset, cell.getY(), juce::jmin (juce::jmax (cell.getWidth() - 2 * textInset, 0), arrowSlot),
             juce::jmax (cell.getHeight(), 0) };
}

// Both shapes are the same chevron turned by 90 degrees, 12 px across and 6 px deep, around the
// centre of the bounds.
void paintVersionArrow (juce::Graphics& g, juce::Rectangle<int> bounds, bool open, bool highlighted)
{
    const float cx = (float) (bounds.getX() + bounds.getWidth() / 2);
    const float cy = (float) (bounds.getY() + bounds.getHeight() / 2);
    juce::Path chevron;
    if (open)
    {
        chevron.startNewSubPath (cx - 6.0f, cy - 2.5f);
        chevron.lineTo (cx, cy + 3.5f);
        chevron.lineTo (cx + 6.0f, cy - 2.5f);
    }
    else
    {
        chevron.startNewSubPath (cx - 2.5f, cy - 6.0f);
        chevron.lineTo (cx + 3.5f, cy);
        chevron.lineTo (cx - 2.5f, cy + 6.0f);
    }
    g.setColour (highlighted ? Palette::text : Palette::textMuted);
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Takes the full cell height, and less than 30 px of width only when the cell itself is narrower.
juce::Rectangle<int> masterButton (juce::Rectangle<int> cell)
{
    return { cell.getX(), cell.getY(), juce::jlimit (0, masterButtonWidth, cell.getWidth()), cell.getHeight() };
}

juce::Rectangle<int> masterWaveArea (juce::Rectangle<int> cell)
{
    const int button = masterButton (cell).getWidth();
    const int rest = cell.getWidth() - button;
    // Keeps 6 px free on either side and 8 px above and below. A 150 px cell has 120 px right of
    // the button and gives a 108 px area; with 12 px or less left over, the width is 0.
    return { cell.getX() + button + 6, cell.getY() + 8, rest < 13 ? 0 : rest - 12, juce::jmax (cell.getHeight() - 16, 0) };
}

void paintPlayButton (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour, bool playing)
{
    const float cx = (float) (area.getX() + area.getWidth() / 2);
    const float cy = (float) (area.getY() + area.getHeight() / 2);
    const juce::Rectangle<float> circle (cx - 8.5f, cy - 8.5f, 17.0f, 17.0f);
    g.setColour (colour);
    if (playing)
    {
        g.fillEllipse (circle);
        g.setColour (Palette::onAccent);
        // The two bars mirror each other around the centre, from -3.5 to -1 and from +1 to +3.5.
        g.fillRect (cx - 3.5f, cy - 4.0f, 2.5f, 8.0f);
        g.fillRect (cx + 1.0f, cy - 4.0f, 2.5f, 8.0f);
        return;
    }
    g.drawEllipse (circle, 1.4f);
    juce::Path triangle;
    // The tip reaches further right than the base does left, which brings the triangle's centre of
    // mass close to the circle's centre.
    triangle.addTriangle (cx - 2.5f, cy - 4.5f, cx - 2.5f, cy + 4.5f, cx + 4.5f, cy);
    g.fillPath (triangle);
}

// Takes the cases in order: neither master nor preview gives text without a button, a missing
// master with a preview gives the preview, and everything else, unavailable files included, gives
// the master with its waveform.
void paintMaster (juce::Graphics& g, juce::Rectangle<int> bounds, const ProjectRowView& row, bool playing,
                  std::optional<double> fraction)
{
    const auto button = masterButton (bounds);
    const auto area = masterWaveArea (bounds);
    // The same limits at which masterWaveArea becomes empty, so the picture painters are never
    // given an area without width or height.
    const bool fits = bounds.getHeight() - 16 > 0 && bounds.getWidth() - button.getWidth() >= 13;
    g.setFont (cellFont());

    if (row.available && row.masterMissing && ! row.previewShown)
    {
        drawLine (g, TRANS ("(no master)"), textAreaOf (bounds), Palette::textFaint);
        return;
    }
    if (row.available && row.masterMissing)
    {
        paintPlayButton (g, button, Palette::accent, playing);
        // Without a picture, with one of zero length, or in a cell too small for it, the preview
        // is described in words. MasterCell puts the play status into previewDetail while the row
        // plays.
        if (row.previewPicture != nullptr && row.previewPicture->lengthTicks > 0 && fits)
        {
            MiniArrangement::paint (g, area, *row.previewPicture, fraction);
            if (fraction.has_value())
                ClipPicture::paintPlayhead (g, area, *fraction);
        }
        else
        {
            g.setFont (cellFont());
            drawLine (g, row.previewDetail.isNotEmpty() ? row.previewDetail : TRANS ("Preview"), area, Palette::textSecondary);
        }
        return;
    }

    // A master that can't be played gets a faint button that never shows as playing, whatever the
    // caller passes.
    const bool ready = row.available && row.masterFound;
    paintPlayButton (g, button, ready ? Palette::accent : Palette::textFaint, ready && playing);
    // Depends on the wave data alone, so a waveform already held is drawn beside a faint button
    // too.
    if (! row.masterWave.empty() && fits)
    {
        ClipPicture::paintWaveform (g, area, row.masterWave, waveBase, waveBright);
        if (fraction.has_value())
            ClipPicture::paintPlayhead (g, area, *fraction);
    }
}
} // namespace ProjectRowPainter
