/*
 * Shows a wrapping row of filter chips, one for everything and one for each entry, and reports
 * clicks through callbacks. Painting, hit testing and the height all use layoutFor, so they agree
 * on where a chip lies. Chip 0 is the All chip and chip i + 1 belongs to entry i; with no entries
 * there are no chips at all. A click does not change the selection here: the selected flags come
 * in with setEntries.
 */
#include "UI/Library/DawFilterBar.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/DawNames.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
constexpr int margin = 8, firstTop = 6, gap = 4, lineStep = 28;
constexpr float cornerRadius = 12.0f;

// Both fonts serve for measuring in layoutFor and for drawing in paint; if the two differed, texts
// would no longer fit their chips.
juce::Font allFont() { return TonvikLookAndFeel::font (11.0f, true); }
juce::Font countFont() { return TonvikLookAndFeel::font (10.0f, false); }
} // namespace

DawFilterBar::DawFilterBar()
{
    // setHover asks for the repaints itself, and only when the hovered chip changes.
    setRepaintsOnMouseActivity (false);
}

DawFilterBar::~DawFilterBar() = default;

juce::String DawFilterBar::dawName (const juce::String& key)
{
    return dawDisplayName (key);
}

void DawFilterBar::setEntries (std::vector<Entry> newEntries, int newTotal)
{
    entries = std::move (newEntries);
    totalCount = newTotal;
    // The old index could now point at a different entry; the next mouse move sets it again.
    hover = -1;
    repaint();
}

// Places chips from left to right and wraps before the right margin. At width 200 a line ends at
// 192: chips of 80, 60 and 60 px start at 8, 92 and, as 156 + 60 is too far, at 8 again one line
// lower, with y going from 6 to 34.
std::vector<juce::Rectangle<int>> DawFilterBar::layoutFor (int width) const
{
    std::vector<juce::Rectangle<int>> chips;
    if (entries.empty())
        return chips;

    chips.reserve (entries.size() + 1);
    int x = margin, y = firstTop;
    bool lineStart = true;
    auto place = [&] (int chipWidth)
    {
        // The first chip of a line stays even when it is wider than the line.
        if (! lineStart && x + chipWidth > width - margin)
        {
            x = margin;
            y += lineStep;
        }
        chips.emplace_back (x, y, chipWidth, chipHeight);
        x += chipWidth + gap;
        lineStart = false;
    };

    // The 30 px match paint: 10 before the word, 2 spare, 6 before the count and 12 after it.
    place (TextMeasure::width (TRANS ("All"), allFont()) + TextMeasure::width (ShownNumber::count (totalCount), countFont()) + 30);
    for (const auto& entry : entries)
        place (TextMeasure::width (ShownNumber::count (entry.count), countFont()) + 43);
    return chips;
}

int DawFilterBar::heightForWidth (int width) const
{
    const auto chips = layoutFor (width);
    // Chips are placed downwards, so the last one has the lowest edge.
    return chips.empty() ? 0 : chips.back().getBottom() + 7;
}

bool DawFilterBar::anySelected() const
{
    return std::any_of (entries.begin(), entries.end(), [] (const Entry& e) { return e.selected; });
}

juce::Rectangle<int> DawFilterBar::chipBoundsForTest (int index) const
{
    const auto chips = layoutFor (getWidth());
    return juce::isPositiveAndBelow (index, (int) chips.size()) ? chips[(size_t) index] : juce::Rectangle<int>();
}

// Gives -1 for the gaps between chips as well as for the space around them.
int DawFilterBar::chipAt (juce::Point<int> point) const
{
    const auto chips = layoutFor (getWidth());
    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i].contains (point))
            return (int) i;
    return -1;
}

juce::String DawFilterBar::tooltipAt (juce::Point<int> point) const
{
    const int chip = chipAt (point);
    // Leaves out both a miss (-1) and the All chip (0), so the index below cannot go under zero.
    if (chip < 1)
        return {};
    const auto& entry = entries[(size_t) chip - 1];
    return countedText (entry.count, "NAME: COUNT project", "NAME: COUNT projects", { { "NAME", dawName (entry.key) } });
}

juce::String DawFilterBar::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

void DawFilterBar::setHover (int chip)
{
    // Moves within one chip cause no repaint.
    if (chip == hover)
        return;
    hover = chip;
    repaint();
}

void DawFilterBar::mouseMove (const juce::MouseEvent& e)
{
    setHover (chipAt (e.getPosition()));
}

void DawFilterBar::mouseExit (const juce::MouseEvent&)
{
    setHover (-1);
}

void DawFilterBar::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    // The place of release decides, not the place where the button went down.
    const int chip = chipAt (e.getPosition());
    if (chip == 0)
    {
        if (onAllChipClicked)
            onAllChipClicked();
    }
    else if (chip > 0 && onDawChipClicked)
    {
        onDawChipClicked (entries[(size_t) chip - 1].key);
    }
}

juce::MouseCursor DawFilterBar::getMouseCursor()
{
    return chipAt (getMouseXYRelative()) >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void DawFilterBar::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);
    g.setColour (Palette::outline);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());

    // Has one chip more than there are entries, or none, which is why the loop below can read
    // chips[i + 1].
    const auto chips = layoutFor (getWidth());
    if (chips.empty())
        return;

    {
        const auto chip = chips.front();
        const auto box = chip.toFloat();
        // The All chip counts as chosen exactly when no entry is selected.
        const bool chosen = ! anySelected();
        const bool hovered = hover == 0;
        if (chosen)
        {
            g.setColour (hovered ? Palette::accentBright : Palette::accent);
            g.fillRoundedRectangle (box, cornerRadius);
        }
        else
        {
            g.setColour (Palette::raised);
            g.fillRoundedRectangle (box, cornerRadius);
            g.setColour (hovered ? Palette::accent : Palette::accentDeep);
            // Half a pixel inwards keeps the whole one-pixel outline inside the chip.
            g.drawRoundedRectangle (box.reduced (0.5f), cornerRadius, 1.0f);
        }
        const auto all = TRANS ("All");
        // The word is cut short rather than run past a narrow chip, and the count then starts
        // right after it.
        const int textWidth = juce::jmin (TextMeasure::width (all, allFont()) + 2, chip.getWidth() - 10);
        g.setFont (allFont());
        g.setColour (chosen ? Palette::onAccent : Palette::text);
        g.drawText (all, chip.getX() + 10, chip.getY(), textWidth, chip.getHeight(), juce::Justification::centredLeft, true);
        const int countX = chip.getX() + 10 + textWidth + 6;
        g.setFont (countFont());
        g.setColour (chosen ? Palette::onAccent : Palette::textMuted);
        g.drawText (ShownNumber::count (totalCount), countX, chip.getY(), juce::jmax (0, chip.getRight() - countX), chip.getHeight(),
                    juce::Justification::centredLeft, true);
    }

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto chip = chips[i + 1];
        const auto box = chip.toFloat();
        const bool hovered = hover == (int) i + 1;
        g.setColour (entry.selected ? Palette::accentTint : Palette::raised);
        g.fillRoundedRectangle (box, cornerRadius);
        // A plain chip has no outline; a selected one keeps its accent outline while hovered.
        if (entry.selected || hovered)
        {
            g.setColour (entry.selected ? Palette::accent : Palette::outlineStrong);
            g.drawRoundedRectangle (box.reduced (0.5f), cornerRadius, 1.0f);
        }
        // The badge spans 7 to 29 px from the chip's left edge, which leaves 5 px before the count
        // at 34.
        TonvikLookAndFeel::drawDawBadge (g, { (float) chip.getX() + 7.0f, (float) chip.getCentreY() - 7.0f, 22.0f, 14.0f },
                                         entry.key, 9.0f);
        g.setFont (countFont());
        g.setColour (entry.selected ? Palette::accent : Palette::textMuted);
        g.drawText (ShownNumber::count (entry.count), chip.getX() + 34, chip.getY(), juce::jmax (0, chip.getWidth() - 34),
                    chip.getHeight(), juce::Justification::centredLeft, true);
    }
}
