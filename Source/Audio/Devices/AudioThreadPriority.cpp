#include "Audio/Devices/AudioThreadPriority.h"

#include <sched.h>

namespace tonvikAudio
{
namespace
{
    enum class Asked
    {
        notYet,
        granted,
        refused
    };

    // Per thread: the device may call from a new thread after a restart.
    thread_local Asked asked = Asked::notYet;
} // namespace

bool runThisThreadInRealTime() noexcept
{
    if (asked == Asked::notYet)
    {
        // Asked of the kernel for this thread: the C library's own record of a new thread is
        // copied from the thread that made it, which need not be how it runs.
        sched_param current {};
        const int policy = sched_getscheduler (0) & ~SCHED_RESET_ON_FORK;
        if (sched_getparam (0, &current) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR)
            && current.sched_priority >= audioThreadPriority)
        {
            // Already real-time, perhaps higher than we would ask: the device knows best.
            asked = Asked::granted;
        }
        else
        {
            sched_param wanted {};
            wanted.sched_priority = audioThreadPriority;
            // Threads and programs this one starts later run as normal ones: only the callback is urgent.
            asked = sched_setscheduler (0, SCHED_FIFO | SCHED_RESET_ON_FORK, &wanted) == 0 ? Asked::granted : Asked::refused;
        }
    }
    return asked == Asked::granted;
}
} // namespace tonvikAudio
