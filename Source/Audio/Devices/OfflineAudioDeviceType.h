#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** A device type "Offline" whose outputs render into memory instead of a sound card.

    The application never installs it: tests and benchmarks hand it to AudioSetup, so that
    players run their real audio callbacks on a machine without sound hardware. Its devices
    offer 44100 and 48000 Hz and buffers of 32 to 4096 samples (48000 Hz and 512 by default).
*/
class OfflineAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "Offline";
    static constexpr const char* defaultDeviceName = "Offline output";

    /** Output devices of these names; the first is the default. */
    explicit OfflineAudioDeviceType (juce::StringArray outputNames = { defaultDeviceName });

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** Plugs devices in or out as a user would; the device manager hears of it. */
    void setOutputNames (juce::StringArray outputNames);

    /** Tells the device manager that a device changed by itself. */
    void deviceChanged() { callDeviceChangeListeners(); }

private:
    juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE (OfflineAudioDeviceType)
};
