#pragma once

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "UI/Widgets/PressNotice.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/TonvikChoice.h"

#include <functional>

/** Where the sound goes: output device, sample rate, buffer size, the sound generator's
    volume and a test tone. What it shows is read again from the audio setup on refresh. */
class AudioPage : public juce::Component
{
public:
    AudioPage (AudioSetup& audio, ClipPlayer& player);

    std::function<void()> onAudioChanged;
    std::function<void()> onVolumeChanged;

    void refresh();
    /** The stored volume again, without telling anyone. */
    void showVolume();
    void chooseDevice (int index);
    void toggleTestTone();
    void updateTestButton();

    TonvikChoice& deviceChoice() noexcept { return device; }
    TonvikChoice& rateChoice() noexcept { return rate; }
    TonvikChoice& bufferChoice() noexcept { return buffer; }
    juce::Slider& volumeSlider() noexcept { return volume; }
    TonvikButton& testButton() noexcept { return test; }
    const juce::String& statusText() const noexcept { return status; }
    /** The balloon's text while it shows at the test tone's Play, else empty. */
    juce::String testNoticeText() const { return testNotice.shownText(); }
    /** Where that balloon shows, in the page's coordinates; empty while it does not. */
    juce::Rectangle<int> testNoticeBounds() const { return testNotice.shownBounds(); }
    static constexpr int rowCount = 5;
    SettingRow& row (int index) noexcept { return rows[index]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void applyChange();

    AudioSetup& audio;
    ClipPlayer& player;
    TonvikChoice device, rate, buffer;
    juce::Slider volume;
    TonvikButton test;
    /** The balloon at the test tone's Play when it cannot sound. */
    PressNotice testNotice { *this };
    SettingRow rows[rowCount];
    juce::String status;
    juce::Rectangle<int> deviceBand, statusLine, volumeBand;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPage)
};
