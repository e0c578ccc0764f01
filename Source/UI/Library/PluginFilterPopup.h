#pragma once

#include "UI/Library/PluginChoiceList.h"
#include "UI/Widgets/TonvikTextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The content of the call-out box under the library bar's plugin filter button: two count
    rows ("all" projects whose plugin list is known, "missing" projects with a plugin that is
    not installed), a name search and the list of plugins with their project counts. It holds
    no library logic: the owner hands in the plugins, counts and the state of the installed-
    plugin check, and receives the user's choice. Message thread only. */
class PluginFilterPopup : public juce::Component,
                          public juce::TooltipClient
{
public:
    /** One plugin of the library. */
    struct Group
    {
        /** The plugin name key. */
        juce::String key;
        juce::String name;
        /** Projects among the listed rows that use it. */
        std::int32_t count = 0;
        juce::String tooltip;
    };

    /** State of the check of installed plugins. */
    enum MissingState
    {
        missingKnown = 0,
        missingChecking = 1,
        missingFailed = 2
    };

    PluginFilterPopup();
    ~PluginFilterPopup() override;

    /** Asks the owner to close the popup. */
    std::function<void()> onClose;
    /** The user chose a filter: kind "all", "missing" or "group", the group's key (empty
        otherwise, and for the chosen group clicked again) and the shown name. */
    std::function<void (const juce::String& kind, const juce::String& key, const juce::String& name)> onChoose;

    /** All plugins, shown in the order given. */
    void setGroups (std::vector<Group> groups);
    void setCounts (int allCount, int missingCount, bool missingAvailable);
    /** The "missing" row can be chosen exactly while the state is missingKnown. */
    void setMissingState (int state);
    /** The active filter's key: "all", "missing" or a group key. */
    void setActiveFilter (const juce::String& key);
    void clearActiveFilter();
    /** Empties the search quietly; done each time the popup opens. */
    void resetSearch();

    /** Field + list + 124; the list is 24 px a choice, 26 to 300 px. */
    int preferredHeight() const;
    int listHeight() const;

    juce::String foundTextForTest() const;
    juce::String footerTextForTest() const;
    juce::String emptyTextForTest() const;
    juce::String missingStatusForTest() const;
    /** As a click on the "all" or "missing" row. */
    void clickCountForTest (const juce::String& kind);
    /** Raises onChoose as a choice would; "missing" is refused while it is unavailable. */
    void chooseForTest (const juce::String& kind, const juce::String& key, const juce::String& name);

    TonvikTextField& searchFieldForTest() noexcept { return search; }
    juce::Label& foundLabelForTest() noexcept { return found; }
    PluginChoiceList& listForTest() noexcept { return list; }
    const juce::String& activeKeyForTest() const noexcept { return activeKey; }
    bool missingAvailableForTest() const noexcept { return missingAvailable; }

    static constexpr int width = 340;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

private:
    juce::String query() const;
    void rebuildChoices();
    void chooseKey (const juce::String& reportedKey);
    void paintCountRow (juce::Graphics&, int y, const juce::String& title, int count, bool available, bool active,
                        const juce::String& status);

    TonvikTextField search;
    juce::Label found;
    PluginChoiceList list;
    std::vector<Group> groups;
    juce::String activeKey;
    int allCount = 0, missingCount = 0;
    bool missingAvailable = false;
    int missingState = missingChecking;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFilterPopup)
};
