#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Opens the library at start on a thread of its own ("Tonvik library start") while the
    message thread stays free. When the opening takes longer than the given delay (a schema
    climb with its safety copy can take minutes), the listener hears of the wait so that it
    can show it; when it is done, onDone receives the result on the message thread, once.
*/
class LibraryStart final : private juce::Thread, private juce::Timer
{
public:
    /** Hears, on the message thread, of an opening that outlasts the delay. */
    struct Listener
    {
        virtual ~Listener() = default;

        /** On every tick from the delay on, with the seconds since the opening began. */
        virtual void libraryStartWaiting (double seconds) = 0;

        /** The opening has ended; called before onDone, and only after a wait began. */
        virtual void libraryStartWaitEnded() = 0;
    };

    /** openJob runs on the thread and returns an error text, empty on success. The
        listener, if any, must outlive the start. */
    LibraryStart (std::function<juce::String()> openJob, std::function<void (const juce::String&)> onDone,
                  double delaySeconds, Listener* listener = nullptr);

    /** Waits for the opening to end, however long it takes, and never calls onDone. */
    ~LibraryStart() override;

    /** Starts the opening; without a thread it runs at once on the calling thread. */
    void start();

    /** True once onDone has been called. */
    bool delivered() const noexcept { return reported; }

    using juce::Thread::getThreadName;

private:
    void run() override;
    void timerCallback() override;

    std::function<juce::String()> openJob;
    std::function<void (const juce::String&)> onDone;
    double delaySeconds = 0;
    Listener* listener = nullptr;
    double startSeconds = 0;
    juce::String result;
    std::atomic<bool> finished { false };
    bool waiting = false;
    bool reported = false;

    JUCE_DECLARE_NON_COPYABLE (LibraryStart)
};
