/*
 * Runs one thread that compares the elapsed time and the parent's process id with the values taken
 * at construction, and exits the process when the limit is reached or the id differs. The
 * destructor sets the shared stop flag, wakes the thread and joins it.
 */
#include "Plugins/Hosting/PluginRenderGuard.h"

#include "Plugins/Hosting/PluginChildCodes.h"

#include <cmath>
#include <pthread.h>
#include <unistd.h>

namespace tonvik
{
namespace
{
double limitSeconds (double seconds)
{
    // 30 seconds give a limit of 120; NaN, infinite, zero and negative lengths count as 0 and give
    // 60.
    return 2.0 * (std::isfinite (seconds) && seconds > 0 ? seconds : 0.0) + 60.0;
}
} // namespace

// The thread is the last member, so all that watch reads is initialised before it starts.
PluginRenderGuard::PluginRenderGuard (double seconds)
    : parent ((int) ::getppid()), start (std::chrono::steady_clock::now()), limit (limitSeconds (seconds)),
      thread ([this] { watch(); })
{
}

PluginRenderGuard::~PluginRenderGuard()
{
    {
        // Set under the lock, or the wake could fall between the thread's test and its sleep and
        // the join would wait for the next look.
        const std::lock_guard held (lock);
        stop = true;
    }
    wake.notify_all();
    thread.join();
}

void PluginRenderGuard::watch()
{
    ::pthread_setname_np (::pthread_self(), "Render watchdog");
    std::unique_lock held (lock);
    for (;;)
    {
        if (wake.wait_for (held, lookEvery, [this] { return stop; }))
            return;
        // No clean-up at all: the parent must see a failed run, never a half-moved file.
        if (std::chrono::steady_clock::now() - start >= limit || (int) ::getppid() != parent)
            ::_exit (PluginChildCode::watchdog);
    }
}
} // namespace tonvik
