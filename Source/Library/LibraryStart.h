#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class UpdateWaitView;

/** Opens the library at start on a thread of its own ("Tonvik library start") while the
    message thread stays free. When the opening takes longer than the given delay (a schema
    climb with its safety copy can take minutes), a small wait window appears; when it is
    done, the window goes and onDone receives the result on the message thread, once.
*/
class LibraryStart final : private juce::Thread, private juce::Timer
{
public:
    /** openJob runs on the thread and returns an error text, empty on success. */
    LibraryStart (std::function<juce::String()> openJob, std::function<void (const juce::String&)> onDone, double delaySeconds);

    /** Waits for the opening to end, however long it takes, and never calls onDone. */
    ~LibraryStart() override;

    /** Starts the opening; without a thread it runs at once on the calling thread. */
    void start();

    /** True once onDone has been called. */
    bool delivered() const noexcept { return reported; }

    /** The wait window while it is shown; for tests. */
    juce::DocumentWindow* waitWindow() const noexcept { return window.get(); }

    using juce::Thread::getThreadName;

private:
    void run() override;
    void timerCallback() override;
    void showWaitWindow();

    std::function<juce::String()> openJob;
    std::function<void (const juce::String&)> onDone;
    double delaySeconds = 0;
    double startSeconds = 0;
    juce::String result;
    std::atomic<bool> finished { false };
    bool reported = false;
    std::unique_ptr<UpdateWaitView> view;
    std::unique_ptr<juce::DocumentWindow> window;

    JUCE_DECLARE_NON_COPYABLE (LibraryStart)
};
