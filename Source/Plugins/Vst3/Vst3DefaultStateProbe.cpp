/*
 * Runs a child process under a time limit and a cancel flag, and judges it by its exit code and
 * the file it leaves.
 */
#include "Plugins/Vst3/Vst3DefaultStateProbe.h"

#include "Plugins/Hosting/PluginChildProcess.h"

#include <algorithm>
#include <chrono>

namespace tonvik
{
bool probeVst3DefaultState (const std::vector<std::string>& arguments, const juce::File& stateFile, int timeLimitMs,
                            const std::atomic<bool>* cancel)
{
    if (timeLimitMs < 1 || arguments.empty())
        return false;

    // A file left by an earlier run would otherwise satisfy the existence check at the end.
    stateFile.deleteFile();
    PluginChildProcess child (arguments, PluginChildProcess::Output::discarded);
    if (! child.started())
        return false;

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A limit of 20 waits in steps of 20 ms, a limit of 5000 in steps of 50 ms.
    const int step = std::min (timeLimitMs, 50);
    while (! child.waitForEnd (0))
    {
        if ((cancel != nullptr && cancel->load()) || Clock::now() - start >= std::chrono::milliseconds (timeLimitMs))
        {
            child.killGroup();
            return false;
        }
        child.waitForEnd (step);
    }
    return child.exited() && child.exitCode() == 0 && stateFile.existsAsFile();
}
} // namespace tonvik
