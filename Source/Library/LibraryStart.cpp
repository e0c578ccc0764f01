#include "Library/LibraryStart.h"

#include "UI/UpdateWaitView.h"

namespace
{
double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

// The user cannot close it: it goes when the opening has finished.
struct WaitWindow final : juce::DocumentWindow
{
    WaitWindow() : juce::DocumentWindow ("Tonvik", juce::Colour (0xff17191c), 0, true) {}
    void closeButtonPressed() override {}
};
} // namespace

LibraryStart::LibraryStart (std::function<juce::String()> job, std::function<void (const juce::String&)> done, double delay)
    : juce::Thread ("Tonvik library start"), openJob (std::move (job)), onDone (std::move (done)), delaySeconds (delay)
{
}

LibraryStart::~LibraryStart()
{
    stopTimer();
    // Never ended by force: the opening may be in the middle of a schema climb.
    waitForThreadToExit (-1);
    window.reset();
    view.reset();
}

void LibraryStart::start()
{
    startSeconds = nowSeconds();
    if (! startThread())
        run();
    startTimerHz (30);
}

void LibraryStart::run()
{
    result = openJob ? openJob() : juce::String();
    finished = true;
}

void LibraryStart::timerCallback()
{
    if (finished && ! reported)
    {
        stopTimer();
        window.reset();
        view.reset();
        reported = true;
        if (onDone)
            onDone (result);
        return;
    }

    const double elapsed = nowSeconds() - startSeconds;
    if (window == nullptr && elapsed >= delaySeconds)
        showWaitWindow();
    if (view != nullptr)
        view->setSeconds (elapsed);
}

void LibraryStart::showWaitWindow()
{
    // Without a display there is nobody to show it to.
    if (juce::Desktop::getInstance().isHeadless())
        return;

    view = std::make_unique<UpdateWaitView>();
    view->setSize (460, 210);
    window = std::make_unique<WaitWindow>();
    window->setUsingNativeTitleBar (true);
    window->setContentNonOwned (view.get(), true);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
}
