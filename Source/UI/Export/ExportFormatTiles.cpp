/*
 * Lays out, draws and operates a row of format tiles, where the number of a format is also its
 * index into the enabled flags and the tooltip reasons. Painting, clicks and tooltips take their
 * rectangles from tileBounds, so a tile reacts where it is drawn. A pick, by click or through
 * setFormat, stores the selection and asks for a repaint before it calls onPick, so the owner can
 * already read the new format there. Sizes are worked out from the current width on demand, with
 * no stored layout to refresh.
 */
#include "UI/Export/ExportFormatTiles.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
// rowHeight is tileTop plus tileHeight (27 + 54 = 81); tooltipAt relies on that sum for its lower
// limit.
constexpr int tileTop = 27, tileHeight = 54, singleWidth = 150, rowHeight = 81;
} // namespace

ExportFormatTiles::ExportFormatTiles()
{
    enabled.fill (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int ExportFormatTiles::tileWidth() const
{
    // The 166 is the single-files tile (150), four gaps of 2 between the DAW tiles and 8 around
    // the separator. A width of 916 gives tiles of 150.
    return (getWidth() - 166) / 5;
}

juce::Rectangle<int> ExportFormatTiles::tileBounds (ExportFormat format) const
{
    const auto f = (int) format;
    if (f == 0)
        return { getWidth() - singleWidth, tileTop, singleWidth, tileHeight };
    const auto t = tileWidth();
    // Formats 1 to 5 become columns 0 to 4. At a width of 916 the last one spans 608 to 758, and
    // the single-files tile starts at 766.
    const auto k = f - 1;
    return { (t + 2) * (k % 5), tileTop + (k / 5) * 62, t, tileHeight };
}

int ExportFormatTiles::separatorX() const
{
    // Halfway between the end of the last DAW tile, 5 * tileWidth() + 8, and the start of the
    // single-files tile, getWidth() - 150. At a width of 916 that is (758 + 766) / 2 = 762.
    return (getWidth() + 5 * tileWidth() - 142) / 2;
}

void ExportFormatTiles::setFormat (ExportFormat format)
{
    if (! formatEnabled (format))
        return;
    selected = format;
    repaint();
    if (onPick)
        onPick (format);
}

bool ExportFormatTiles::formatEnabled (ExportFormat format) const
{
    const auto f = (int) format;
    // The range test comes first, so a value outside the catalogue counts as disabled and does not
    // index the array.
    return f >= 0 && f < ExportFormatCatalog::count && enabled[(size_t) f];
}

void ExportFormatTiles::setEnabled (ExportFormat format, bool on, const juce::String& reason)
{
    const auto f = (int) format;
    if (f < 0 || f >= ExportFormatCatalog::count)
        return;
    enabled[(size_t) f] = on;
    // Kept even when the format is switched on; tooltipAt reads it for disabled tiles alone.
    disabledReason[(size_t) f] = reason;
    repaint();
}

void ExportFormatTiles::mouseUp (const juce::MouseEvent& e)
{
    // The point of release decides, and a release in a gap or on a disabled tile changes nothing.
    for (int f = 0; f < ExportFormatCatalog::count; ++f)
        if (tileBounds ((ExportFormat) f).contains (e.getPosition()) && enabled[(size_t) f])
        {
            selected = (ExportFormat) f;
            repaint();
            if (onPick)
                onPick (selected);
            return;
        }
}

void ExportFormatTiles::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (tileBounds (ExportFormat::midiAndAudio).contains (e.getPosition())
                        ? juce::MouseCursor::PointingHandCursor
                        : juce::MouseCursor::NormalCursor);
}

juce::String ExportFormatTiles::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

juce::String ExportFormatTiles::tooltipAt (juce::Point<int> p) const
{
    if (p.y < tileTop || p.y >= rowHeight)
        return {};
    for (int f = 0; f < ExportFormatCatalog::count; ++f)
        if (! enabled[(size_t) f] && tileBounds ((ExportFormat) f).contains (p))
            return disabledReason[(size_t) f];
    return {};
}

void ExportFormatTiles::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto sx = separatorX();
    g.setFont (TonvikLookAndFeel::font (10.0f, true));
    g.setColour (juce::Colour (0xff6a7078));
    g.drawText (TonvikLocalisation::upperCase (juce::translate ("Project for another DAW")), 0, 2, juce::jmax (0, sx - 12), 16,
                juce::Justification::centredLeft, true);
    g.drawText (TonvikLocalisation::upperCase (juce::translate ("Single files")), w - singleWidth, 2, singleWidth, 16, juce::Justification::centredLeft,
                true);
    g.setColour (juce::Colour (0xff333840));
    g.fillRect (sx, 0, 1, rowHeight);

    for (int f = 0; f < ExportFormatCatalog::count; ++f)
    {
        const auto& info = ExportFormatCatalog::get ((ExportFormat) f);
        const auto r = tileBounds ((ExportFormat) f);
        const auto isSelected = selected == (ExportFormat) f;
        const auto faded = ! enabled[(size_t) f];
        // The layer fades the whole tile as one picture. It has to be closed by the matching call
        // at the end of the same pass, or the following tiles would be faded too.
        if (faded)
            g.beginTransparencyLayer (0.4f);

        g.setColour (juce::Colour (isSelected ? 0xff2a1f10 : 0xff121417));
        g.fillRoundedRectangle (r.toFloat(), 5.0f);
        g.setColour (juce::Colour (isSelected ? 0xffff8c00 : 0xff333840));
        // The half-pixel shift puts the one-pixel stroke on pixel centres, and the height of 53 is
        // tileHeight less that pixel.
        g.drawRoundedRectangle ((float) r.getX() + 0.5f, (float) r.getY() + 0.5f, (float) juce::jmax (0, r.getWidth() - 1),
                                53.0f, 5.0f, 1.0f);

        const juce::Rectangle<float> badge ((float) r.getX() + 12.0f, (float) r.getY() + 17.0f, 26.0f, 20.0f);
        const auto colour = ExportFormatCatalog::badgeColour (info);
        juce::Colour badgeText (0xffb4b9c0);
        // These two badges are outlined and keep the light text; the others are filled and need
        // dark text to stay readable.
        if (info.format == ExportFormat::dawProject || info.format == ExportFormat::midiAndAudio)
        {
            g.setColour (info.format == ExportFormat::dawProject ? colour : juce::Colour (0xff454b56));
            g.drawRoundedRectangle (badge.reduced (0.5f), 4.0f, 1.0f);
        }
        else
        {
            g.setColour (colour);
            g.fillRoundedRectangle (badge, 4.0f);
            badgeText = juce::Colour (0xff1c1206);
        }
        g.setColour (badgeText);
        g.setFont (TonvikLookAndFeel::font (10.0f, true));
        g.drawText (info.badge, badge, juce::Justification::centred, false);

        auto nameFont = TonvikLookAndFeel::font (13.0f, true);
        if (f == 0)
            nameFont.setHorizontalScale (0.88f);
        g.setFont (nameFont);
        g.setColour (juce::Colour (isSelected ? 0xffffa12e : 0xffb4b9c0));
        g.drawText (juce::translate (info.name), r.getX() + 48, r.getY() + 5, r.getWidth() - 53, 19,
                    juce::Justification::centredLeft, true);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xff8b9099));
        // A minimum scale of 1.0 forbids squeezing the letters, so the text wraps to at most two
        // lines.
        g.drawFittedText (juce::translate (info.detail), r.getX() + 48, r.getY() + 26, r.getWidth() - 58, 24,
                          juce::Justification::topLeft, 2, 1.0f);

        if (faded)
            g.endTransparencyLayer();
    }
}
