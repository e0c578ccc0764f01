/*
 * Plays the part of the MIDI system in memory. Ports opened here write into the one `sent` list of
 * their owner, where scheduled() and immediate() read it back by kind. Time moves only when a test
 * sets `now`, which the clock, the immediate messages and the clearing of pending ones share. The
 * ports and the clock refer back to this object, so it must outlive them.
 */
#pragma once

#include "Audio/Midi/MidiPorts.h"
#include "Audio/Devices/PlaybackOutput.h"

#include <string>
#include <vector>

namespace tonvik::test
{
/** A stand-in for the system's MIDI outputs with a clock of its own: every message handed
    to a port is kept with the millisecond it is due at. */
class FakeMidiPorts final : public MidiPorts
{
public:
    struct Sent
    {
        juce::uint32 ms;
        std::string bytes; // hex, "90 3c 64"
        bool immediately;
    };

    juce::Array<juce::MidiDeviceInfo> devices;
    bool refuseToOpen = false;
    // Counts attempts, including those that end without a port.
    int opens = 0;
    // Starts minus stops over all ports, so 0 means that each started thread was stopped again.
    int sendingThreads = 0;
    juce::uint32 now = 10000;
    std::vector<Sent> sent;

    MillisecondClock clock()
    {
        // Reads `now` at each call, so a running output sees a test's change at once.
        return [this] { return now; };
    }

    juce::Array<juce::MidiDeviceInfo> outputs() override { return devices; }

    std::unique_ptr<MidiOutputPort> open (const juce::String& identifier) override
    {
        ++opens;
        for (const auto& device : devices)
            if (device.identifier == identifier && ! refuseToOpen)
                return std::make_unique<Port> (*this, device.name);
        return nullptr;
    }

    /** The scheduled messages (not those sent at once), in the order handed over. */
    std::vector<Sent> scheduled() const
    {
        std::vector<Sent> result;
        for (const auto& s : sent)
            if (! s.immediately)
                result.push_back (s);
        return result;
    }

    std::vector<std::string> immediate() const
    {
        std::vector<std::string> result;
        for (const auto& s : sent)
            if (s.immediately)
                result.push_back (s.bytes);
        return result;
    }

    // Two digits for each byte, so 5 becomes "05" and expected texts can be compared literally.
    static std::string hex (const juce::uint8* data, int size)
    {
        juce::StringArray parts;
        for (int i = 0; i < size; ++i)
            parts.add (juce::String::toHexString (data[i]).paddedLeft ('0', 2));
        return parts.joinIntoString (" ").toStdString();
    }

private:
    class Port final : public MidiOutputPort
    {
    public:
        Port (FakeMidiPorts& owner, juce::String deviceName) : ports (owner), deviceName (std::move (deviceName)) {}

        juce::String name() const override { return deviceName; }
        void startBackgroundThread() override { ++ports.sendingThreads; }
        void stopBackgroundThread() override { --ports.sendingThreads; }

        void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startAt, double samplesPerSecond) override
        {
            // Sample positions become milliseconds after startAt: position 24000 at 48000 per
            // second, started at 10050, is due at 10550. The cast drops fractions.
            for (const auto metadata : buffer)
                ports.sent.push_back ({ (juce::uint32) (startAt + metadata.samplePosition * 1000.0 / samplesPerSecond),
                                        hex (metadata.data, metadata.numBytes), false });
        }

        // What is due later than now has not gone out yet.
        void clearAllPendingMessages() override
        {
            // The signed difference stays right when the 32-bit millisecond counter wraps: due at
            // 5 with now 5 before the wrap gives 10, still ahead. A message due exactly now is
            // kept.
            std::erase_if (ports.sent, [this] (const Sent& s) { return ! s.immediately && (juce::int32) (s.ms - ports.now) > 0; });
        }

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            ports.sent.push_back ({ ports.now, hex (message.getRawData(), message.getRawDataSize()), true });
        }

    private:
        FakeMidiPorts& ports;
        juce::String deviceName;
    };
};
} // namespace tonvik::test
