#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tonvik
{
/** The watchdog of a render child: a thread that ends the whole process at once with exit code
    3 when it has run for 2 x seconds + 60 seconds, or when its parent has gone (the child was
    adopted by another process). It looks every 200 ms and never touches the plugin. Destroying
    the guard stops the thread. Render children only. */
class PluginRenderGuard
{
public:
    /** The render length when a progress file was given, else 0 (a limit of 60 seconds). */
    explicit PluginRenderGuard (double seconds);
    ~PluginRenderGuard();

    PluginRenderGuard (const PluginRenderGuard&) = delete;
    PluginRenderGuard& operator= (const PluginRenderGuard&) = delete;

    static constexpr auto lookEvery = std::chrono::milliseconds (200);

private:
    void watch();

    const int parent;
    const std::chrono::steady_clock::time_point start;
    const std::chrono::duration<double> limit;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};
} // namespace tonvik
