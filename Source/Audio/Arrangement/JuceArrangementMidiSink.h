#pragma once

#include "Audio/Arrangement/ArrangementMidiSink.h"
#include "Audio/Midi/MidiPorts.h"

#include <memory>

namespace tonvikAudio
{
/** The feed's messages on one MIDI output device, sent at their time by the device's own
    background thread. Message thread. */
class JuceArrangementMidiSink final : public ArrangementMidiSink
{
public:
    /** Opens nothing yet; `ports` are the devices of the system or of a test. */
    explicit JuceArrangementMidiSink (juce::MidiDeviceInfo device, MidiPorts& ports = MidiPorts::system());

    /** Drops what is pending, stops the sending thread and closes the device. */
    ~JuceArrangementMidiSink() override;

    /** Opens the device by its identifier, replacing an earlier one, and starts its sending
        thread. */
    bool open() override;

    void sendBlock (const juce::MidiBuffer& block, juce::uint32 startMs) override;
    void sendNow (const juce::MidiMessage& message) override;
    void clearPending() override;

    const juce::String& deviceName() const noexcept { return device.name; }

private:
    void close();

    juce::MidiDeviceInfo device;
    MidiPorts& ports;
    std::unique_ptr<MidiOutputPort> output;

    JUCE_DECLARE_NON_COPYABLE (JuceArrangementMidiSink)
};
} // namespace tonvikAudio
