#pragma once

#include "Library/Places/LibraryStart.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class UpdateWaitView;

/** The small wait window of a slow library start: it appears when the start says the
    opening is taking long, and goes when the opening has ended. */
class LibraryStartWait final : public LibraryStart::Listener
{
public:
    LibraryStartWait();
    ~LibraryStartWait() override;

    void libraryStartWaiting (double seconds) override;
    void libraryStartWaitEnded() override;

    /** The wait window while it is shown; for tests. */
    juce::DocumentWindow* waitWindow() const noexcept { return window.get(); }

private:
    void showWaitWindow();

    std::unique_ptr<UpdateWaitView> view;
    std::unique_ptr<juce::DocumentWindow> window;

    JUCE_DECLARE_NON_COPYABLE (LibraryStartWait)
};
