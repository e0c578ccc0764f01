/*
 * Draws a row of status chips and turns clicks into the set `chosen`, where an empty set stands
 * for the "All" chip. Positions come from wrap(), which layout() and heightForWidth() share, so
 * painting, hit testing and height follow the same line breaks. `counts` and `chosen` decide which
 * chips are visible, so new counts or a new choice can also change the line count. The functions
 * here repaint but do not resize the component.
 */
#include "UI/Plugins/PluginOverviewChips.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "ViewModel/ShownNumber.h"

namespace
{
constexpr int chipHeight = 24, lineStep = 28, chipGap = 4, captionGap = 14, corner = 12;

juce::Font chipFont()
{
    return TonvikLookAndFeel::font (11.0f, true);
}

int statusCaptionWidth()
{
    return TextMeasure::width (TRANS ("Status"), chipFont());
}

// The 29 matches the offsets in paint(): 9 before the caption, 2 spare for the caption, 7 between
// caption and count, and 11 left over behind the count. Change them together, or the count gets
// cut off.
int chipWidth (int index, int count)
{
    const auto font = chipFont();
    return TextMeasure::width (PluginOverviewChips::caption (index), font) + TextMeasure::width (ShownNumber::count (count), font) + 29;
}
} // namespace

PluginOverviewChips::PluginOverviewChips()
{
    setTitle (TRANS ("Status"));
}

juce::String PluginOverviewChips::caption (int index)
{
    switch (index)
    {
        case 0: return TRANS ("All");
        case 1: return TRANS ("Installed");
        case 2: return TRANS ("Missing");
        case 3: return TRANS ("Partly installed");
        case 4: return TRANS ("Other format");
        case 5: return TRANS ("Unknown");
        default: return {};
    }
}

// Chip 0 and indexes out of range also give `unknown`, the same as chip 5, so callers have to deal
// with chip 0 before asking.
PluginOverviewStatus PluginOverviewChips::statusOf (int index)
{
    switch (index)
    {
        case 1: return PluginOverviewStatus::installed;
        case 2: return PluginOverviewStatus::missing;
        case 3: return PluginOverviewStatus::partly;
        case 4: return PluginOverviewStatus::otherFormat;
        default: return PluginOverviewStatus::unknown;
    }
}

void PluginOverviewChips::setCounts (const std::array<int, chipCount>& newCounts)
{
    counts = newCounts;
    repaint();
}

void PluginOverviewChips::setSelected (const std::set<PluginOverviewStatus>& statuses)
{
    chosen = statuses;
    repaint();
}

void PluginOverviewChips::pick (int index)
{
    if (! juce::isPositiveAndBelow (index, chipCount))
        return;
    // A status chip toggles: erase() returns 0 when the status was not chosen, and then it is
    // inserted. Removing the last chosen status leaves the set empty, which is "All" again.
    if (index == 0)
        chosen.clear();
    else if (const auto status = statusOf (index); chosen.erase (status) == 0)
        chosen.insert (status);
    repaint();
    // Called last, so that a handler reading selected() gets the new choice.
    if (onChange)
        onChange();
}

bool PluginOverviewChips::isShown (int index) const
{
    if (index == 0)
        return true;
    // The range test comes first because it guards the access to `counts`.
    return juce::isPositiveAndBelow (index, chipCount) && (counts[(size_t) index] != 0 || chosen.count (statusOf (index)) > 0);
}

bool PluginOverviewChips::isChosen (int index) const
{
    return index == 0 ? chosen.empty() : chosen.count (statusOf (index)) > 0;
}

int PluginOverviewChips::wrap (int width, std::array<juce::Rectangle<int>, chipCount>* chips) const
{
    int x = statusCaptionWidth() + captionGap, y = 0, lines = 1;
    for (int index = 0; index < chipCount; ++index)
    {
        if (! isShown (index))
            continue;
        const int w = chipWidth (index, counts[(size_t) index]);
        // A chip wider than the whole line stays at x = 0 instead of opening another line. Example
        // with a caption 36 wide, a width of 200 and chips of 80: the first sits at 50 to 130, the
        // second would end at 214 and so goes to x = 0, y = 28.
        if (x > 0 && x + w > width)
        {
            x = 0;
            y += lineStep;
            ++lines;
        }
        if (chips != nullptr)
            (*chips)[(size_t) index] = { x, y, w, chipHeight };
        x += w + chipGap;
    }
    return lines;
}

std::array<juce::Rectangle<int>, PluginOverviewChips::chipCount> PluginOverviewChips::layout() const
{
    std::array<juce::Rectangle<int>, chipCount> chips {};
    wrap (getWidth(), &chips);
    return chips;
}

int PluginOverviewChips::preferredWidth() const
{
    // Adds up the same widths as wrap(), plus one gap behind the last chip, so the result is 4
    // more than the line strictly needs.
    int width = statusCaptionWidth() + captionGap;
    for (int index = 0; index < chipCount; ++index)
        if (isShown (index))
            width += chipWidth (index, counts[(size_t) index]) + chipGap;
    return width;
}

int PluginOverviewChips::heightForWidth (int width) const
{
    // The last line has no gap below it: one line gives 28 - 4 = 24, two give 52.
    return lineStep * wrap (width, nullptr) - chipGap;
}

void PluginOverviewChips::mouseMove (const juce::MouseEvent& e)
{
    const auto chips = layout();
    int found = -1;
    // Hidden chips keep an empty rectangle, which contains no point, so isShown() need not be
    // asked. Between chips `found` stays -1.
    for (int index = 0; index < chipCount; ++index)
        if (chips[(size_t) index].contains (e.getPosition()))
            found = index;
    if (found != hovered)
    {
        hovered = found;
        repaint();
    }
}

void PluginOverviewChips::mouseExit (const juce::MouseEvent&)
{
    hovered = -1;
    repaint();
}

void PluginOverviewChips::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // The rectangles are taken before pick(), which may hide a chip and shift the others; the
    // return keeps one click to one pick.
    const auto chips = layout();
    for (int index = 0; index < chipCount; ++index)
        if (chips[(size_t) index].contains (e.getPosition()))
        {
            pick (index);
            return;
        }
}

juce::MouseCursor PluginOverviewChips::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

void PluginOverviewChips::paint (juce::Graphics& g)
{
    const auto font = chipFont();
    g.setFont (font);
    g.setColour (Palette::textMuted);
    g.drawText (TRANS ("Status"), 0, 0, statusCaptionWidth() + 2, chipHeight, juce::Justification::centredLeft, false);

    const auto chips = layout();
    for (int index = 0; index < chipCount; ++index)
    {
        if (! isShown (index))
            continue;
        const auto chip = chips[(size_t) index];
        const bool selected = isChosen (index);
        const auto area = chip.toFloat();
        g.setColour (selected ? Palette::accentTint : Palette::raised);
        g.fillRoundedRectangle (area, (float) corner);
        if (selected || index == hovered)
        {
            g.setColour (selected ? Palette::accent : Palette::outlineStrong);
            // The half-pixel inset keeps the 1 pixel outline on whole pixels and inside the chip.
            g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                    juce::jmax (0.0f, area.getHeight() - 1.0f), (float) corner, 1.0f);
        }

        const auto text = caption (index);
        const int boxWidth = juce::jmax (chip.getWidth(), 9) - 9;
        const int captionWidth = juce::jmin (TextMeasure::width (text, font) + 2, boxWidth);
        g.setColour (selected ? Palette::accentBright
                     : index == 0 ? Palette::textSecondary
                                  : PluginStatusLook::colour (statusOf (index)));
        g.drawText (text, chip.getX() + 9, chip.getY(), captionWidth, chip.getHeight(), juce::Justification::centredLeft, false);

        g.setColour (selected ? Palette::accent : Palette::textMuted);
        g.drawText (ShownNumber::count (counts[(size_t) index]), chip.getX() + 9 + captionWidth + 7, chip.getY(),
                    juce::jmax (0, juce::jmax (chip.getWidth(), 9) - captionWidth - 16), chip.getHeight(),
                    juce::Justification::centredLeft, false);
    }
}
