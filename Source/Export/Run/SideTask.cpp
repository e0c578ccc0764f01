/*
 * Runs one task on its own thread and keeps its failure text for wait().
 */
#include "Export/Run/SideTask.h"

#include "Core/Bytes/ThreadName.h"

#include <system_error>

namespace tonvikExportRun
{
SideTask::~SideTask()
{
    if (thread.joinable())
        thread.join();
}

void SideTask::start (const std::string& name, std::function<juce::String()> work)
{
    jassert (! thread.joinable() && ! task);
    // Stored before the thread starts, because the thread reads it through `this`.
    task = std::move (work);
    try
    {
        thread = std::thread ([this, name]
        {
            tonvik::nameThisThread (name);
            failure = task();
        });
    }
    catch (const std::system_error&)
    {
        failure = task();
    }
}

juce::String SideTask::wait()
{
    // Joining first makes the thread's write to `failure` complete before it is read.
    if (thread.joinable())
        thread.join();
    return failure;
}
} // namespace tonvikExportRun
