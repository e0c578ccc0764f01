/*
 * Runs LibraryStart with a short and a long opening and checks when the wait window appears and
 * how the result is reported. The opening runs on a thread of its own, while the message loop that
 * the test pumps shows the window and calls the done function. The window comes up once the work
 * has lasted longer than the delay of 0.5 seconds, and it is gone before the result is reported.
 */
#include "Support/MessagePump.h"

#include "App/Library/LibraryStartWait.h"
#include "Library/Places/LibraryStart.h"
#include "UI/UpdateWaitView.h"

#include <gtest/gtest.h>

using tonvik::test::pumpMessagesUntil;

namespace
{
// What the done function saw. The state of the window is noted inside that call, because
// afterwards the order of closing and reporting could not be told; calls is a counter so that a
// second report would show.
struct StartRun
{
    juce::String result;
    int calls = 0;
    bool windowWasGoneAtDone = false;
    double doneAfter = 0;
};
} // namespace

TEST (LibraryStart, AShortOpeningShowsNoWindowAndReportsOnce)
{
    StartRun run;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Declared before start, which is given its address, so it is destroyed after it. The same
    // holds for run, which the done function captures.
    LibraryStartWait wait;
    LibraryStart start ([] { juce::Thread::sleep (100); return juce::String ("fertig"); },
                        [&] (const juce::String& result)
                        {
                            run.result = result;
                            ++run.calls;
                            run.doneAfter = juce::Time::getMillisecondCounterHiRes() - started;
                            run.windowWasGoneAtDone = wait.waitWindow() == nullptr;
                        },
                        0.5, &wait);
    EXPECT_EQ (start.getThreadName(), "Tonvik library start");

    // Updated at every check of the pump and never reset, so a window that came and went before
    // the report is still noticed.
    bool everShown = false;
    start.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { everShown = everShown || wait.waitWindow() != nullptr; return run.calls > 0; }));
    // Leaves time for an unwanted second report to arrive before the calls are counted.
    tonvik::test::pumpMessagesFor (200);

    EXPECT_EQ (run.calls, 1);
    EXPECT_EQ (run.result, "fertig");
    EXPECT_FALSE (everShown);
    EXPECT_LT (run.doneAfter, 100 + 250) << "reported on one of the next ticks after it finished";
}

TEST (LibraryStart, ALongOpeningShowsTheWaitWindowUntilItIsDone)
{
    if (juce::Desktop::getInstance().isHeadless())
        GTEST_SKIP() << "needs a display";

    StartRun run;
    LibraryStartWait wait;
    juce::WaitableEvent release;
    // The opening blocks until the test signals it. The limit of 10 seconds lets the thread end
    // even if an assertion leaves the test early.
    LibraryStart start ([&] { release.wait (10000); return juce::String(); },
                        [&] (const juce::String& result)
                        {
                            run.result = result;
                            ++run.calls;
                            run.windowWasGoneAtDone = wait.waitWindow() == nullptr;
                        },
                        0.5, &wait);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    start.start();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return wait.waitWindow() != nullptr; }, 3000));
    const auto shownAfter = juce::Time::getMillisecondCounterHiRes() - started;
    // The delay is 500 ms; 20 ms below it allow for timer and clock tolerance, and the upper limit
    // leaves room for a slow machine.
    EXPECT_GE (shownAfter, 480);
    EXPECT_LT (shownAfter, 900);

    auto* window = wait.waitWindow();
    EXPECT_EQ (window->getName(), "Tonvik");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff17191c));
    auto* view = dynamic_cast<UpdateWaitView*> (window->getContentComponent());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getWidth(), 460);
    EXPECT_EQ (view->getHeight(), 210);
    const auto centre = window->getScreenBounds().getCentre();
    const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds())->userArea.getCentre();
    EXPECT_LE (std::abs (centre.x - display.x), 40);

    window->closeButtonPressed();
    tonvik::test::pumpMessagesFor (100);
    // The pointer is compared and not just tested for null, so a window that was closed and opened
    // again would fail too.
    EXPECT_EQ (wait.waitWindow(), window) << "the user cannot close it";

    release.signal();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return run.calls > 0; }));
    EXPECT_TRUE (run.windowWasGoneAtDone);
    EXPECT_EQ (run.calls, 1);
}

