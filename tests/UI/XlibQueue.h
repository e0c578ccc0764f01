#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonvik::test
{
/** Sends the window a close request as a window manager does and waits for the server's answer
    to a sync: the request comes back first and Xlib reads it into its queue with the answer, so
    the socket shows nothing more. True when it waits there. */
bool closeRequestWaitsInXlib (juce::Component& window);
} // namespace tonvik::test
