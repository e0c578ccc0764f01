#pragma once

#include <atomic>
#include <cstdint>

namespace tonvikAudio
{
/** A play position and the millisecond counter (juce::Time::getMillisecondCounter) at the
    same instant. */
struct MidiClockPair
{
    double seconds = 0.0;
    double milliseconds = 0.0;
};

/** The clock the audio callback keeps for the MIDI feed: one writer (the audio thread),
    readers anywhere. The pair is guarded by a sequence counter, so a reader always gets a
    consistent pair and the writer never waits. */
class MidiDeviceClock
{
public:
    /** Audio thread. */
    void store (double seconds, double milliseconds) noexcept;

    /** Any thread. */
    MidiClockPair read() const noexcept;

private:
    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<double> seconds { 0.0 };
    std::atomic<double> milliseconds { 0.0 };
};
} // namespace tonvikAudio
