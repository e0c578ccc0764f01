#include "App/Library/LibraryStartWait.h"

#include "UI/UpdateWaitView.h"

namespace
{
// The user cannot close it: it goes when the opening has finished.
struct WaitWindow final : juce::DocumentWindow
{
    WaitWindow() : juce::DocumentWindow ("Tonvik", juce::Colour (0xff17191c), 0, true) {}
    void closeButtonPressed() override {}
};
} // namespace

LibraryStartWait::LibraryStartWait() = default;

LibraryStartWait::~LibraryStartWait()
{
    window.reset();
    view.reset();
}

void LibraryStartWait::libraryStartWaiting (double seconds)
{
    if (window == nullptr)
        showWaitWindow();
    if (view != nullptr)
        view->setSeconds (seconds);
}

void LibraryStartWait::libraryStartWaitEnded()
{
    window.reset();
    view.reset();
}

void LibraryStartWait::showWaitWindow()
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
