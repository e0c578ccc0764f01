#pragma once

#include <juce_events/juce_events.h>

/** Hands the framework the window events that Xlib has already read. The framework reads X
    events only when its connection's socket is readable; but any call that waits for an answer
    from the X server (where the pointer is, a window's attributes) reads the events that came
    meanwhile into Xlib's own queue, and there they wait until the server sends something more.
    A key or a click that came at such a moment did nothing until the mouse moved again. A few
    times a frame this looks into that queue, without a system call, and when events wait there
    it sends one of the program's windows a message the framework passes over, so that the
    socket wakes it and it reads them all. Message thread only; does nothing without a display. */
class XQueuedEventWake final : private juce::Timer
{
public:
    static constexpr int checkEveryMs = 20;

    XQueuedEventWake();
    ~XQueuedEventWake() override;

    /** Sends the wake when events wait in Xlib's queue; true when it did. */
    bool wakeIfEventsWait();

private:
    void timerCallback() override;

    unsigned long wakeAtom = 0;

    JUCE_DECLARE_NON_COPYABLE (XQueuedEventWake)
};
