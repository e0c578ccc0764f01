#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonvikAudio
{
/** Where the MIDI feed's messages go: an external output device, or a recorder in tests.
    Message thread. */
class ArrangementMidiSink
{
public:
    virtual ~ArrangementMidiSink() = default;

    /** Opens the device; false when it cannot be opened. */
    virtual bool open() = 0;

    /** Schedules every message of the block at startMs plus its position, read as
        milliseconds, on juce::Time::getMillisecondCounter's clock. */
    virtual void sendBlock (const juce::MidiBuffer& block, juce::uint32 startMs) = 0;

    /** Sends at once. */
    virtual void sendNow (const juce::MidiMessage& message) = 0;

    /** Drops every message scheduled and not yet sent. */
    virtual void clearPending() = 0;
};
} // namespace tonvikAudio
