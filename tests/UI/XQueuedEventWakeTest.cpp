/*
 * Puts a close request into Xlib's own queue, where the socket shows nothing to read, and checks
 * that a live XQueuedEventWake gets it to the window. The second test calls the wake by hand, with
 * an empty queue and then a filled one. Both skip without a display.
 */
#include "UI/XQueuedEventWake.h"
#include "UiTestSupport.h"
#include "XlibQueue.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
struct ClosingProbe final : juce::Component
{
    int closeRequests = 0;
    void userTriedToCloseWindow() override { ++closeRequests; }
};
} // namespace

TEST (XQueuedEventWake, AnEventXlibReadAheadIsHandledWithoutAnyFurtherTraffic)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";
    ClosingProbe probe;
    probe.setSize (200, 100);
    probe.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    probe.setVisible (true);
    pumpMessagesFor (300);

    const XQueuedEventWake wake;
    ASSERT_TRUE (closeRequestWaitsInXlib (probe));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return probe.closeRequests == 1; }, 2000)) << "the request waited for the next event";
    probe.removeFromDesktop();
}

TEST (XQueuedEventWake, NothingIsSentWhileXlibHoldsNoEvents)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";
    ClosingProbe probe;
    probe.setSize (200, 100);
    probe.addToDesktop (0);
    probe.setVisible (true);
    pumpMessagesFor (300);
    ASSERT_TRUE (pumpUntilXlibHoldsNoEvents (probe, 60000)) << "the display never went quiet";

    XQueuedEventWake wake;
    EXPECT_FALSE (wake.wakeIfEventsWait());
    // No messages are pumped between this and the next call, so the request is still queued when
    // the wake looks.
    ASSERT_TRUE (closeRequestWaitsInXlib (probe));
    EXPECT_TRUE (wake.wakeIfEventsWait());
    probe.removeFromDesktop();
}
