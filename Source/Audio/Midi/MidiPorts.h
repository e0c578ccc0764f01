#pragma once

#include "Audio/Midi/MidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** The MIDI output devices that can be opened: those of the system, or the stand-ins of the
    tests. Message thread only. */
class MidiPorts
{
public:
    virtual ~MidiPorts() = default;

    /** The output devices present now. */
    virtual juce::Array<juce::MidiDeviceInfo> outputs() = 0;

    /** Opens the output with that identifier; nullptr when it cannot be opened. */
    virtual std::unique_ptr<MidiOutputPort> open (const juce::String& identifier) = 0;

    /** The system's MIDI outputs, through juce::MidiOutput. */
    static MidiPorts& system();
};
