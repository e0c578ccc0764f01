/*
 * Runs a desktop opener program on a detached thread of its own for each request, so the caller
 * returns at once. The three public functions differ only in the path, the log line and the
 * callback they hand to runOpener.
 */
#include "App/FileOpening.h"

#include "App/DetachedProcess.h"

#include <juce_events/juce_events.h>

#include <pthread.h>
#include <thread>

namespace FileOpening
{
namespace
{
void runOpener (juce::StringArray arguments, juce::String failureLine, std::function<void (bool)> done = {})
{
    // The opener may take its time handing over; it is waited for (and reaped) off the
    // message thread.
    std::thread (
        [arguments = std::move (arguments), failureLine = std::move (failureLine), done = std::move (done)]
        {
            ::pthread_setname_np (::pthread_self(), "File opener");
            const bool opened = DetachedProcess::runToEnd (arguments) == 0;
            // arguments[1] is the path, since callers pass the opener first. An empty failureLine,
            // as from reveal and tryOpen, keeps a failure out of the log.
            if (! opened && failureLine.isNotEmpty())
                juce::Logger::writeToLog (failureLine + arguments[1]);
            // The result is posted rather than called here, because this thread is not the message
            // thread.
            if (done)
                juce::MessageManager::callAsync ([done, opened] { done (opened); });
        })
        .detach();
}
} // namespace

void reveal (const juce::File& file, const juce::String& opener)
{
    const auto folder = file.isDirectory() ? file : file.getParentDirectory();
    runOpener ({ opener, folder.getFullPathName() }, {});
}

void open (const juce::File& file, const juce::String& failureLine, const juce::String& opener)
{
    runOpener ({ opener, file.getFullPathName() }, failureLine);
}

void tryOpen (const juce::File& file, std::function<void (bool opened)> done, const juce::String& opener)
{
    runOpener ({ opener, file.getFullPathName() }, {}, std::move (done));
}
} // namespace FileOpening
