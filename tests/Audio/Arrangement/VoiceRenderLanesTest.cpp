/*
 * Hands jobs to `run` and checks that each lane is called once, that lanes overlap on separate
 * threads, and that `run` returns only when all are done. The jobs write to arrays indexed by
 * lane, so no two lanes share an element, and the caller reads them after `run` has returned.
 */
#include "Audio/Arrangement/VoiceRenderLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#if defined(__SSE__)
    #include <xmmintrin.h>
#endif

namespace
{
using tonvikAudio::VoiceRenderLanes;
} // namespace

TEST (VoiceRenderLanes, EveryLaneRunsOnceARoundAndTheRoundEndsWithTheLastLane)
{
    for (const int count : { 0, 1, 2, 4 })
    {
        VoiceRenderLanes lanes (count);
        // A count of 0 still gives one lane.
        const int expected = std::max (count, 1);
        ASSERT_EQ (lanes.count(), expected);

        // Plain counters: each lane's increments must be ordered with the caller's reads.
        std::array<long, 4> runs {};
        // Many short rounds give a lost wake-up or an early return the chance to show; comparing
        // with r + 1 catches both a skipped and a repeated lane.
        constexpr long rounds = 20000;
        for (long r = 0; r < rounds; ++r)
        {
            auto job = [&] (int lane) noexcept { ++runs[(std::size_t) lane]; };
            lanes.run (job);
            for (int lane = 0; lane < expected; ++lane)
                ASSERT_EQ (runs[(std::size_t) lane], r + 1) << count << " lanes, lane " << lane << ", round " << r;
        }
    }
}

TEST (VoiceRenderLanes, LanesRunAtTheSameTimeOnOtherThreadsWithTheCallersFloatingPointMode)
{
    VoiceRenderLanes lanes (3);
    std::atomic<int> arrived { 0 };
    std::array<std::thread::id, 3> threads {};
    std::array<unsigned, 3> modes {};
    auto job = [&] (int lane) noexcept {
        threads[(std::size_t) lane] = std::this_thread::get_id();
#if defined(__SSE__)
        modes[(std::size_t) lane] = _mm_getcsr();
#endif
        // No lane ends before all have begun: three lanes at once need three threads.
        arrived.fetch_add (1);
        // Lanes run one after another would wait here for ever, so that failure shows as a hang.
        while (arrived.load() < 3)
            std::this_thread::yield();
    };

#if defined(__SSE__)
    const auto before = _mm_getcsr();
    _mm_setcsr (before | 0x8040); // flush to zero, denormals are zero
    lanes.run (job);
    const auto callers = _mm_getcsr();
    // Restored before the expectations, so the changed mode does not reach later code on this
    // thread.
    _mm_setcsr (before);
#else
    lanes.run (job);
    const unsigned callers = 0;
#endif
    EXPECT_EQ (threads[0], std::this_thread::get_id()) << "the caller takes the first lane";
    EXPECT_EQ (std::set<std::thread::id> (threads.begin(), threads.end()).size(), 3u);
    for (const auto mode : modes)
        EXPECT_EQ (mode, callers);
}

TEST (VoiceRenderLanes, TheLaneThatTookLongestLastTimeGoesToTheCaller)
{
    VoiceRenderLanes lanes (3);
    std::array<std::thread::id, 3> threads {};
    auto job = [&] (int lane) noexcept {
        threads[(std::size_t) lane] = std::this_thread::get_id();
        if (lane == 2)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    };
    lanes.run (job);
    // The first run only supplies the timings; the second overwrites `threads`, so the check sees
    // its assignment alone.
    lanes.run (job);
    EXPECT_EQ (threads[2], std::this_thread::get_id());
}
