#pragma once

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Devices/OfflineAudioDevice.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"

#include <juce_events/juce_events.h>

namespace tonvik::bench
{
/** The message thread, a library of its own for the settings, and the offline audio device
    open at its defaults, for the audio benchmarks. The folder goes with the rig. */
struct OfflineAudioRig
{
    explicit OfflineAudioRig (const juce::String& folderName)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (folderName, ""))
    {
        folder.createDirectory();
        library.open();
        AudioSetup::DeviceTypes types;
        types.push_back (std::make_unique<OfflineAudioDeviceType>());
        audio = std::make_unique<AudioSetup> (config, std::move (types));
        audio->open();
    }

    ~OfflineAudioRig() { folder.deleteRecursively(); }

    OfflineAudioDevice& device() { return *dynamic_cast<OfflineAudioDevice*> (audio->deviceManager().getCurrentAudioDevice()); }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    TonvikPaths paths { folder.getChildFile ("Tonvik") };
    TonvikLibrary library { paths };
    AppConfig config { library };
    std::unique_ptr<AudioSetup> audio;
};
} // namespace tonvik::bench
