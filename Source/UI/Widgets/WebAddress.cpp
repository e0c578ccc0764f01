#include "UI/Widgets/WebAddress.h"

#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace WebAddress
{
juce::String withoutScheme (const juce::String& address)
{
    const int scheme = address.indexOf ("://");
    return scheme >= 0 ? address.substring (scheme + 3) : address;
}

bool isWebAddress (const juce::String& address)
{
    const auto lower = address.trim().toLowerCase();
    const bool web = lower.startsWith ("http://") || lower.startsWith ("https://");
    return web && withoutScheme (lower).upToFirstOccurrenceOf ("/", false, false).isNotEmpty();
}

bool open (const juce::String& address)
{
    if (! isWebAddress (address))
        return false;

    // Built before fork: between fork and exec only async-signal-safe calls are allowed.
    std::string opener ("xdg-open"), target (address.trim().toStdString());
    std::vector<char*> argv { opener.data(), target.data(), nullptr };

    // The middle child ends at once, so the browser is adopted by init and never left as a
    // zombie of ours.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            ::setsid();
            ::execvp (argv[0], argv.data());
            ::_exit (127);
        }
        ::_exit (grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace WebAddress
