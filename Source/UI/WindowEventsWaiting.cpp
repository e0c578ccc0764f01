// The framework's X declarations come only with this switch, before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "UI/WindowEventsWaiting.h"

#include <poll.h>

bool windowEventsWaiting()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    // Without a window of ours no click or key can be on its way to one; and Xlib may hold an
    // event of the framework's hidden message window that nothing wakes it to read.
    if (display == nullptr || juce::ComponentPeer::getNumPeers() == 0)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock held;
    if (x.xEventsQueued (display, QueuedAlready) > 0)
        return true;
    pollfd connection { x.xConnectionNumber (display), POLLIN, 0 };
    return ::poll (&connection, 1, 0) > 0 && (connection.revents & POLLIN) != 0;
}
