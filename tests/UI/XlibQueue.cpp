// The framework's X declarations come only with this switch, before its header; their macros
// keep out of the test files.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "XlibQueue.h"
#include "Support/MessagePump.h"

#include <poll.h>

namespace tonvik::test
{
namespace
{
    // Both callers hold the X lock around this. xSendEvent may leave the request in Xlib's output
    // buffer, so the caller has to sync or flush, and that choice decides where the event ends up.
    void sendCloseRequest (::Display* display, juce::Component& window)
    {
        auto& x = *juce::X11Symbols::getInstance();
        XEvent close {};
        close.xclient.type = ClientMessage;
        close.xclient.display = display;
        close.xclient.window = (::Window) window.getWindowHandle();
        close.xclient.message_type = x.xInternAtom (display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = (long) x.xInternAtom (display, "WM_DELETE_WINDOW", False);
        close.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers to the client that created the window,
        // which is this program.
        x.xSendEvent (display, close.xclient.window, False, NoEventMask, &close);
    }
} // namespace

bool closeRequestWaitsInXlib (juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();
    // Held until the return, so the message loop cannot take the request out of the queue between
    // the sync and the count.
    const juce::XWindowSystemUtilities::ScopedXLock held;
    sendCloseRequest (display, window);
    x.xSync (display, False);
    return x.xEventsQueued (display, QueuedAlready) > 0;
}

bool closeRequestWaitsUnread (juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock held;
    sendCloseRequest (display, window);
    x.xFlush (display);
    pollfd connection { x.xConnectionNumber (display), POLLIN, 0 };
    // The order matters: poll sees the bytes on the socket, then QueuedAlready counts without
    // reading them in. A count that read the connection would move the request into the queue and
    // turn the answer false.
    return ::poll (&connection, 1, 1000) > 0 && x.xEventsQueued (display, QueuedAlready) == 0;
}

bool pumpUntilXlibHoldsNoEvents (juce::Component& window, int timeoutMs)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();
    const auto wakeAtom = x.xInternAtom (display, "TONVIK_TEST_WAKE", False);
    return pumpMessagesUntil (
        [&]
        {
            // Taken anew for each check rather than around the whole pump, so the lock is free
            // while messages are handled.
            const juce::XWindowSystemUtilities::ScopedXLock held;
            pollfd connection { x.xConnectionNumber (display), POLLIN, 0 };
            const bool unread = ::poll (&connection, 1, 0) > 0;
            const bool queued = x.xEventsQueued (display, QueuedAlready) > 0;
            // With unread data the socket itself gets the framework to read; a wake is needed just
            // when events are queued behind a quiet socket.
            if (queued && ! unread)
            {
                XEvent wake {};
                wake.xclient.type = ClientMessage;
                wake.xclient.display = display;
                wake.xclient.window = (::Window) window.getWindowHandle();
                wake.xclient.message_type = wakeAtom;
                wake.xclient.format = 32;
                x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
                x.xFlush (display);
            }
            // Both values date from before the wake was sent, so a round that sent one returns
            // false and a later round looks again.
            return ! queued && ! unread;
        },
        timeoutMs);
}
} // namespace tonvik::test
