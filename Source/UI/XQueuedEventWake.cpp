// The framework's X declarations come only with this switch, before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/XQueuedEventWake.h"

XQueuedEventWake::XQueuedEventWake()
{
    startTimer (checkEveryMs);
}

XQueuedEventWake::~XQueuedEventWake()
{
    stopTimer();
}

void XQueuedEventWake::timerCallback()
{
    wakeIfEventsWait();
}

bool XQueuedEventWake::wakeIfEventsWait()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr || juce::ComponentPeer::getNumPeers() == 0)
        return false;
    // The first window is the oldest one, the one least likely to go before the message comes.
    auto* peer = juce::ComponentPeer::getPeer (0);
    const auto window = peer != nullptr ? (::Window) peer->getNativeHandle() : ::Window {};
    if (window == ::Window {})
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock held;
    if (x.xEventsQueued (display, QueuedAlready) <= 0)
        return false;
    if (wakeAtom == 0)
        wakeAtom = x.xInternAtom (display, "TONVIK_WAKE", False);

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = window;
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;
    // With no event mask the server hands it to the window's own client: this program.
    x.xSendEvent (display, window, False, NoEventMask, &wake);
    x.xFlush (display);
    return true;
}
