#pragma once

#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Devices/OfflineAudioDevice.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace tonvik::test
{
/** An open library of this test's own for the settings. */
struct SettingsLibrary
{
    SettingsLibrary() { opened = library.open(); }

    /** Runs the posted settings writes and their completions. */
    void waitForWrites()
    {
        EXPECT_TRUE (pumpMessagesUntil ([this] { return ! library.writeQueue()->hasOutstandingWrites(); }));
        pumpMessagesFor (20);
    }

    void store (const juce::String& key, const juce::String& value)
    {
        config.writeText (key, value);
        waitForWrites();
    }

    juce::String stored (const juce::String& key)
    {
        waitForWrites();
        return config.readText (key);
    }

    TonvikPaths paths { juce::File (freshFolder ("settings").string()).getChildFile ("Tonvik") };
    TonvikLibrary library { paths };
    juce::String opened;
    AppConfig config { library };
};

/** An audio setup on the offline device type only; `type` sees its devices. */
inline std::unique_ptr<AudioSetup> offlineSetup (AppConfig& config, OfflineAudioDeviceType** type = nullptr,
                                                 juce::StringArray names = { OfflineAudioDeviceType::defaultDeviceName })
{
    auto offline = std::make_unique<OfflineAudioDeviceType> (std::move (names));
    if (type != nullptr)
        *type = offline.get();
    AudioSetup::DeviceTypes types;
    types.push_back (std::move (offline));
    return std::make_unique<AudioSetup> (config, std::move (types));
}

/** What the offline device wrote, by way of a WAV file as a listener would get it. */
inline juce::AudioBuffer<float> recordedWav (OfflineAudioDevice& device)
{
    const auto file = juce::File ((freshFolder ("wav") / "out.wav").string());
    EXPECT_TRUE (device.writeRecording (file));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> buffer (2, reader != nullptr ? (int) reader->lengthInSamples : 0);
    if (reader != nullptr)
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

/** The open offline device of a setup, or nullptr. */
inline OfflineAudioDevice* offlineDevice (AudioSetup& setup)
{
    return dynamic_cast<OfflineAudioDevice*> (setup.deviceManager().getCurrentAudioDevice());
}
} // namespace tonvik::test
