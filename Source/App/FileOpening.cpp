#include "App/FileOpening.h"

#include "App/DetachedProcess.h"

#include <pthread.h>
#include <thread>

namespace FileOpening
{
namespace
{
void runOpener (juce::StringArray arguments, juce::String failureLine)
{
    // The opener may take its time handing over; it is waited for (and reaped) off the
    // message thread.
    std::thread (
        [arguments = std::move (arguments), failureLine = std::move (failureLine)]
        {
            ::pthread_setname_np (::pthread_self(), "File opener");
            if (DetachedProcess::runToEnd (arguments) != 0 && failureLine.isNotEmpty())
                juce::Logger::writeToLog (failureLine + arguments[1]);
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
} // namespace FileOpening
