#pragma once

#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikToggle.h"

#include <functional>

/** The Shortcuts page: opens the shortcut editor and holds the play-while-moving switch,
    whose state the owner keeps. */
class KeyboardPage : public juce::Component
{
public:
    KeyboardPage();
    ~KeyboardPage() override;

    std::function<void()> onEditShortcuts;
    std::function<void (bool)> onAutoplayChanged;

    TonvikButton editButton;
    TonvikToggle autoplaySwitch;
    SettingRow shortcutsRow, autoplayRow;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPage)
};
