#include "UI/WindowNames.h"

#include "UI/X11AtomGuard.h"

WindowNames::WindowNames()
{
    startTimer (checkEveryMs);
}

WindowNames::~WindowNames()
{
    stopTimer();
}

void WindowNames::timerCallback()
{
    std::map<void*, juce::String> now;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        if (peer == nullptr)
            continue;
        // A window's title is its component's name; menus and tooltips have none worth telling.
        const auto title = peer->getComponent().getName();
        auto* handle = peer->getNativeHandle();
        if (title.isEmpty() || handle == nullptr)
            continue;
        if (const auto found = named.find (handle); found == named.end() || found->second != title)
            nameWindowForWindowManager (handle, title);
        now.emplace (handle, title);
    }
    // Closed windows drop out, so a new window on a reused id is named again.
    named.swap (now);
}
