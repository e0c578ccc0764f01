/*
 * Lays out, draws and hit-tests a menu of plugin types with plain pixel arithmetic instead of
 * child components. The constructor sorts the counted subtypes into four columns and derives the
 * size from them. entryBounds maps a key to its area and keyAt a point to its key, from the same
 * numbers, so the two must change together. Mouse and arrow keys share one focused key and one
 * highlighted key. A pick asks the call-out box to close and then reports the key, where an empty
 * key stands for "All types" and invalidKey for no entry.
 */
#include "UI/Plugins/PluginTypeMenu.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginSubtypes.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
constexpr int margin = 14, entryHeight = 22, itemsTop = 104, leastItemWidth = 156;
constexpr const char* instrumentsKey = "role:instrument";
constexpr const char* effectsKey = "role:effect";
constexpr const char* unknownKey = "unknown";

// The subtype rows end at 104 + 22 * rowCount, and 12 more pixels make room for the dividing line
// that paint draws 5 pixels above this top. With 6 rows the top is 248 and the line is at 243.
int unknownTop (int rowCount)
{
    return entryHeight * rowCount + 116;
}
} // namespace

// The focus starts on the chosen key, so the first arrow key moves on from the current choice.
PluginTypeMenu::PluginTypeMenu (const std::map<juce::String, int>& counts, int unknown, const juce::String& chosen,
                                int instruments, int effects)
    : unknownCount (unknown), instrumentCount (instruments), effectCount (effects), selection (chosen), focusedKey (chosen)
{
    setTitle (TRANS ("Type"));
    std::vector<Item> instrumentItems, effectItems;
    const auto labelFont = TonvikLookAndFeel::font (12.0f, true);
    itemWidth = leastItemWidth;
    for (const auto& kind : PluginSubtypes::all())
    {
        // A subtype without a positive count gets no entry at all, so the arrow keys skip it too.
        const auto found = counts.find (kind.key);
        if (found == counts.end() || found->second <= 0)
            continue;
        Item item { kind.key, PluginSubtypes::label (kind.key), found->second };
        // Measured in the font of a selected entry. drawItem takes 54 pixels for the insets and
        // the count, so 58 leaves the longest label 4 to spare.
        itemWidth = juce::jmax (itemWidth, TextMeasure::width (item.label, labelFont) + 58);
        (kind.instrument ? instrumentItems : effectItems).push_back (std::move (item));
    }
    // Largest count first; equal counts go by label, ignoring case.
    const auto byCount = [] (const Item& a, const Item& b)
    {
        if (a.count != b.count)
            return a.count > b.count;
        return a.label.compareIgnoreCase (b.label) < 0;
    };
    for (auto* list : { &instrumentItems, &effectItems })
        std::stable_sort (list->begin(), list->end(), byCount);
    // The first column of a pair takes the odd item: 5 items split into 3 and 2, and an empty list
    // leaves both columns empty.
    const auto split = [this] (const std::vector<Item>& list, size_t first)
    {
        const auto half = (list.size() + 1) / 2;
        columns[first].assign (list.begin(), list.begin() + (std::ptrdiff_t) half);
        columns[first + 1].assign (list.begin() + (std::ptrdiff_t) half, list.end());
    };
    split (instrumentItems, 0);
    split (effectItems, 2);
    for (const auto& column : columns)
        rowCount = juce::jmax (rowCount, (int) column.size());

    setWantsKeyboardFocus (true);
    // Column 3 starts at 3 * itemWidth + 48, so its own width and the right margin of 14 make 4 *
    // itemWidth + 62, which is 686 at the least width of 156. The height leaves 2 pixels below the
    // last entry.
    setSize (4 * itemWidth + 62, entryHeight * rowCount + 140);
}

// The columns of a pair stand 6 pixels apart, and the two pairs 22 pixels apart.
int PluginTypeMenu::columnX (int column) const
{
    static constexpr int offsets[] = { 14, 20, 42, 48 };
    return column * itemWidth + offsets[column];
}

juce::Rectangle<int> PluginTypeMenu::entryBounds (const juce::String& key) const
{
    const int wide = getWidth() - 2 * margin;
    if (key.isEmpty())
        return { margin, 14, wide, entryHeight };
    if (key == instrumentsKey)
        return { margin, 48, wide, entryHeight };
    if (key == effectsKey)
        return { margin, 70, wide, entryHeight };
    if (key == unknownKey)
        return { margin, unknownTop (rowCount), wide, entryHeight };
    for (int c = 0; c < 4; ++c)
        for (size_t i = 0; i < columns[(size_t) c].size(); ++i)
            if (columns[(size_t) c][i].key == key)
                return { columnX (c), itemsTop + entryHeight * (int) i, itemWidth, entryHeight };
    return {};
}

// The inverse of entryBounds. Areas include their top pixel but not their bottom one, so y 69 is
// still "All instruments" and y 70 is "All effects".
juce::String PluginTypeMenu::keyAt (juce::Point<int> p) const
{
    const bool acrossAll = p.x >= margin && p.x < getWidth() - margin;
    if (acrossAll && p.y >= 14 && p.y < 36)
        return {};
    if (acrossAll && p.y >= 48 && p.y < 70)
        return instrumentsKey;
    if (acrossAll && p.y >= 70 && p.y < 92)
        return effectsKey;
    for (int c = 0; c < 4; ++c)
    {
        const int x = columnX (c);
        // The test against itemsTop must come before the division, which rounds towards zero: y 99
        // would give -5 / 22 = 0 and hit the first row.
        if (p.x < x || p.x >= x + itemWidth || p.y < itemsTop)
            continue;
        const auto row = (size_t) ((p.y - itemsTop) / entryHeight);
        // Below the end of a short column there is no item, and the search goes on to the entry
        // under the columns.
        if (row < columns[(size_t) c].size())
            return columns[(size_t) c][row].key;
    }
    const int top = unknownTop (rowCount);
    // The entry is drawn even with a count of 0, but it can be picked only when it has plugins.
    if (acrossAll && p.y >= top && p.y < top + entryHeight && unknownCount > 0)
        return unknownKey;
    return invalidKey;
}

// Runs down each column in turn, left to right. The first three keys are always present, so
// moveFocus never divides by zero.
juce::StringArray PluginTypeMenu::orderedKeys() const
{
    juce::StringArray keys { juce::String(), instrumentsKey, effectsKey };
    for (const auto& column : columns)
        for (const auto& item : column)
            keys.add (item.key);
    if (unknownCount > 0)
        keys.add (unknownKey);
    return keys;
}

void PluginTypeMenu::drawItem (juce::Graphics& g, juce::Rectangle<int> area, const Item& item) const
{
    // "All types" has the empty key, so an idle hoverKey must be invalidKey; an empty one would
    // light that entry up.
    const bool selected = item.key == selection, hover = item.key == hoverKey;
    if (selected || hover)
    {
        g.setColour (Palette::accentTint);
        g.fillRoundedRectangle (area.toFloat(), 3.0f);
    }
    g.setFont (TonvikLookAndFeel::font (12.0f, selected));
    g.setColour (selected || hover ? Palette::accentBright : Palette::text);
    // A zero is left out, except for the unknown type, whose number is always drawn. Without a
    // number the label gets the 38 pixels.
    const bool countShown = item.count > 0 || item.key == unknownKey;
    g.drawText (item.label, area.getX() + 8, area.getY(), area.getWidth() - 16 - (countShown ? 38 : 0), area.getHeight(),
                juce::Justification::centredLeft, true);
    if (countShown)
    {
        g.setColour (Palette::textMuted);
        g.drawText (ShownNumber::count (item.count), area.getRight() - 46, area.getY(), 38, area.getHeight(),
                    juce::Justification::centredRight, false);
    }
}

void PluginTypeMenu::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    const int wide = getWidth() - 2 * margin;
    g.setColour (Palette::outline);
    g.fillRect (margin, 43, wide, 1);
    g.fillRect (margin, 99, wide, 1);
    g.fillRect (margin, entryHeight * rowCount + 111, wide, 1);

    drawItem (g, entryBounds ({}), { {}, TRANS ("All types"), 0 });
    drawItem (g, entryBounds (instrumentsKey), { instrumentsKey, TRANS ("All instruments"), instrumentCount });
    drawItem (g, entryBounds (effectsKey), { effectsKey, TRANS ("All effects"), effectCount });
    for (int c = 0; c < 4; ++c)
        for (size_t i = 0; i < columns[(size_t) c].size(); ++i)
            drawItem (g, { columnX (c), itemsTop + entryHeight * (int) i, itemWidth, entryHeight }, columns[(size_t) c][i]);
    drawItem (g, entryBounds (unknownKey), { unknownKey, TRANS ("Type not known"), unknownCount });
}

// The focus follows the mouse, so that the arrow keys go on from the entry last pointed at. Over a
// gap the highlight goes but the focus stays.
void PluginTypeMenu::mouseMove (const juce::MouseEvent& e)
{
    const auto key = keyAt (e.getPosition());
    if (key != invalidKey)
        focusedKey = key;
    if (key != hoverKey)
    {
        hoverKey = key;
        repaint();
    }
}

// Only the highlight is cleared; Return still picks the focused entry.
void PluginTypeMenu::mouseExit (const juce::MouseEvent&)
{
    hoverKey = invalidKey;
    repaint();
}

void PluginTypeMenu::dismiss()
{
    if (auto* callOut = findParentComponentOfClass<juce::CallOutBox>())
        callOut->dismiss();
}

void PluginTypeMenu::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mouseWasClicked())
        return;
    const auto key = keyAt (e.getPosition());
    if (key == invalidKey)
        return;
    // The call-out box closes through a posted message, so this object still exists when onPick
    // runs.
    dismiss();
    if (onPick)
        onPick (key);
}

void PluginTypeMenu::moveFocus (int step)
{
    const auto keys = orderedKeys();
    const int n = keys.size();
    const int at = keys.indexOf (focusedKey);
    // Adding n before the second remainder keeps the index from going negative: from entry 0 a
    // step of -1 gives n - 1, so the focus wraps round at both ends.
    const int next = ((at + step) % n + n) % n;
    focusedKey = hoverKey = keys[next];

    if (auto* viewport = findParentComponentOfClass<juce::Viewport>())
    {
        // The role entries sit at the top; showing the corner keeps the heading in view too.
        const bool role = focusedKey == instrumentsKey || focusedKey == effectsKey;
        // The empty rectangle lies at 0, 0, so the tests below scroll the view back to its top
        // left corner.
        const auto wanted = role ? juce::Rectangle<int>() : entryBounds (focusedKey);
        auto view = viewport->getViewArea();
        int x = view.getX(), y = view.getY();
        // The far edge first, so that an entry wider than the view shows its start.
        if (wanted.getRight() > x + view.getWidth())
            x = wanted.getRight() - view.getWidth();
        if (wanted.getX() < x)
            x = wanted.getX();
        if (wanted.getBottom() > y + view.getHeight())
            y = wanted.getBottom() - view.getHeight();
        if (wanted.getY() < y)
            y = wanted.getY();
        viewport->setViewPosition (x, y);
    }
    repaint();
}

bool PluginTypeMenu::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        dismiss();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        if (focusedKey != invalidKey)
        {
            const auto picked = focusedKey;
            dismiss();
            if (onPick)
                onPick (picked);
        }
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::rightKey))
    {
        moveFocus (1);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::leftKey))
    {
        moveFocus (-1);
        return true;
    }
    return false;
}
