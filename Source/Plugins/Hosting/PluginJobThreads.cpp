#include "Plugins/Hosting/PluginJobThreads.h"

#include <mutex>
#include <vector>

namespace tonvik
{
namespace
{
struct Stragglers
{
    std::mutex lock;
    std::vector<std::unique_ptr<juce::Thread>> running;
};

// Never destroyed: destroying a thread that still runs would wait for it at exit.
Stragglers& stragglers()
{
    static auto* kept = new Stragglers();
    return *kept;
}
} // namespace

void keepUntilEnded (std::unique_ptr<juce::Thread> job)
{
    auto& kept = stragglers();
    const std::lock_guard held (kept.lock);
    std::erase_if (kept.running, [] (const auto& thread) { return ! thread->isThreadRunning(); });
    if (job != nullptr)
        kept.running.push_back (std::move (job));
}
} // namespace tonvik
