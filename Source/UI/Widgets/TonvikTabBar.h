#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <limits>
#include <vector>

/** A row of tabs: names, optional icons, a display order of its own, and a step-by-step
    shrink from all names to icons only. Left and Right move the selection, Return and Space
    activate it; each tab is an accessible element. Message thread only. */
class TonvikTabBar : public juce::Component
{
public:
    enum class Style { Underline, Folder };

    /** One tab; never takes the keyboard focus itself. */
    class TabItem : public juce::Component,
                    public juce::SettableTooltipClient
    {
    public:
        TabItem (TonvikTabBar& owner, int index, const juce::String& name);

        int preferredWidth (bool iconOnly) const;
        const juce::String& getName() const noexcept { return name; }
        bool isSelectedTab() const noexcept { return selected; }
        bool showsFocus() const noexcept { return focused; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        friend class TonvikTabBar;
        void paintFolder (juce::Graphics&);
        void paintUnderline (juce::Graphics&);

        TonvikTabBar& bar;
        const int index;
        const juce::String name;
        bool selected = false, focused = false;
    };

    TonvikTabBar (const juce::StringArray& names, const juce::String& title, Style style);
    ~TonvikTabBar() override;

    /** After the selection changed, and on Return or Space with the selected index. */
    std::function<void (int)> onTabChanged;
    /** A click on the tab that is already selected. */
    std::function<void (int)> onSelectedTabClicked;
    /** After a click on a tab that was not selected (after onTabChanged). */
    std::function<void (int)> onTabClicked;

    void setTabNames (const juce::StringArray& names);
    void setSelectedTab (int index);
    int selectedTab() const noexcept { return selected; }
    int tabCount() const noexcept { return (int) items.size(); }
    TabItem* getTabComponent (int index) const;

    void setDisplayOrder (const std::vector<int>& order);
    /** The order tabs are laid out in: the stored one when it names every tab, else 0, 1, 2... */
    std::vector<int> shownOrder() const;

    void setTabIcons (const std::vector<juce::Path>& paths, const std::vector<bool>& stroked);
    void setIconsOnly (bool);
    void setNamedTabCount (int);
    void setRestingTabsFilled (bool);
    void setFirstTabWidth (int);

    bool isIconOnly (int index) const;
    int slotForTab (int index) const;
    bool hasIcon (int index) const { return juce::isPositiveAndBelow (index, (int) icons.size()); }

    int preferredWidth() const;
    int preferredWidth (bool iconsOnly) const;
    int preferredWidthWithNames (int namedCount) const;

    void refreshTooltips();

    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    /** What a click on a tab does: focus the bar quietly, then select or report a re-click. */
    void selectFromMouse (int index);

private:
    static constexpr int allNamed = std::numeric_limits<int>::max();
    int gap() const { return style == Style::Folder ? 2 : 4; }
    void updateItems();

    std::vector<std::unique_ptr<TabItem>> items;
    std::vector<int> displayOrder;
    std::vector<juce::Path> icons;
    std::vector<bool> strokedIcons;
    Style style;
    bool keyboardFocusShown = false, restingTabsFilled = false;
    int selected = 0, namedTabCount = allNamed, firstTabWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikTabBar)
};
