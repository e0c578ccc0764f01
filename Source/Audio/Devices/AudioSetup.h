#pragma once

#include "Library/Places/AppConfig.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** The application's one audio device manager and the user's choice of output device,
    sample rate, buffer size and built-in sound generator volume, kept in the settings
    "audio_output_device", "audio_sample_rate", "audio_buffer_size" and "synth_volume".

    Every audio player asks it to open the device, then registers its callback on
    deviceManager(). The device opens once: a failure is kept and returned to every later
    open() until the user chooses another device, rate or buffer size.

    Message thread only, except volumeForAudioThread(). Every player registered on the device
    manager must be gone before the setup is.
*/
class AudioSetup final : private juce::ChangeListener
{
public:
    using DeviceTypes = std::vector<std::unique_ptr<juce::AudioIODeviceType>>;

    /** Reads the settings; opens nothing. `deviceTypes`, when given, take the place of the
        system's (tests and benchmarks play on the offline device). */
    explicit AudioSetup (AppConfig& config, DeviceTypes deviceTypes = {});

    /** Closes the device. */
    ~AudioSetup() override;

    /** Called before a changed device, rate or buffer size is applied. */
    std::function<void()> onBeforeChange;

    /** Called when the device list or the open device's name, rate or buffer size changed. */
    std::function<void()> onDeviceStateChange;

    /** Opens the chosen device on the first call; returns the error text (empty when open),
        the same on every later call. */
    juce::String open();

    bool isOpen() const;

    /** The error kept from the last open or choice; empty when it opened or nothing was tried. */
    const juce::String& openError() const noexcept { return lastError; }

    /** The output devices of the current device type. */
    juce::StringArray outputDeviceNames();

    /** Empty for the system's default device; 0 for the device's default rate and size. */
    juce::String chosenDevice() const { return chosenName; }
    double chosenSampleRate() const { return chosenRate; }
    int chosenBufferSize() const { return chosenBuffer; }

    /** What the open device offers, or else the device that would be opened. */
    juce::Array<double> availableSampleRates();
    juce::Array<int> availableBufferSizes();

    /** Apply a new choice when it differs from the current one (calling onBeforeChange first)
        and return the kept error text. A rate or size is stored only when applied. */
    juce::String chooseDevice (const juce::String& name);
    juce::String chooseSampleRate (double rate);
    juce::String chooseBufferSize (int size);

    /** "The saved audio device is no longer available. Using the system default." while the
        saved device was not found, else empty. Translated. */
    juce::String notice() const;

    /** "48000 Hz, 512 samples, 10.7 ms" while open; else the last error, or "No audio device
        is open yet." (translated). */
    juce::String status() const;

    /** The built-in sound generator's volume, 0 to 1. */
    float volume() const noexcept { return currentVolume.load(); }
    float volumeForAudioThread() const noexcept { return currentVolume.load (std::memory_order_relaxed); }

    /** Clamps to 0 to 1 and stores it. */
    void setVolume (float newVolume);

    juce::AudioDeviceManager& deviceManager() noexcept { return manager; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::String resolveDeviceName();
    juce::String apply();
    void store();
    juce::String visibleState();
    template <typename Answer>
    Answer askDevice (Answer (juce::AudioIODevice::*question)());

    AppConfig& config;
    juce::AudioDeviceManager manager;
    juce::String chosenName;
    double chosenRate = 0.0;
    int chosenBuffer = 0;
    juce::String missingName;
    juce::String lastError;
    bool opened = false;
    juce::String lastVisibleState;
    std::atomic<float> currentVolume { 0.8f };

    JUCE_DECLARE_NON_COPYABLE (AudioSetup)
};
