#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <thread>

namespace tonvikExportRun
{
/** One piece of an export's work run on a thread of its own while the caller does another;
    when no thread can be started, start() runs it at once. Waits for the thread when dropped,
    so what the work touches must outlive this, and the caller leaves it alone until wait(). */
class SideTask
{
public:
    SideTask() = default;
    ~SideTask();

    SideTask (const SideTask&) = delete;
    SideTask& operator= (const SideTask&) = delete;

    /** Starts `work`, which returns its failure text or nothing, on a thread named `name`. Once only. */
    void start (const std::string& name, std::function<juce::String()> work);

    /** Waits for the work and gives its failure text; empty when it succeeded or never started. */
    juce::String wait();

private:
    std::function<juce::String()> task;
    juce::String failure;
    std::thread thread;
};
} // namespace tonvikExportRun
