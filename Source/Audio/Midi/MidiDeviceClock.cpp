/*
 * Passes a pair of doubles from one writer to many readers without a lock: store() makes the
 * counter odd, writes both values and makes it even again, and read() retries until it finds the
 * same even count before and after its copy.
 */
#include "Audio/Midi/MidiDeviceClock.h"

namespace tonvikAudio
{
void MidiDeviceClock::store (double newSeconds, double newMilliseconds) noexcept
{
    const auto s = sequence.load (std::memory_order_relaxed);
    sequence.store (s + 1, std::memory_order_relaxed);
    // Keeps the new values from being seen ahead of the odd count.
    std::atomic_thread_fence (std::memory_order_release);
    seconds.store (newSeconds, std::memory_order_relaxed);
    milliseconds.store (newMilliseconds, std::memory_order_relaxed);
    sequence.store (s + 2, std::memory_order_release);
}

MidiClockPair MidiDeviceClock::read() const noexcept
{
    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1) != 0)
            continue;
        MidiClockPair pair { seconds.load (std::memory_order_relaxed), milliseconds.load (std::memory_order_relaxed) };
        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) == before)
            return pair;
    }
}
} // namespace tonvikAudio
