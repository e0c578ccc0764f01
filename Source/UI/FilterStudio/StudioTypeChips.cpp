/*
 * Turns a type menu into positioned chips, headings, a separator and a note, then answers hit
 * tests and paints from those stored rectangles. layout walks the groups from top to bottom, and
 * layoutGroup appends one record per chip that holds only its group, index and bounds, so text and
 * selection are read from the menu again when painting. setMenu leaves the stored rectangles
 * alone: layout has to run after a new menu or width before hit tests match it.
 */
#include "UI/FilterStudio/StudioTypeChips.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/FilterStudio/StudioTypeIcons.h"

namespace
{
// rowStep is chipHeight plus chipGap, so rows lie 4 px apart just like neighbours within a row;
// change the three together.
constexpr int margin = 12, chipHeight = 24, rowStep = 28, chipGap = 4;
constexpr int iconSize = 13, iconRoom = 17;

juce::Font textFont() { return TonvikLookAndFeel::font (11.0f, false); }
juce::Font countFont() { return TonvikLookAndFeel::font (10.0f, false); }
} // namespace

void StudioTypeChips::setMenu (StudioTypeMenu newMenu)
{
    menu = std::move (newMenu);
}

const StudioTypeChip& StudioTypeChips::chip (int group, int index) const
{
    // The index is not checked here, which is why paint tests it against the group's current size
    // first.
    switch (group)
    {
        case 0: return menu.instrumentChips[(size_t) index];
        case 1: return menu.roleChips[(size_t) index];
        case 2: return menu.containsChips[(size_t) index];
        case 4: return menu.formChips[(size_t) index];
        default: return menu.noTypeChip;
    }
}

int StudioTypeChips::selectedCount() const
{
    int count = menu.noTypeChip.selected ? 1 : 0;
    for (const auto* group : { &menu.instrumentChips, &menu.roleChips, &menu.containsChips, &menu.formChips })
        for (const auto& c : *group)
            count += c.selected ? 1 : 0;
    return count;
}

int StudioTypeChips::layoutGroup (int group, const std::vector<StudioTypeChip>& groupChips, int y, int width)
{
    y += chipGap;
    int x = margin;
    for (size_t i = 0; i < groupChips.size(); ++i)
    {
        const auto& c = groupChips[i];
        // The 36 is what paint uses up around the two texts: 7 px at each end, 17 for the icon and
        // its gap, 5 before the count. Without an icon 19 remain. A padding changed in one place
        // only would cut the count short or leave a hole.
        int chipWidth = TextMeasure::width (c.text, textFont()) + TextMeasure::width (c.countText, countFont()) + 36;
        if (c.iconKey.isEmpty())
            chipWidth -= iconRoom;
        // A long label is held to one full row; paint then shortens its text.
        chipWidth = juce::jmin (chipWidth, width - 2 * margin);
        // The first chip of a row stays on it even when it does not fit.
        if (x > margin && x + chipWidth > width - margin)
        {
            // For a width of 300 the right limit is 288: at x = 200 a chip of 88 still fits, while
            // one of 90 moves to x = 12, 28 px lower.
            y += rowStep;
            x = margin;
        }
        chips.push_back ({ group, (int) i, { x, y, chipWidth, chipHeight } });
        x += chipWidth + chipGap;
    }
    // y is the top of the last row, so 32 is the chip height plus 8 px of space. An empty group
    // still takes 36 px, counting the gap added at the start.
    return y + 32;
}

int StudioTypeChips::layout (int top, int width)
{
    chips.clear();
    headers.clear();
    int y = top;

    const struct
    {
        int group;
        juce::String heading;
        const std::vector<StudioTypeChip>& chips;
        bool always;
    } groups[] = {
        { 0, TRANS ("Instrument"), menu.instrumentChips, true },
        { 1, TRANS ("Role"), menu.roleChips, true },
        { 2, TRANS ("Contains"), menu.containsChips, false },
        { 4, TRANS ("One-shot / Loop"), menu.formChips, false },
    };
    for (const auto& g : groups)
    {
        if (! g.always && g.chips.empty())
            continue;
        headers.emplace_back (g.heading, juce::Rectangle<int> (margin, y + 6, width - 2 * margin, 12));
        y += 18;
        y = layoutGroup (g.group, g.chips, y, width);
    }

    separator = { margin, y, width - 2 * margin, 1 };
    y += 1;
    // The braces build a temporary vector; nothing dangles because layoutGroup keeps an index and
    // bounds but no reference to the chip.
    y = layoutGroup (noTypeGroup, { menu.noTypeChip }, y, width);

    const bool twoLines = menu.knownText.containsChar ('\n');
    // The note ends at the returned y in both cases: -4 + 42 = 38 and -4 + 26 = 22. Its right
    // edge, 20 + width - 32, meets the 12 px margin.
    noteArea = { 20, y - 4, width - 32, twoLines ? 42 : 26 };
    return y + (twoLines ? 38 : 22);
}

std::optional<StudioTypeChips::Chip> StudioTypeChips::chipAt (juce::Point<int> point) const
{
    for (const auto& c : chips)
        if (c.bounds.contains (point))
            return c;
    return std::nullopt;
}

juce::Rectangle<int> StudioTypeChips::chipBounds (int group, int index) const
{
    for (const auto& c : chips)
        if (c.group == group && c.index == index)
            return c.bounds;
    return {};
}

void StudioTypeChips::paint (juce::Graphics& g, juce::Point<int> pointer) const
{
    g.setFont (countFont());
    g.setColour (Palette::textMuted);
    for (const auto& [text, area] : headers)
        g.drawText (TonvikLocalisation::upperCase (text), area, juce::Justification::centredLeft, true);

    g.setColour (Palette::outline);
    g.fillRect (separator);

    for (const auto& laid : chips)
    {
        // A chip laid out for an older menu is skipped rather than read out of range.
        const auto* groupChips = laid.group == 0 ? &menu.instrumentChips
                               : laid.group == 1 ? &menu.roleChips
                               : laid.group == 2 ? &menu.containsChips
                               : laid.group == 4 ? &menu.formChips
                                                 : nullptr;
        if (groupChips != nullptr && ! juce::isPositiveAndBelow (laid.index, (int) groupChips->size()))
            continue;
        const auto& c = chip (laid.group, laid.index);
        const auto b = laid.bounds;
        const bool hovered = b.contains (pointer);

        g.setColour (c.selected ? Palette::accentTint : Palette::raised);
        g.fillRoundedRectangle (b.toFloat(), 12.0f);
        if (c.selected || hovered)
        {
            const auto outline = b.toFloat().reduced (0.5f);
            g.setColour (c.selected ? Palette::accent : Palette::outlineStrong);
            g.drawRoundedRectangle (outline.withSize (juce::jmax (0.0f, outline.getWidth()), juce::jmax (0.0f, outline.getHeight())),
                                    12.0f, 1.0f);
        }

        const auto markColour = c.selected ? Palette::accent : c.empty ? Palette::textFaint : Palette::textMuted;
        int x = b.getX() + 7;
        // The room still free. Each part takes at most this much, so in a narrow chip the count
        // gives way first, then the text, then the icon.
        int left = juce::jmax (b.getWidth() - 14, 0);
        if (c.iconKey.isNotEmpty())
        {
            const int s = juce::jmin (left, iconSize);
            // With less than 13 px left the icon keeps its size but stays centred on that room:
            // with 9 left it starts 2 px further left.
            drawStudioTypeIcon (g, c.iconKey,
                                { (float) x - (float) (iconSize - s) / 2.0f, (float) b.getY() + (float) (b.getHeight() - iconSize) / 2.0f,
                                  (float) iconSize, (float) iconSize },
                                markColour);
            const int used = s + juce::jmin (left - s, 4);
            x += used;
            left -= used;
        }

        const int textWidth = juce::jmin (TextMeasure::width (c.text, textFont()), left);
        g.setFont (textFont());
        g.setColour (c.selected ? Palette::accent : c.empty ? Palette::textFaint : Palette::text);
        g.drawText (c.text, x, b.getY(), textWidth, b.getHeight(), juce::Justification::centredLeft, true);
        x += textWidth;
        left -= textWidth;

        const int gap = juce::jmin (left, 5);
        x += gap;
        left -= gap;
        g.setFont (countFont());
        g.setColour (markColour);
        g.drawText (c.countText, x, b.getY(), left, b.getHeight(), juce::Justification::centredLeft, true);
    }

    g.setFont (textFont());
    g.setColour (Palette::textMuted);
    const auto lines = juce::StringArray::fromLines (menu.knownText);
    if (lines.size() <= 1)
    {
        g.drawText (menu.knownText, noteArea, juce::Justification::centredLeft, true);
        return;
    }
    auto area = noteArea;
    for (int i = 0; i < lines.size(); ++i)
    {
        // Lines before the last take 21 px each, half of the 42 that layout reserves for two
        // lines; the last one gets the rest.
        const auto line = i + 1 < lines.size() ? area.removeFromTop (21) : area;
        g.drawText (lines[i], line, juce::Justification::centredLeft, true);
    }
}
