#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** One opened MIDI output device, as the players use it; a device of the system or a
    stand-in of the tests. Message thread only, except that the device's own sending thread
    delivers scheduled messages at their time. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    /** The device's name. */
    virtual juce::String name() const = 0;

    /** Starts and stops the thread that sends scheduled messages at their time. */
    virtual void startBackgroundThread() = 0;
    virtual void stopBackgroundThread() = 0;

    /** Schedules every message of the buffer at millisecondCounterToStartAt + its position
        x 1000 / samplesPerSecondForBuffer on juce::Time::getMillisecondCounter's clock. */
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer, double millisecondCounterToStartAt,
                                      double samplesPerSecondForBuffer) = 0;

    /** Drops every scheduled message not sent yet. */
    virtual void clearAllPendingMessages() = 0;

    /** Sends at once. */
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};
