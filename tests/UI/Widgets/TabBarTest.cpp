/*
 * Tests a tab bar's selection, order, widths and focus ring by calling its key, mouse and focus
 * handlers directly. Tabs are addressed by their index in the name list, while a separate display
 * order decides where they stand and how the arrow keys move. Keyboard and focus events go to the
 * bar, clicks to the single tab components. Callbacks run at once, so no messages are pumped.
 */
#include "UI/Widgets/TonvikTabBar.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Holds a bar of numbered tabs and writes its three callbacks into one list, which shows their
// order as well as their number.
struct Bar
{
    explicit Bar (int count = 4, TonvikTabBar::Style style = TonvikTabBar::Style::Folder)
        : bar (names (count), "Main tabs", style)
    {
        bar.setSize (800, 34);
        bar.onTabChanged = [this] (int i) { events.push_back ("changed " + std::to_string (i)); };
        bar.onTabClicked = [this] (int i) { events.push_back ("clicked " + std::to_string (i)); };
        bar.onSelectedTabClicked = [this] (int i) { events.push_back ("reclicked " + std::to_string (i)); };
    }

    // Static because the constructor calls it before bar exists; a test also uses it to make new
    // name lists. A count of 3 gives "Tab 0" to "Tab 2".
    static juce::StringArray names (int count)
    {
        juce::StringArray n;
        for (int i = 0; i < count; ++i)
            n.add ("Tab " + juce::String (i));
        return n;
    }

    bool key (int code) { return bar.keyPressed (juce::KeyPress (code)); }

    TonvikTabBar bar;
    std::vector<std::string> events;
};

juce::Path square()
{
    juce::Path p;
    p.addRectangle (0, 0, 10, 10);
    return p;
}

TEST (TonvikTabBar, ArrowsWrapInDisplayOrder)
{
    Bar b;
    // Tab 0 stands in the first slot, so Left wraps to the last slot, which holds tab 2. Right
    // wraps back to tab 0 and then reaches tab 3 in the second slot.
    b.bar.setDisplayOrder ({ 0, 3, 1, 2 });
    EXPECT_TRUE (b.key (juce::KeyPress::leftKey));
    EXPECT_EQ (b.bar.selectedTab(), 2) << "left of the first shown tab is the last shown";
    EXPECT_TRUE (b.key (juce::KeyPress::rightKey));
    EXPECT_EQ (b.bar.selectedTab(), 0);
    EXPECT_TRUE (b.key (juce::KeyPress::rightKey));
    EXPECT_EQ (b.bar.selectedTab(), 3);
    EXPECT_EQ (b.events, (std::vector<std::string> { "changed 2", "changed 0", "changed 3" }));

    // Return and Space report the selected tab again although the selection has not moved, which
    // brings the three events to five.
    EXPECT_TRUE (b.key (juce::KeyPress::returnKey));
    EXPECT_TRUE (b.key (juce::KeyPress::spaceKey));
    EXPECT_EQ (b.events.back(), "changed 3");
    EXPECT_EQ (b.events.size(), 5u);
    EXPECT_FALSE (b.key ('a'));
    EXPECT_FALSE (b.bar.keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0)));

    // With no tabs the arrows are still consumed, but wrapping must cope with a count of 0 and
    // report nothing.
    Bar empty (0);
    EXPECT_TRUE (empty.key (juce::KeyPress::rightKey));
    EXPECT_TRUE (empty.key (juce::KeyPress::leftKey));
    EXPECT_TRUE (empty.events.empty());
}

TEST (TonvikTabBar, DisplayOrderOfTheWrongLengthIsIgnored)
{
    Bar b (3);
    // Orders of two and of four entries cannot fit three tabs, so the bar keeps the order it had.
    for (const auto& order : { std::vector<int> { 2, 1 }, std::vector<int> { 2, 1, 0, 3 } })
    {
        b.bar.setDisplayOrder (order);
        EXPECT_EQ (b.bar.shownOrder(), (std::vector<int> { 0, 1, 2 }));
    }
    b.bar.setDisplayOrder ({ 2, 0, 1 });
    // slotForTab() goes from a tab's index to its place: the order { 2, 0, 1 } puts tab 2 in slot
    // 0.
    EXPECT_EQ (b.bar.slotForTab (2), 0);
    EXPECT_LT (b.bar.getTabComponent (2)->getX(), b.bar.getTabComponent (0)->getX());
}

TEST (TonvikTabBar, NewNamesKeepTheSelectionOnlyWhenNotShorter)
{
    Bar b (4);
    b.bar.setSelectedTab (2);
    b.bar.setTabNames (Bar::names (5));
    EXPECT_EQ (b.bar.selectedTab(), 2);
    // Index 2 would still exist among three names, yet any shorter list resets the selection to 0.
    b.bar.setTabNames (Bar::names (3));
    EXPECT_EQ (b.bar.selectedTab(), 0) << "a shorter list selects the first tab";
    // An index past the last tab is ignored.
    b.bar.setSelectedTab (7);
    EXPECT_EQ (b.bar.selectedTab(), 0);
}

TEST (TonvikTabBar, ClicksOnSelectedAndOtherTabs)
{
    Bar b;
    auto& tab0 = *b.bar.getTabComponent (0);
    auto& tab2 = *b.bar.getTabComponent (2);
    // Tab 0 is selected from the start, so its click is reported only as a repeated one. Tab 2
    // reports the change before the click.
    tab0.mouseUp (mouseAt (tab0, { 5, 5 }));
    tab2.mouseUp (mouseAt (tab2, { 5, 5 }));
    // Released after dragging off the tab: nothing.
    auto& tab3 = *b.bar.getTabComponent (3);
    tab3.mouseUp (mouseAt (tab3, { -30, 5 }));
    EXPECT_EQ (b.events, (std::vector<std::string> { "reclicked 0", "changed 2", "clicked 2" }));
    EXPECT_EQ (b.bar.selectedTab(), 2);

    // The accessible press does what a click does.
    const auto handler3 = tab3.createAccessibilityHandler();
    const auto handler2 = tab2.createAccessibilityHandler();
    EXPECT_EQ (handler3->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_EQ (handler3->getTitle(), "Tab 3");
    handler3->getActions().invoke (juce::AccessibilityActionType::press);
    EXPECT_EQ (b.bar.selectedTab(), 3);
    // The handlers were made before the press, so they must read the selection when asked instead
    // of keeping the earlier one.
    EXPECT_TRUE (handler3->getCurrentState().isSelected());
    EXPECT_TRUE (handler2->getCurrentState().isSelectable());
    EXPECT_FALSE (handler2->getCurrentState().isSelected());
}

TEST (TonvikTabBar, NamedCountIconsAndWidths)
{
    Bar b;
    b.bar.setTabIcons ({ square(), square(), square(), square() }, { true, false });
    b.bar.setFirstTabWidth (120);
    // Tabs 0 and 1 keep their names and the others shrink to 40 wide icons. Those get the name as
    // a tooltip, since it is no longer drawn.
    b.bar.setNamedTabCount (2);
    const int named1 = b.bar.getTabComponent (1)->preferredWidth (false);
    EXPECT_EQ (b.bar.getTabComponent (0)->getWidth(), 120);
    EXPECT_EQ (b.bar.getTabComponent (1)->getWidth(), named1);
    EXPECT_EQ (b.bar.getTabComponent (2)->getWidth(), 40);
    EXPECT_EQ (b.bar.getTabComponent (3)->getWidth(), 40);
    EXPECT_EQ (b.bar.getTabComponent (1)->getTooltip(), "");
    EXPECT_EQ (b.bar.getTabComponent (3)->getTooltip(), "Tab 3");
    // Folder tabs have 2 pixels between them, so four tabs have three gaps.
    EXPECT_EQ (b.bar.preferredWidth(), 120 + named1 + 40 + 40 + 3 * 2);

    // Icons only: the first tab width no longer applies.
    b.bar.setIconsOnly (true);
    EXPECT_EQ (b.bar.getTabComponent (0)->getWidth(), 40);
    EXPECT_EQ (b.bar.preferredWidth(), 4 * 40 + 3 * 2);
    // Passing false asks for the width with names, whatever the bar shows at the moment.
    EXPECT_EQ (b.bar.preferredWidth (false), b.bar.preferredWidthWithNames (4));
    EXPECT_GT (b.bar.preferredWidth (false), b.bar.preferredWidth (true));
    b.bar.setNamedTabCount (99);
    EXPECT_FALSE (b.bar.isIconOnly (3)) << "clamped to the tab count";

    // Folder tabs stand on the bottom edge, at most 30 high.
    EXPECT_EQ (b.bar.getTabComponent (0)->getBounds().getBottom(), 34);
    // In a bar 34 high, this leaves 4 pixels free above the tab.
    EXPECT_EQ (b.bar.getTabComponent (0)->getHeight(), 30);

    // Underline tabs keep their trailing gap and use the regular font.
    Bar underline (2, TonvikTabBar::Style::Underline);
    const int w0 = underline.bar.getTabComponent (0)->preferredWidth (false);
    const int w1 = underline.bar.getTabComponent (1)->preferredWidth (false);
    // The gap of 4 follows each tab, the last one included, unlike the folder style.
    EXPECT_EQ (underline.bar.preferredWidth(), w0 + 4 + w1 + 4);
    // An empty bar must give 0, not a negative width from counting one gap fewer than tabs.
    EXPECT_EQ (Bar (0).bar.preferredWidth(), 0);
}

TEST (TonvikTabBar, FocusRingOnlyAfterTab)
{
    Bar b;
    // Focus by mouse shows no ring; only arriving with the Tab key does.
    b.bar.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (b.bar.getTabComponent (0)->showsFocus());
    b.bar.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_TRUE (b.bar.getTabComponent (0)->showsFocus());
    EXPECT_FALSE (b.bar.getTabComponent (1)->showsFocus());
    b.key (juce::KeyPress::rightKey);
    EXPECT_TRUE (b.bar.getTabComponent (1)->showsFocus()) << "the ring follows the selection";
    b.bar.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (b.bar.getTabComponent (1)->showsFocus());
    // The bar takes the focus and handles the keys itself, so a tab must not claim it.
    EXPECT_FALSE (b.bar.getTabComponent (0)->getWantsKeyboardFocus());
}
} // namespace
