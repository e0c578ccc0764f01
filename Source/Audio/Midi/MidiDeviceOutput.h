#pragma once

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Midi/MidiPorts.h"
#include "Audio/Devices/PlaybackOutput.h"

#include <array>
#include <vector>

/** A single clip sent, time-stamped, to an external MIDI output device.

    Messages are handed to the device's sending thread at most about one second ahead and
    topped up on every queueNextLoop(): the sending thread keeps its queue in a list sorted
    from its head, so handing it a whole long clip at once would stall the message thread.
    The first message goes out 50 ms after start() so that the start is not late. Message
    thread only.
*/
class MidiDeviceOutput final : public PlaybackOutput
{
public:
    static constexpr const char* noDeviceText = "No MIDI output device is available";
    static constexpr const char* notOpenedText = "The MIDI output device could not be opened";

    /** How far ahead messages are handed to the device, in milliseconds. */
    static constexpr juce::int32 lookAheadMs = 1000;

    /** Events later than this are not sent, and the end is counted from it at most. */
    static constexpr double maxSeconds = 86400.0;

    /** Unopened, for the device `device` (which may be empty). */
    MidiDeviceOutput (juce::MidiDeviceInfo device, AudioSetup* audio, MidiPorts& ports = MidiPorts::system(),
                      MillisecondClock clock = juce::Time::getMillisecondCounter);

    /** Stops, then ends the device's sending thread before closing it. */
    ~MidiDeviceOutput() override;

    /** Opens the device by its identifier and starts its sending thread. */
    juce::String open() override;

    void start (std::shared_ptr<const tonvikAudio::ClipProgramme> programme, double startSeconds, bool loop) override;

    /** Hands over what falls within the next second, including loop repeats; repeats whose
        start has already passed are skipped. */
    void queueNextLoop() override;

    /** Drops what is scheduled and resets every channel the clip used. */
    void stop() override;

    /** Looping, or before the end time (the clip's length plus 1.5 s after its start). */
    bool isPlaying() const override;

    /** The opened device's name, else "Not available". */
    juce::String name() const override;

    OutputKind kind() const override { return OutputKind::midiDevice; }
    std::int32_t takePendingError() override { return 0; }

private:
    struct Scheduled
    {
        juce::uint32 ms;
        tonvikAudio::PlayEvent event;
    };

    struct Pass
    {
        const std::vector<Scheduled>* events;
        juce::uint32 base;
        std::size_t next;
    };

    void topUp();
    void send (Pass& pass, juce::uint32 now);

    juce::MidiDeviceInfo device;
    MidiPorts& ports;
    MillisecondClock clock;
    std::unique_ptr<MidiOutputPort> port;
    juce::String openedName;
    juce::String openError { "not opened yet" };

    bool scheduled = false;
    juce::uint32 endTime = 0;
    juce::uint32 nextLoopTime = 0;
    bool looping = false;
    double loopLength = 0.0;
    std::vector<Scheduled> startEvents, loopEvents;
    std::vector<Pass> passes;
    std::array<bool, 16> usedChannels {};

    JUCE_DECLARE_NON_COPYABLE (MidiDeviceOutput)
};
