#pragma once

#include "UI/Library/PluginChoiceList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

/** The collapsible "Plugins" section at the foot of the studio's filter panel: four role
    buttons, a name search and the list of plugin choices with their project counts. Its header
    shows the chosen plugin or "Any", clears it with a cross and opens or closes the section;
    a drag of the header is run by the panel through the header callbacks. It reports only what
    the user does; the controller sets the selection back. Message thread only. */
class PluginFilterSection : public juce::Component
{
public:
    PluginFilterSection();

    /** The user changed the selection: plugin key (empty for none), role (0 all, 1 instruments,
        2 audio effects) and the missing-only flag. */
    std::function<void (const juce::String& pluginKey, int role, bool missing)> onChoice;
    /** The section opened or closed, so its height changed. */
    std::function<void()> onHeightChanged;
    /** A press, drag and release that began on the header. */
    std::function<void (const juce::MouseEvent&)> onHeaderDown, onHeaderDrag, onHeaderUp;
    /** Asked on a header release: true while the owner runs a header drag or ignores the click. */
    std::function<bool()> isHeaderBusy;

    /** Replaces all choices; rows whose count is "0" are listed only when chosen. */
    void setChoices (std::vector<PluginFilterChoice> choices);
    /** Shows a selection without reporting it. */
    void setSelection (const juce::String& key, int role, bool missing);
    /** A role button: 0 All, 1 Instr., 2 Effects, 3 Missing; other values are ignored. */
    void chooseRole (int button);
    /** Opens or closes; a change reports the new height. */
    void setExpanded (bool on);
    bool isExpanded() const noexcept { return expanded; }

    /** 350 when open, 34 when closed: the height the panel gives the section. */
    int contentHeight() const noexcept { return expanded ? expandedHeight : headerHeight; }

    /** Rebuilds the list's rows from the choices, the selection and the name search. */
    void updateChoice();
    /** Lights each role button by its own test, so "Missing" may be lit with a role. */
    void updateRoleColours();

    const juce::String& selectedKey() const noexcept { return chosenKey; }
    int selectedRole() const noexcept { return role; }
    bool missingOnly() const noexcept { return missing; }

    juce::TextEditor& searchEditor() noexcept { return search; }
    juce::TextButton& roleButton (int index) noexcept { return *roleButtons[(size_t) juce::jlimit (0, 3, index)]; }
    PluginChoiceList& choiceList() noexcept { return list; }

    static constexpr int headerHeight = 34, expandedHeight = 350;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String chosenName() const;

    juce::TextEditor search;
    juce::TextButton allButton, instrumentsButton, effectsButton, missingButton;
    std::array<juce::TextButton*, 4> roleButtons { &allButton, &instrumentsButton, &effectsButton, &missingButton };
    PluginChoiceList list;
    std::vector<PluginFilterChoice> choices;
    juce::String chosenKey;
    int role = 0;
    bool missing = false;
    bool expanded = true;
    bool headerPressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFilterSection)
};
