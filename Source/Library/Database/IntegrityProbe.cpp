/*
 * Decides from a stored time whether the library's integrity check is due, and runs it once on a
 * thread with its own reader connection. Opening, interrupting and closing that connection share
 * one lock, while the check itself runs outside it, so that stop() can take the lock and interrupt
 * a long statement. A stop seen after the check keeps its result from being reported.
 */
#include "Library/Database/IntegrityProbe.h"

#include "Core/Bytes/ThreadName.h"

#include <juce_events/juce_events.h>

bool IntegrityProbe::due (const juce::String& lastText, juce::int64 nowSeconds, bool forced)
{
    if (forced || lastText.isEmpty() || ! lastText.containsOnly ("0123456789"))
        return true;

    // More digits than a 64-bit number holds can only be a time far in the future.
    if (lastText.trimCharactersAtStart ("0").length() > 18)
        return true;

    // At most 18 significant digits are left here, so the number fits. A last check at 1000 is due
    // again from 605800 on, where the difference 604800 exceeds 604799.
    const auto last = lastText.getLargeIntValue();
    return nowSeconds - last > checkEverySeconds - 1 || nowSeconds < last;
}

IntegrityProbe::IntegrityProbe (const juce::File& file, std::function<void (bool, const juce::String&)> resultCallback)
    : juce::Thread ("Tonvik Schadenspruefung"), databaseFile (file), onResult (std::move (resultCallback))
{
}

IntegrityProbe::~IntegrityProbe()
{
    stop();
    const juce::ScopedLock sl (lock);
    connection.close();
}

void IntegrityProbe::start()
{
    startThread (juce::Thread::Priority::background);
}

void IntegrityProbe::stop()
{
    signalThreadShouldExit();
    // An interrupt reaches only statements running at that moment, so it is repeated about every
    // 20 ms until the thread has ended.
    while (! waitForThreadToExit (20))
    {
        const juce::ScopedLock sl (lock);
        if (connection.isOpen())
            connection.interrupt();
    }
}

void IntegrityProbe::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    {
        const juce::ScopedLock sl (lock);
        if (threadShouldExit())
            return;

        if (! connection.open (databaseFile, TonvikDatabase::Role::Reader))
        {
            const auto why = connection.lastError;
            juce::Logger::writeToLog ("Database | integrity_check | not started | " + why);
            // The callback is copied into the message, as the probe may be gone before the message
            // thread runs it.
            juce::MessageManager::callAsync ([callback = onResult, why] { if (callback) callback (false, why); });
            return;
        }
    }

    const double started = juce::Time::getMillisecondCounterHiRes();
    const bool passed = connection.integrityCheckOk();
    const auto detail = passed ? juce::String() : connection.lastError;
    const auto ms = juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started));

    {
        const juce::ScopedLock sl (lock);
        connection.close();
    }

    // An interrupted check fails as well and would otherwise be reported as damage.
    if (threadShouldExit())
    {
        juce::Logger::writeToLog ("Database | integrity_check | stopped | ms " + ms);
        return;
    }

    juce::Logger::writeToLog ("Database | integrity_check | " + juce::String (passed ? "ok" : "damaged") + " | ms " + ms
                              + (passed ? juce::String() : " | " + detail));
    juce::MessageManager::callAsync ([callback = onResult, passed, detail] { if (callback) callback (passed, detail); });
}
