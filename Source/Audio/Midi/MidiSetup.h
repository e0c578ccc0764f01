#pragma once

#include "Audio/Midi/MidiChoice.h"
#include "Audio/Midi/MidiPorts.h"
#include "Library/Places/AppConfig.h"

#include <functional>

/** The user's playback target (built-in sound generator or MIDI device) and MIDI output,
    kept in the settings "playback_target" and "midi_output_device" (empty: Automatic).
    Nothing here fails: a saved choice that cannot be honoured falls back and notice() says
    why. Message thread only. */
class MidiSetup
{
public:
    /** Reads both settings; `ports` are the devices to choose from. */
    explicit MidiSetup (AppConfig& config, MidiPorts& ports = MidiPorts::system());

    /** Called before a new target or device is stored. */
    std::function<void()> onBeforeChange;

    /** Whether the built-in sound generator exists here. */
    bool synthAvailable() const;

    /** The saved target, or its default. */
    tonvikMidi::Target target() const;
    void chooseTarget (tonvikMidi::Target newTarget);

    /** The MIDI outputs present now. */
    juce::Array<juce::MidiDeviceInfo> outputDevices() const;

    /** The saved device identifier; empty for Automatic. */
    juce::String chosenIdentifier() const { return identifier; }
    void chooseDevice (const juce::String& newIdentifier);

    /** The device to open now; empty when none is present or the chosen one is gone. */
    juce::MidiDeviceInfo resolveDevice() const;

    /** Why a saved choice is not honoured: the target notice, the device notice, or both
        joined by a blank; empty when there is nothing to say. Translated. */
    juce::String notice() const;

    /** "Built-in sound generator" for the synth target; for MIDI the device's name,
        "Automatic" when no device is chosen and none is present, empty when the chosen one is
        gone. Translated. */
    juce::String chosenDescription() const;

    MidiPorts& ports() noexcept { return devices; }

private:
    AppConfig& config;
    MidiPorts& devices;
    juce::String savedTarget;
    juce::String identifier;

    JUCE_DECLARE_NON_COPYABLE (MidiSetup)
};
