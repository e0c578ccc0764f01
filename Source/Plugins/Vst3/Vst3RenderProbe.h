#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** How a render or picture child ended. */
struct Vst3RenderProbeResult
{
    enum Status : int
    {
        /** Exit code 0 and the output file exists. */
        done = 0,
        /** No time limit, no arguments, the x86_64 preference could not be set, or no spawn. */
        notStarted = 1,
        /** A nonzero exit code, exit code 0 without the output file, or a stopped child. */
        failed = 2,
        /** Ended by a signal; `signal` holds it. */
        signalled = 3,
        /** The time limit passed; the process group was killed. */
        timedOut = 4,
        /** The cancel flag was set; the process group was killed. */
        cancelled = 5
    };

    int status = notStarted;
    /** 0 to 255 when the child exited by itself, else -1. */
    int exitCode = -1;
    int signal = 0;
    /** Set as soon as the spawn succeeded. */
    int processId = -1;
    /** Never written by the runner; callers keep their own message here. */
    juce::String text;
};

/** Receives the child's progress (0 to 1), or nothing while its progress file holds none. */
using RenderProgress = std::function<void (std::optional<double>)>;

/** Runs one render or picture child: arguments[0] is the executable (as it stands, no search of
    PATH) and the list is its whole argument vector. Deletes `outputFile` first, so that only
    this run's file counts. Polls every 50 ms; reads `progressFile` about four times a second
    for `progress`, and once more after the end. On time-out or cancel the child's whole process
    group is killed; the child is always reaped before this returns. Blocks the calling thread;
    never call it on the message thread. `x86_64Only` asks for a processor preference that this
    system cannot give: such a run is not started. */
Vst3RenderProbeResult probeVst3Render (const std::vector<std::string>& arguments, const juce::File& outputFile,
                                       int timeLimitMs, const std::atomic<bool>* cancel, const juce::File& progressFile,
                                       const RenderProgress& progress, bool x86_64Only);
} // namespace tonvik
