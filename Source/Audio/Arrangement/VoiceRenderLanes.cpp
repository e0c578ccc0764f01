#include "Audio/Arrangement/VoiceRenderLanes.h"

#include "Audio/Devices/AudioThreadPriority.h"

#include <algorithm>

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

VoiceRenderLanes::VoiceRenderLanes (int count) : lanes (std::max (count, 1))
{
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
    finished.store (0, std::memory_order_relaxed);
    const auto next = round.load (std::memory_order_relaxed) + 1;
    tickets.store ((std::uint64_t) next << 32, std::memory_order_release);
    if (! helpers.empty())
    {
        round.store (next, std::memory_order_release);
        round.notify_all();
    }
    else
    {
        round.store (next, std::memory_order_relaxed);
    }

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
        const auto lane = (int) (ticket & 0xffffffffu);
        if (lane >= lanes)
            return false;
        if (tickets.compare_exchange_weak (ticket, ticket + 1, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            useFloatingPointMode (floatingPointMode);
            jobFunction (jobContext, lane);
            if (finished.fetch_add (1, std::memory_order_acq_rel) + 1 == lanes)
                finished.notify_one();
            return true;
        }
    }
}

void VoiceRenderLanes::help() noexcept
{
    // Once awake, a helper holds up the block until its lane is done: it must not lose the
    // processor to normal threads any more than the callback may.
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
