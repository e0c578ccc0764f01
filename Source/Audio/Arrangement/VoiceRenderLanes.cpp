#include "Audio/Arrangement/VoiceRenderLanes.h"

#include "Audio/Devices/AudioThreadPriority.h"
#include "Core/Bytes/ThreadName.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__SSE__)
    #include <xmmintrin.h>
#endif

namespace tonvikAudio
{
namespace
{
    std::uint32_t currentFloatingPointMode() noexcept
    {
#if defined(__SSE__)
        return _mm_getcsr();
#else
        return 0;
#endif
    }

    void useFloatingPointMode ([[maybe_unused]] std::uint32_t mode) noexcept
    {
#if defined(__SSE__)
        // Flush-to-zero and rounding change the samples a generator renders.
        if (_mm_getcsr() != mode)
            _mm_setcsr (mode);
#endif
    }
} // namespace

VoiceRenderLanes::VoiceRenderLanes (int count)
    : lanes (std::max (count, 1)), order ((std::size_t) lanes), tookNanoseconds ((std::size_t) lanes, 0)
{
    for (int lane = 0; lane < lanes; ++lane)
        order[(std::size_t) lane] = lane;
    for (int h = 1; h < lanes; ++h)
        helpers.emplace_back ([this] { help(); });
}

VoiceRenderLanes::~VoiceRenderLanes()
{
    stopping.store (true, std::memory_order_release);
    round.fetch_add (1, std::memory_order_release);
    round.notify_all();
    for (auto& helper : helpers)
        helper.join();
}

void VoiceRenderLanes::runJob (JobFunction function, void* context) noexcept
{
    jobFunction = function;
    jobContext = context;
    floatingPointMode = currentFloatingPointMode();
    // Longest first; a stable sort keeps lanes that took the same in their own order.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && tookNanoseconds[(std::size_t) order[j - 1]] < tookNanoseconds[(std::size_t) order[j]]; --j)
            std::swap (order[j - 1], order[j]);
    finished.store (0, std::memory_order_relaxed);
    const auto next = round.load (std::memory_order_relaxed) + 1;
    // The first place is the caller's before any helper can look: a helper still awake from
    // the last block would otherwise take the longest lane as soon as the round is out.
    tickets.store (((std::uint64_t) next << 32) | 1u, std::memory_order_release);
    if (! helpers.empty())
    {
        round.store (next, std::memory_order_release);
        round.notify_all();
    }
    else
    {
        round.store (next, std::memory_order_relaxed);
    }

    runLane (order.front());
    while (claimAndRun())
    {
    }
    for (int done = finished.load (std::memory_order_acquire); done < lanes; done = finished.load (std::memory_order_acquire))
        finished.wait (done, std::memory_order_acquire);
}

bool VoiceRenderLanes::claimAndRun() noexcept
{
    auto ticket = tickets.load (std::memory_order_acquire);
    for (;;)
    {
        const auto place = (int) (ticket & 0xffffffffu);
        if (place >= lanes)
            return false;
        if (tickets.compare_exchange_weak (ticket, ticket + 1, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            runLane (order[(std::size_t) place]);
            return true;
        }
    }
}

void VoiceRenderLanes::runLane (int lane) noexcept
{
    useFloatingPointMode (floatingPointMode);
    const auto began = std::chrono::steady_clock::now();
    jobFunction (jobContext, lane);
    tookNanoseconds[(std::size_t) lane] = std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now() - began).count();
    if (finished.fetch_add (1, std::memory_order_acq_rel) + 1 == lanes)
        finished.notify_one();
}

void VoiceRenderLanes::help() noexcept
{
    // Once awake, a helper holds up the block until its lane is done: it must not lose the
    // processor to normal threads any more than the callback may.
    tonvik::nameThisThread ("Voice lane");
    runThisThreadInRealTime();
    std::uint32_t seen = 0;
    for (;;)
    {
        round.wait (seen, std::memory_order_acquire);
        seen = round.load (std::memory_order_acquire);
        if (stopping.load (std::memory_order_acquire))
            return;
        while (claimAndRun())
        {
        }
    }
}
} // namespace tonvikAudio
