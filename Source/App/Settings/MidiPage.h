#pragma once

#include "Audio/Players/ClipPlayer.h"
#include "Audio/Midi/MidiSetup.h"
#include "UI/Widgets/PressNotice.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/TonvikChoice.h"

#include <functional>

/** Where the notes go: the built-in sound generator or a MIDI device, which device, and a
    test tone. The choices are stored by the MIDI setup, which tells the players. */
class MidiPage : public juce::Component
{
public:
    MidiPage (MidiSetup& midi, ClipPlayer& player, bool synthAvailable);

    std::function<void()> onAudioChanged;

    void refresh();
    void chooseTarget (int index);
    void chooseDevice (int index);
    void toggleTestTone();
    void updateTestButton();

    TonvikChoice& targetChoice() noexcept { return target; }
    TonvikChoice& deviceChoice() noexcept { return device; }
    TonvikButton& testButton() noexcept { return test; }
    const juce::String& statusText() const noexcept { return status; }
    static constexpr int rowCount = 3;
    SettingRow& row (int index) noexcept { return rows[index]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    MidiSetup& midi;
    ClipPlayer& player;
    const bool synthAvailable;
    TonvikChoice target, device;
    TonvikButton test;
    /** The balloon at the test tone's Play when it cannot sound. */
    PressNotice testNotice { *this };
    SettingRow rows[rowCount];
    juce::String status;
    juce::Rectangle<int> outputBand, statusLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPage)
};
