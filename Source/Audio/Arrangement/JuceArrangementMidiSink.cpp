/*
 * Wraps one output port that exists only between a successful open and the next close; while there
 * is none, the sending calls do nothing.
 */
#include "Audio/Arrangement/JuceArrangementMidiSink.h"

namespace tonvikAudio
{
JuceArrangementMidiSink::JuceArrangementMidiSink (juce::MidiDeviceInfo info, MidiPorts& devices)
    : device (std::move (info)), ports (devices)
{
}

JuceArrangementMidiSink::~JuceArrangementMidiSink()
{
    close();
}

void JuceArrangementMidiSink::close()
{
    if (output == nullptr)
        return;
    // Pending messages go first and the thread stops before the port is destroyed, so nothing is
    // still sending through it.
    output->clearAllPendingMessages();
    output->stopBackgroundThread();
    output.reset();
}

bool JuceArrangementMidiSink::open()
{
    close();
    // An earlier port is already closed here, so a failed open leaves the sink silent.
    if (device.identifier.isEmpty())
        return false;
    output = ports.open (device.identifier);
    if (output != nullptr)
        output->startBackgroundThread();
    return output != nullptr;
}

void JuceArrangementMidiSink::sendBlock (const juce::MidiBuffer& block, juce::uint32 startMs)
{
    // At 1000 samples per second a position in the block is a millisecond: position 20 with
    // startMs 5000 is due at 5020.
    if (output != nullptr)
        output->sendBlockOfMessages (block, static_cast<double> (startMs), 1000.0);
}

void JuceArrangementMidiSink::sendNow (const juce::MidiMessage& message)
{
    if (output != nullptr)
        output->sendMessageNow (message);
}

void JuceArrangementMidiSink::clearPending()
{
    if (output != nullptr)
        output->clearAllPendingMessages();
}
} // namespace tonvikAudio
