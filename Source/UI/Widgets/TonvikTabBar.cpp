/*
 * Draws a row of tabs in a folder or an underline style and keeps track of which one is selected.
 * The bar owns the state and the keyboard focus; the tab items hold copies of the selected and
 * focused flags, which have to be pushed to them after each change. Tabs are identified by index,
 * while a separate display order maps slots on screen to those indices, and layout, arrow keys and
 * the choice of which tabs show a name go by slot. Mouse and accessibility presses share one path
 * with its own click callbacks, whereas selection from code or keys reports only the change.
 */
#include "UI/Widgets/TonvikTabBar.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
int textWidth (const juce::String& text, bool bold)
{
    return (int) std::ceil (TonvikLookAndFeel::font (13.0f, bold).getStringWidthFloat (text));
}

// A rectangle with its top corners rounded by 5 and square bottom corners.
juce::Path folderShape (juce::Rectangle<float> r)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 5.0f, 5.0f, true, true, false, false);
    return p;
}

// Left, top and right edges only, open at the bottom.
juce::Path folderEdges (juce::Rectangle<float> r)
{
    // Limited for small tabs so that the two corners cannot overlap: a width of 6 gives a radius
    // of 3.
    const float radius = juce::jmin (5.0f, r.getWidth() * 0.5f, r.getHeight());
    juce::Path p;
    p.startNewSubPath (r.getX(), r.getBottom());
    p.lineTo (r.getX(), r.getY() + radius);
    p.quadraticTo (r.getX(), r.getY(), r.getX() + radius, r.getY());
    p.lineTo (r.getRight() - radius, r.getY());
    p.quadraticTo (r.getRight(), r.getY(), r.getRight(), r.getY() + radius);
    p.lineTo (r.getRight(), r.getBottom());
    return p;
}

// The upper part of folderEdges() with the same corner geometry, so that it can be stroked exactly
// over those edges in another colour.
juce::Path folderTopEdge (juce::Rectangle<float> r)
{
    const float radius = juce::jmin (5.0f, r.getWidth() * 0.5f, r.getHeight());
    juce::Path p;
    p.startNewSubPath (r.getX(), r.getY() + radius);
    p.quadraticTo (r.getX(), r.getY(), r.getX() + radius, r.getY());
    p.lineTo (r.getRight() - radius, r.getY());
    p.quadraticTo (r.getRight(), r.getY(), r.getRight(), r.getY() + radius);
    return p;
}

// Presents a tab as a button that can be pressed and adds the selected state, which the base class
// does not know. Title and selection are read from the tab on each query, so nothing has to be
// kept in step.
class TabAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    explicit TabAccessibilityHandler (TonvikTabBar::TabItem& tab, std::function<void()> press)
        : juce::AccessibilityHandler (tab, juce::AccessibilityRole::toggleButton,
                                      juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                              std::move (press))),
          item (tab)
    {
    }

    juce::String getTitle() const override { return item.getName(); }

    juce::AccessibleState getCurrentState() const override
    {
        auto state = juce::AccessibilityHandler::getCurrentState().withSelectable();
        return item.isSelectedTab() ? state.withSelected() : state;
    }

private:
    TonvikTabBar::TabItem& item;
};
} // namespace

//==============================================================================
TonvikTabBar::TabItem::TabItem (TonvikTabBar& owner, int i, const juce::String& n)
    : bar (owner), index (i), name (n)
{
    setTitle (name);
    // The bar takes the keyboard focus for all its tabs; a tab that took it would keep the arrow
    // keys from the bar.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// An icon-only folder tab is 13 + 14 + 13 = 40 wide, and a tab without an icon keeps its name's
// width regardless. Folder names are measured in bold, the selected look, so the width stays the
// same when the selection moves: a name of 60 gives 111, of which 35 lie before the text. In the
// underline style it gives 88.
int TonvikTabBar::TabItem::preferredWidth (bool iconOnly) const
{
    if (bar.style == Style::Folder)
        return iconOnly && bar.hasIcon (index) ? 40 : textWidth (name, true) + 51;
    return textWidth (name, false) + 28;
}

void TonvikTabBar::TabItem::mouseEnter (const juce::MouseEvent&) { repaint(); }
void TonvikTabBar::TabItem::mouseExit (const juce::MouseEvent&) { repaint(); }

void TonvikTabBar::TabItem::mouseUp (const juce::MouseEvent& e)
{
    // A press that was dragged off the tab selects nothing.
    if (getLocalBounds().contains (e.getPosition()))
        bar.selectFromMouse (index);
}

std::unique_ptr<juce::AccessibilityHandler> TonvikTabBar::TabItem::createAccessibilityHandler()
{
    // A press from a screen reader takes the mouse path, so it triggers the same callbacks as a
    // click.
    return std::make_unique<TabAccessibilityHandler> (*this, [this] { bar.selectFromMouse (index); });
}

void TonvikTabBar::TabItem::paint (juce::Graphics& g)
{
    if (bar.style == Style::Folder)
        paintFolder (g);
    else
        paintUnderline (g);
}

void TonvikTabBar::TabItem::paintFolder (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    const bool hovered = isMouseOver();
    if (selected)
    {
        const auto shape = folderShape (r);
        g.setColour (Palette::background);
        g.fillPath (shape);
        g.setColour (Palette::outline);
        g.strokePath (folderEdges (r.reduced (0.5f, 0.0f).withTrimmedTop (0.5f)), juce::PathStrokeType (1.0f));
        // The accent strip is clipped to the folder shape so that it follows the rounded corners.
        // The saved state ends with this block, which lifts the clip before icon and name are
        // drawn.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (shape);
        g.setColour (Palette::accent);
        g.fillRect (r.withHeight (2.0f));
    }
    else if (bar.restingTabsFilled)
    {
        // A resting tab stops one pixel short of the bottom, unlike the selected one, which
        // reaches it.
        const auto lower = r.withHeight (r.getHeight() - 1.0f);
        const auto shape = folderShape (lower);
        g.setColour (Palette::raised);
        g.fillPath (shape);
        if (hovered)
        {
            g.setColour (Palette::hoverWash);
            g.fillPath (shape);
        }
        const auto edges = lower.reduced (0.5f, 0.0f).withTrimmedTop (0.5f).withTrimmedBottom (1.0f);
        g.setColour (Palette::outline);
        g.strokePath (folderEdges (edges), juce::PathStrokeType (1.0f));
        g.setColour (Palette::outlineStrong);
        // Drawn after the full edges so that the stronger colour covers their top part.
        g.strokePath (folderTopEdge (edges), juce::PathStrokeType (1.0f));
    }
    else if (hovered)
    {
        g.setColour (Palette::hoverWash);
        g.fillPath (folderShape (r));
    }

    const bool iconOnly = bar.isIconOnly (index);
    if (bar.hasIcon (index))
    {
        // A copy, since the scaling below would otherwise build up in the stored path with each
        // repaint.
        auto icon = bar.icons[(size_t) index];
        icon.applyTransform (icon.getTransformToScaleToFit ({ 13.0f, 8.0f, 14.0f, 14.0f }, true));
        g.setColour (selected ? Palette::accent : hovered ? Palette::text : Palette::textMuted);
        // The stroke flags may be fewer than the icons; an icon without a flag is filled.
        const bool stroked = index < (int) bar.strokedIcons.size() && bar.strokedIcons[(size_t) index];
        if (stroked)
            g.strokePath (icon, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        else
            g.fillPath (icon);
    }

    // Without an icon the name is drawn even in an icon-only slot, so no tab is left blank.
    if (! (iconOnly && bar.hasIcon (index)))
    {
        g.setColour (selected || hovered ? Palette::text : Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (13.0f, selected));
        // The text starts 8 pixels after the icon, which ends at 13 + 14 = 27.
        g.drawText (name, getLocalBounds().withTrimmedLeft (35), juce::Justification::centredLeft, false);
    }

    if (focused)
    {
        g.setColour (Palette::accent);
        g.drawRect (getLocalBounds().reduced (2), 1);
    }
}

void TonvikTabBar::TabItem::paintUnderline (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    if (selected)
        g.fillAll (Palette::inset);
    else if (hovered)
        g.fillAll (Palette::raised);

    g.setColour (selected || hovered ? Palette::text : Palette::textMuted);
    // The weight is the same whether selected or not, matching the regular font used in
    // preferredWidth().
    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    g.drawText (name, getLocalBounds().reduced (13, 0), juce::Justification::centred, false);

    if (selected)
    {
        g.setColour (Palette::accent);
        g.fillRect (getLocalBounds().removeFromBottom (2));
    }
    if (focused)
    {
        g.setColour (Palette::accent);
        g.drawRect (getLocalBounds().reduced (2), 1);
    }
}

//==============================================================================
TonvikTabBar::TonvikTabBar (const juce::StringArray& names, const juce::String& title, Style s)
    : style (s)
{
    setTitle (title);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setTabNames (names);
}

TonvikTabBar::~TonvikTabBar() = default;

void TonvikTabBar::setTabNames (const juce::StringArray& names)
{
    // Read before the items are cleared, as the count comes from them.
    const int oldCount = tabCount();
    items.clear();
    for (int i = 0; i < names.size(); ++i)
    {
        items.push_back (std::make_unique<TabItem> (*this, i, names[i]));
        addAndMakeVisible (*items.back());
    }
    // The selection survives when the number of tabs stays or grows. Any shrinking resets it to
    // the first tab, even if the old index would still exist: going from 4 tabs to 3 with tab 1
    // selected ends at 0. No callback is made.
    if (names.size() < oldCount || ! juce::isPositiveAndBelow (selected, names.size()))
        selected = 0;
    updateItems();
    refreshTooltips();
    // Called directly because the bar's bounds have not changed, so JUCE would not lay out the new
    // items by itself.
    resized();
}

// Ignores an index out of range or already selected. Otherwise the state is updated before
// onTabChanged runs, so the callback sees the new selection.
void TonvikTabBar::setSelectedTab (int index)
{
    if (! juce::isPositiveAndBelow (index, tabCount()) || index == selected)
        return;
    selected = index;
    updateItems();
    if (onTabChanged)
        onTabChanged (index);
}

TonvikTabBar::TabItem* TonvikTabBar::getTabComponent (int index) const
{
    // The assertion acts in debug builds only; the caller must pass a valid index.
    jassert (juce::isPositiveAndBelow (index, tabCount()));
    return items[(size_t) index].get();
}

void TonvikTabBar::setDisplayOrder (const std::vector<int>& order)
{
    displayOrder = order;
    refreshTooltips();
    resized();
}

// Entry n is the tab shown in slot n: {2, 0, 1} puts tab 2 first. A stored order whose size
// differs from the tab count is passed over for the natural order. Just the size is checked, and
// callers index the items with the entries, so a stored order must hold each tab index once.
std::vector<int> TonvikTabBar::shownOrder() const
{
    if ((int) displayOrder.size() == tabCount())
        return displayOrder;
    std::vector<int> order;
    for (int i = 0; i < tabCount(); ++i)
        order.push_back (i);
    return order;
}

void TonvikTabBar::setTabIcons (const std::vector<juce::Path>& paths, const std::vector<bool>& stroked)
{
    icons = paths;
    strokedIcons = stroked;
    refreshTooltips();
    repaint();
    for (auto& item : items)
        item->repaint();
}

void TonvikTabBar::setIconsOnly (bool on)
{
    const int count = on ? 0 : allNamed;
    if (count == namedTabCount)
        return;
    namedTabCount = count;
    refreshTooltips();
    resized();
    repaint();
}

void TonvikTabBar::setNamedTabCount (int n)
{
    // Limited to the present number of tabs, so tabs added later fall beyond the stored count and
    // show as icons where they have one.
    n = juce::jlimit (0, tabCount(), n);
    if (n == namedTabCount)
        return;
    namedTabCount = n;
    refreshTooltips();
    resized();
    repaint();
}

void TonvikTabBar::setRestingTabsFilled (bool on)
{
    restingTabsFilled = on;
    repaint();
    for (auto& item : items)
        item->repaint();
}

void TonvikTabBar::setFirstTabWidth (int w)
{
    // Zero stands for no fixed width; anything below 1 is stored as that.
    w = w < 1 ? 0 : w;
    if (w == firstTabWidth)
        return;
    firstTabWidth = w;
    resized();
    repaint();
}

int TonvikTabBar::slotForTab (int index) const
{
    const auto order = shownOrder();
    for (size_t slot = 0; slot < order.size(); ++slot)
        if (order[slot] == index)
            return (int) slot;
    // A tab missing from the order gets the slot after the last one.
    return (int) order.size();
}

bool TonvikTabBar::isIconOnly (int index) const
{
    // Compares the slot, not the tab index: with the order {2, 0, 1} and two named tabs, tabs 2
    // and 0 keep their names and tab 1 is reduced to its icon.
    return slotForTab (index) >= namedTabCount;
}

int TonvikTabBar::preferredWidth() const
{
    return preferredWidthWithNames (namedTabCount == allNamed ? tabCount() : namedTabCount);
}

int TonvikTabBar::preferredWidth (bool iconsOnly) const
{
    return preferredWidthWithNames (iconsOnly ? 0 : tabCount());
}

int TonvikTabBar::preferredWidthWithNames (int n) const
{
    n = juce::jlimit (0, tabCount(), n);
    const auto order = shownOrder();
    int total = 0;
    for (size_t slot = 0; slot < order.size(); ++slot)
    {
        const auto& item = *items[(size_t) order[slot]];
        int w = item.preferredWidth ((int) slot >= n);
        // The fixed width applies to the first slot, whichever tab is there, and only while names
        // are shown. resized() uses the same rule, so both must change together.
        if (slot == 0 && n > 0 && firstTabWidth > 0)
            w = firstTabWidth;
        total += w + gap();
    }
    // Each tab added a gap; the folder style drops the last one. Three icon-only tabs thus need
    // 120 plus two gaps.
    if (style == Style::Folder && total > 0)
        total -= gap();
    return total;
}

void TonvikTabBar::refreshTooltips()
{
    for (int i = 0; i < tabCount(); ++i)
    {
        // A tooltip is set just where the name is not drawn. The result depends on order, icons
        // and named count, so the setters of these call this again.
        const bool showName = isIconOnly (i) && style == Style::Folder && hasIcon (i);
        items[(size_t) i]->setTooltip (showName ? items[(size_t) i]->getName() : juce::String());
    }
}

void TonvikTabBar::resized()
{
    auto area = getLocalBounds();
    // Folder tabs sit at the bottom of the bar and are at most 30 high; underline tabs fill its
    // height.
    if (style == Style::Folder)
        area = area.removeFromBottom (juce::jmin (30, area.getHeight()));

    const auto order = shownOrder();
    for (size_t slot = 0; slot < order.size(); ++slot)
    {
        auto& item = *items[(size_t) order[slot]];
        int w = 0;
        if (slot == 0 && firstTabWidth > 0 && namedTabCount > 0)
            w = firstTabWidth;
        else
            w = item.preferredWidth ((int) slot >= namedTabCount);
        // Limited to the space left, so tabs beyond the right end get a width of 0.
        item.setBounds (area.removeFromLeft (juce::jmin (w, area.getWidth())));
        area.removeFromLeft (juce::jmin (gap(), area.getWidth()));
    }
}

bool TonvikTabBar::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    // Return and Space report the current tab again although nothing changes, unlike
    // setSelectedTab().
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        if (onTabChanged)
            onTabChanged (selected);
        return true;
    }
    const bool left = key.isKeyCode (juce::KeyPress::leftKey);
    if (! left && ! key.isKeyCode (juce::KeyPress::rightKey))
        return false;

    const auto order = shownOrder();
    if (order.empty())
        return true;
    const int count = (int) order.size();
    const int slot = juce::jmin (slotForTab (selected), count - 1);
    // Moves by slot and wraps around: with 4 tabs, left from slot 0 gives (0 + 3) % 4 = 3, and
    // right from slot 3 gives 0. A single tab leads back to itself and reports nothing.
    const int next = order[(size_t) ((slot + (left ? count - 1 : 1)) % count)];
    if (next != selected)
    {
        selected = next;
        updateItems();
        if (onTabChanged)
            onTabChanged (next);
    }
    return true;
}

void TonvikTabBar::focusGained (FocusChangeType cause)
{
    // The ring appears only when focus arrives by the Tab key, not by a click or from code.
    keyboardFocusShown = cause == focusChangedByTabKey;
    updateItems();
}

void TonvikTabBar::focusLost (FocusChangeType)
{
    keyboardFocusShown = false;
    updateItems();
}

void TonvikTabBar::selectFromMouse (int index)
{
    // Focus without the ring, so the arrow keys work after a click.
    if (isShowing())
        grabKeyboardFocus();
    // Cleared here as well, because a bar that already had the focus through Tab gets no new
    // focusGained() from the click.
    keyboardFocusShown = false;
    updateItems();

    // A click on the current tab calls onSelectedTabClicked alone. A click on another tab calls
    // onTabChanged first and onTabClicked after it.
    if (index == selected)
    {
        if (onSelectedTabClicked)
            onSelectedTabClicked (index);
        return;
    }
    if (juce::isPositiveAndBelow (index, tabCount()))
    {
        selected = index;
        updateItems();
        if (onTabChanged)
            onTabChanged (index);
    }
    if (onTabClicked)
        onTabClicked (index);
}

// Copies selection and focus ring into the tabs and repaints them. Needed after every change to
// either, since painting and accessibility read the copies.
void TonvikTabBar::updateItems()
{
    for (int i = 0; i < tabCount(); ++i)
    {
        auto& item = *items[(size_t) i];
        item.selected = i == selected;
        item.focused = item.selected && keyboardFocusShown;
        item.repaint();
    }
}
