#include "App/Scan/MailLink.h"

#include "App/DetachedProcess.h"

#include <pthread.h>
#include <thread>

namespace MailLink
{
void open (const juce::String& link, const juce::String& opener)
{
    // The opener may take its time handing over to the mail program; it is waited for (and
    // reaped) here, off the message thread.
    std::thread (
        [arguments = juce::StringArray (opener, link)]
        {
            ::pthread_setname_np (::pthread_self(), "Import mail");
            if (DetachedProcess::runToEnd (arguments) != 0)
                juce::Logger::writeToLog ("Import mail | could not open the mail program");
        })
        .detach();
}
} // namespace MailLink
