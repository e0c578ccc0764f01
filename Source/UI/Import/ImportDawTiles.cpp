/*
 * Lays out and paints the catalogue entries as a grid of tiles. A tile is named by its catalogue
 * index; `position` maps that index to a display place, and `split` says how many places come
 * before the separator. arrange() derives both from the counts and the form, and painting, hit
 * testing and the height sums read them, so a change to either input has to go through it. Row
 * height follows from the component's own height: the owner asks chooseHeight() how much room a
 * row height needs and sets the bounds from that.
 */
#include "UI/Import/ImportDawTiles.h"

#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr int columns = 5;

// Rounds up, for `value` of 0 or more and `by` above 0: 7 tiles in five columns take (7 + 4) / 5 =
// 2 rows, and 0 tiles take none.
int ceilDiv (int value, int by)
{
    return (value + by - 1) / by;
}

// Does no range check: `index` has to be 0 to 25, which countOf() tests beforehand and tooltipAt()
// ensures by leaving on -1.
const ImportDawCatalog::Entry& entryAt (int index)
{
    return ImportDawCatalog::entries()[(size_t) index];
}

// "Reason" is a word in every language; translating the product's name would turn it into one.
juce::String shownName (const ImportDawCatalog::Entry& entry)
{
    const auto name = juce::String::fromUTF8 (entry.name);
    return juce::String (entry.key) == "reason" ? name : juce::translate (name);
}
} // namespace

ImportDawTiles::ImportDawTiles()
{
    std::iota (position.begin(), position.end(), 0);
}

void ImportDawTiles::setCounts (std::optional<Counts> newCounts)
{
    // Absent counts and an empty map are different values here: in the reading form the first
    // shows no numbers, the second a 0 on each tile.
    if (newCounts == counts)
        return;
    counts = std::move (newCounts);
    arrange();
    repaint();
}

void ImportDawTiles::setForm (Form f)
{
    form = f;
    arrange();
    repaint();
}

void ImportDawTiles::setVersionTooltips (bool on)
{
    versionTooltips = on;
    hovered = -1;
    repaint();
}

void ImportDawTiles::arrange()
{
    std::array<int, ImportDawCatalog::size> order {};
    std::iota (order.begin(), order.end(), 0);
    split = 0;
    if (form == Form::Choose)
    {
        // The stable sort keeps catalogue order among equal counts, so the DAWs without projects
        // stay in their familiar order behind the split.
        std::stable_sort (order.begin(), order.end(), [this] (int a, int b) { return countOf (a) > countOf (b); });
        for (int i = 0; i < ImportDawCatalog::size; ++i)
            if (countOf (i) > 0)
                ++split;
    }
    // `order` holds the catalogue index at each place and `position` is its inverse. If only
    // entries 1 and 2 have projects, 3 and 5 of them, `order` begins 2, 1, 0; position[2] becomes
    // 0, position[1] 1, position[0] 2, and `split` is 2.
    for (int k = 0; k < ImportDawCatalog::size; ++k)
        position[(size_t) order[(size_t) k]] = k;
    hovered = -1;
}

int ImportDawTiles::countOf (int index) const
{
    if (! counts || index < 0 || index >= ImportDawCatalog::size)
        return 0;
    const auto found = counts->find (juce::String (entryAt (index).key));
    return found != counts->end() ? found->second : 0;
}

juce::String ImportDawTiles::countText (int index) const
{
    if (! counts)
        return {};
    const int count = countOf (index);
    if (form == Form::Reading || count != 0)
        return ShownNumber::count (count);
    return {};
}

int ImportDawTiles::separatorHeight (int rh) const
{
    if (split == 0 || split == ImportDawCatalog::size)
        return 0;
    return rh < 26 ? 14 : 20;
}

// Rows are lower when the separator needs room too: six rows take 14 + 6 * 22 - 2 = 144 pixels
// with it, 6 * 26 - 2 = 154 without.
int ImportDawTiles::tightRowHeight() const
{
    return split > 0 && split < ImportDawCatalog::size ? 20 : 24;
}

// The groups are rounded up separately because the second starts on a new row: a split of 7 gives
// 2 + 4 rows.
int ImportDawTiles::rowCount() const
{
    return ceilDiv (split, columns) + ceilDiv (ImportDawCatalog::size - split, columns);
}

int ImportDawTiles::chooseHeight (int rh) const
{
    return separatorHeight (rh) + rowCount() * (rh + 2) - 2;
}

int ImportDawTiles::rowHeight() const
{
    if (form == Form::Reading)
        return 24;
    const bool separated = split > 0 && split < ImportDawCatalog::size;
    // The same sum as chooseHeight (26): 166 pixels, or 186 with the separator. One pixel less
    // switches to the tight rows.
    return getHeight() >= rowCount() * 28 - 2 + (separated ? 20 : 0) ? 26 : tightRowHeight();
}

juce::Rectangle<int> ImportDawTiles::tileBounds (int index) const
{
    if (index < 0 || index >= ImportDawCatalog::size)
        return {};
    // The 24 is the four gaps of 6 between five columns. paint() repeats this formula, so both
    // have to change together.
    const int cw = juce::jmax (0, (getWidth() - 24) / columns);
    const int rh = rowHeight();
    int place = position[(size_t) index];
    int top = 0;
    if (split > 0 && place >= split)
    {
        // Places behind the split count from 0 again below the separator. With a split of 7 and
        // rows of 26, place 9 becomes 2 and `top` is 28 * 2 + 20 = 76.
        place -= split;
        top = (rh + 2) * ceilDiv (split, columns) + separatorHeight (rh);
    }
    return { (cw + 6) * (place % columns), top + (rh + 2) * (place / columns), cw, rh };
}

int ImportDawTiles::tileAt (juce::Point<int> point) const
{
    for (int i = 0; i < ImportDawCatalog::size; ++i)
        if (tileBounds (i).contains (point))
            return i;
    return -1;
}

juce::String ImportDawTiles::tooltipAt (juce::Point<int> point) const
{
    if (! versionTooltips)
        return {};
    const int index = tileAt (point);
    if (index < 0)
        return {};

    const auto& entry = entryAt (index);
    juce::StringArray lines;
    lines.add (shownName (entry) + " (" + juce::translate (juce::String::fromUTF8 (entry.extensions)) + ")");
    for (const auto& version : entry.versions)
        lines.add (ImportDawCatalog::levelWord (version.level) + ": " + juce::translate (juce::String::fromUTF8 (version.text)));
    if (entry.limits != nullptr && *entry.limits != 0)
        lines.add (juce::translate (juce::String::fromUTF8 (entry.limits)));
    return lines.joinIntoString ("\n");
}

juce::String ImportDawTiles::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

void ImportDawTiles::mouseMove (const juce::MouseEvent& event)
{
    const int now = versionTooltips ? tileAt (event.getPosition()) : -1;
    if (now != hovered)
    {
        hovered = now;
        repaint();
    }
}

void ImportDawTiles::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint();
    }
}

bool ImportDawTiles::dims (int index) const
{
    // With no projects at all nothing is dimmed, as otherwise the whole grid would look switched
    // off.
    return form == Form::Choose && split > 0 && countOf (index) == 0 && index != hovered;
}

void ImportDawTiles::paint (juce::Graphics& g)
{
    const int rh = rowHeight();
    const int cw = juce::jmax (0, (getWidth() - 24) / columns);

    if (form == Form::Choose && split > 0 && split < ImportDawCatalog::size)
    {
        const auto text = TRANS ("Also supported");
        const auto font = TonvikLookAndFeel::font (10.0f, false);
        const int y = (rh + 2) * ceilDiv (split, columns);
        const int separator = separatorHeight (rh);
        const int textWidth = juce::jmin (getWidth(), TextMeasure::width (text, font));
        g.setColour (juce::Colour (0xFF6A7078));
        g.setFont (font);
        g.drawText (text, 0, y, textWidth, separator, juce::Justification::centredLeft, false);
        g.setColour (juce::Colour (0xFF333840));
        g.fillRect (textWidth + 8, y + (separator - 1) / 2, juce::jmax (0, getWidth() - textWidth - 8), 1);
    }

    const auto countFont = TonvikLookAndFeel::font (11.0f, false);
    const auto nameFont = TonvikLookAndFeel::font (form == Form::Choose ? 11.0f : 9.0f, false);
    const int side = juce::jmin (cw, 22);

    for (int i = 0; i < ImportDawCatalog::size; ++i)
    {
        const auto& entry = entryAt (i);
        const auto tile = tileBounds (i);
        const bool dimmed = dims (i);

        const juce::Rectangle<float> badge ((float) tile.getX() + (float) (side - 20) / 2.0f,
                                            (float) tile.getY() + (float) (rh - 20) / 2.0f, 20.0f, 20.0f);
        // The layer fades the badge as a whole and must be closed under the same condition, or the
        // rest of the grid would be drawn into it.
        if (dimmed)
            g.beginTransparencyLayer (0.5f);
        TonvikLookAndFeel::drawDawBadge (g, badge, entry.key, 10.0f);
        if (dimmed)
            g.endTransparencyLayer();

        const auto count = countText (i);
        const int countWidth = count.isEmpty() ? 0 : TextMeasure::width (count, countFont) + 4;
        const juce::Rectangle<int> countBox (tile.getRight() - countWidth, tile.getY(), countWidth, rh);
        if (count.isNotEmpty())
        {
            g.setColour (juce::Colour (count == "0" ? 0xFF6A7078 : 0xFF8B9099));
            g.setFont (countFont);
            g.drawText (count, countBox, juce::Justification::centredRight, true);
        }

        // The name gets what lies between badge and count; the clamps keep its width from going
        // negative in very narrow tiles.
        const int nameLeft = tile.getX() + side + juce::jmin (cw - side, 4);
        const juce::Rectangle<int> nameBox (nameLeft, tile.getY(), juce::jmax (0, countBox.getX() - nameLeft), rh);
        juce::uint32 colour = 0xFFB4B9C0;
        if (i == hovered)
            colour = 0xFFE6E8EA;
        else if (dimmed)
            colour = 0xFF6A7078;
        else if (form == Form::Reading)
            colour = 0xFF8B9099;
        g.setColour (juce::Colour (colour));
        g.setFont (nameFont);
        g.drawText (shownName (entry), nameBox, juce::Justification::centredLeft, true);
    }
}
