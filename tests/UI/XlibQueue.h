#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonvik::test
{
/** Sends the window a close request as a window manager does and waits for the server's answer
    to a sync: the request comes back first and Xlib reads it into its queue with the answer, so
    the socket shows nothing more. True when it waits there. */
bool closeRequestWaitsInXlib (juce::Component& window);

/** Sends the window a close request as a window manager does without reading anything back,
    and waits up to a second for it to come in on the connection. True when it waits there
    unread. */
bool closeRequestWaitsUnread (juce::Component& window);

/** Pumps messages until Xlib's queue holds no event and none waits on the connection to be
    read. A busy display still sends events long after a window appeared, and a call that waits
    for an answer can leave some in Xlib's queue: those are handed to the framework by a message
    the window sends itself. False when the display never goes quiet within the time. */
bool pumpUntilXlibHoldsNoEvents (juce::Component& window, int timeoutMs);
} // namespace tonvik::test
