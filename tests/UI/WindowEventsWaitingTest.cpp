#include "UI/WindowEventsWaiting.h"
#include "UI/XQueuedEventWake.h"
#include "UiTestSupport.h"
#include "XlibQueue.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

// An event the program has not handled yet, still on the connection or read ahead into Xlib's
// queue, may be the second click of a double click: it counts as waiting until the message
// loop has handed it to the window, and then no longer.
TEST (WindowEventsWaiting, AnEventCountsUntilTheWindowHasHadItWhereverItWaits)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";
    struct ClosingProbe final : juce::Component
    {
        int closeRequests = 0;
        void userTriedToCloseWindow() override { ++closeRequests; }
    } probe;
    probe.setSize (200, 100);
    probe.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    probe.setVisible (true);
    pumpMessagesFor (300);
    ASSERT_TRUE (pumpUntilXlibHoldsNoEvents (probe, 60000)) << "the display never went quiet";
    EXPECT_FALSE (windowEventsWaiting());

    const struct
    {
        const char* where;
        bool (*send) (juce::Component&);
    } cases[] = { { "unread on the connection", closeRequestWaitsUnread }, { "read into Xlib's queue", closeRequestWaitsInXlib } };
    const XQueuedEventWake wake;
    int sent = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        ASSERT_TRUE (c.send (probe));
        ++sent;
        EXPECT_TRUE (windowEventsWaiting());
        EXPECT_TRUE (pumpMessagesUntil ([&] { return probe.closeRequests == sent; }, 2000));
        ASSERT_TRUE (pumpUntilXlibHoldsNoEvents (probe, 60000));
        EXPECT_FALSE (windowEventsWaiting());
    }
    probe.removeFromDesktop();
}
