#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <functional>

/** SQLite's full integrity check over the library, run once a week on a background
    thread ("Tonvik Schadenspruefung") and a reader connection of its own, so neither the
    message thread nor the writer waits for it. The outcome reaches onResult on the message
    thread; a check that is stopped is logged and reported to nobody, so it stays due.
    A probe checks once; a new check needs a new probe.
*/
class IntegrityProbe final : private juce::Thread
{
public:
    /** A week, in seconds: a check this old is due again. */
    static constexpr juce::int64 checkEverySeconds = 604800;

    /** Whether a check is due, given the stored time of the last passed check (seconds since
        1970 as decimal text): when forced, when the text is empty or not a number, when a
        week has passed, or when it lies in the future. */
    static bool due (const juce::String& lastText, juce::int64 nowSeconds, bool forced);

    IntegrityProbe (const juce::File& databaseFile, std::function<void (bool ok, const juce::String& detail)> onResult);

    /** Stops the check, then closes the connection. */
    ~IntegrityProbe() override;

    /** Starts the check at background priority. */
    void start();

    /** Ends the check at once: interrupts its running statement until the thread has ended.
        onResult is not called for a stopped check. */
    void stop();

    using juce::Thread::getThreadName;

private:
    void run() override;

    juce::File databaseFile;
    std::function<void (bool, const juce::String&)> onResult;
    juce::CriticalSection lock;
    TonvikDatabase connection;

    JUCE_DECLARE_NON_COPYABLE (IntegrityProbe)
};
