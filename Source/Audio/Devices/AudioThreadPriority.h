#pragma once

namespace tonvikAudio
{
/** The real-time scheduling policy and priority an audio thread asks for. Above every normal
    thread, so that none can take the processor from a callback in the middle of a block, and
    low among real-time ones, below the sound server threads that feed the hardware. */
inline constexpr int audioThreadPriority = 50;

/** Makes the calling thread a real-time thread (first-in first-out at audioThreadPriority),
    once per thread: later calls on the same thread return at once. Where the system refuses
    (no permission for real-time scheduling) the thread stays as it is and it is not asked
    again. Neither allocates nor locks after the thread's first call, so an audio callback
    calls it at the start of every block. Threads and programs the thread starts afterwards run
    as normal ones. Returns whether the thread runs real-time. */
bool runThisThreadInRealTime() noexcept;
} // namespace tonvikAudio
