#pragma once

#include "Library/Places/AppConfig.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikToggle.h"

#include <functional>

/** The interface settings: language (used from the next start), tooltips, search while
    typing and the two motion effects, which take effect at once through the callbacks. */
class LookAndFeelPage : public juce::Component
{
public:
    explicit LookAndFeelPage (AppConfig& config);

    std::function<void (bool)> onTooltipsChanged;
    std::function<void (bool)> onSearchWhileTypingChanged;
    std::function<void (bool waves, bool notes)> onMotionChanged;

    /** Shows the stored values; raises nothing. */
    void refresh();

    TonvikChoice& languageChoice() noexcept { return language; }
    TonvikToggle& tooltipsSwitch() noexcept { return tooltips; }
    TonvikToggle& searchSwitch() noexcept { return searchWhileTyping; }
    TonvikToggle& wavesSwitch() noexcept { return waves; }
    TonvikToggle& notesSwitch() noexcept { return notes; }
    SettingRow& row (int index) noexcept { return rows[index]; }
    static constexpr int rowCount = 5;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void writeMotion();
    void writeSwitch (const juce::String& key, bool on);

    AppConfig& config;
    TonvikChoice language;
    TonvikToggle tooltips, searchWhileTyping, waves, notes;
    SettingRow rows[rowCount];
    juce::Rectangle<int> interfaceBand, motionBand;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelPage)
};
