/*
 * Runs one child process under a time limit and a cancel flag, and turns the way it ended into a
 * status. The calling thread loops: see whether the child has ended, pass on progress, check
 * cancel and limit, then wait a short slice. The result starts as notStarted, so an early return
 * before the loop reports a run that never began.
 */
#include "Plugins/Vst3/Vst3RenderProbe.h"

#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/Preview/PreviewNotes.h"

#include <chrono>

namespace tonvik
{
namespace
{
constexpr int pollMs = 50;
// Progress is read when more than this has passed since the last look: about four times a second.
constexpr auto progressAfter = std::chrono::nanoseconds (249'999'999);
} // namespace

Vst3RenderProbeResult probeVst3Render (const std::vector<std::string>& arguments, const juce::File& outputFile,
                                       int timeLimitMs, const std::atomic<bool>* cancel, const juce::File& progressFile,
                                       const RenderProgress& progress, bool x86_64Only)
{
    Vst3RenderProbeResult result;
    if (timeLimitMs <= 0 || arguments.empty())
        return result;

    outputFile.deleteFile();

    // There is no processor preference to give on this system.
    if (x86_64Only)
        return result;

    PluginChildProcess child (arguments, PluginChildProcess::Output::discarded);
    if (! child.started())
        return result;
    result.processId = child.processId();

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto limit = std::chrono::milliseconds (timeLimitMs);
    // Dating the last look 250 ms before the start makes the first pass report at once, since
    // 250,000,000 ns is more than progressAfter.
    auto lastProgress = start - std::chrono::milliseconds (250);
    const auto report = [&] { if (progress) progress (readVst3RenderProgress (progressFile)); };

    while (! child.waitForEnd (0))
    {
        const auto now = Clock::now();
        if (now - lastProgress > progressAfter)
        {
            report();
            lastProgress = now;
        }
        const bool cancelled = cancel != nullptr && cancel->load();
        // The clock is read again because report() may have taken time since `now`. When both
        // conditions hold, the status is cancelled, not timedOut.
        if (cancelled || Clock::now() - start >= limit)
        {
            child.killGroup();
            result.status = cancelled ? Vst3RenderProbeResult::cancelled : Vst3RenderProbeResult::timedOut;
            return result;
        }
        child.waitForEnd (pollMs);
    }

    report();
    if (child.wasStopped())
    {
        result.status = Vst3RenderProbeResult::failed;
    }
    else if (! child.exited())
    {
        result.status = Vst3RenderProbeResult::signalled;
        result.signal = child.signalNumber();
    }
    else
    {
        // Exit code 0 is not enough for done: outputFile was deleted before the start, so a file
        // found here appeared during this run.
        result.exitCode = child.exitCode();
        result.status = result.exitCode == 0 && outputFile.existsAsFile() ? Vst3RenderProbeResult::done
                                                                         : Vst3RenderProbeResult::failed;
    }
    return result;
}
} // namespace tonvik
