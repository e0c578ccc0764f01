#include "Audio/Devices/AudioThreadPriority.h"

#include <pthread.h>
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
        int policy = SCHED_OTHER;
        sched_param current {};
        if (pthread_getschedparam (pthread_self(), &policy, &current) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR)
            && current.sched_priority >= audioThreadPriority)
        {
            // Already real-time, perhaps higher than we would ask: the device knows best.
            asked = Asked::granted;
        }
        else
        {
            sched_param wanted {};
            wanted.sched_priority = audioThreadPriority;
            asked = pthread_setschedparam (pthread_self(), SCHED_FIFO, &wanted) == 0 ? Asked::granted : Asked::refused;
        }
    }
    return asked == Asked::granted;
}
} // namespace tonvikAudio
