/*
 * Checks when a library is due for its integrity check and how the result of one comes back. After
 * start() a probe checks the file on a thread of its own and calls back on the message thread, so
 * the tests must pump messages until the outcome arrives. Destroying the probe stops a running
 * check and drops its result. The captured log tells the four endings apart: ok, damaged, not
 * started and stopped.
 */
#include "Library/LibraryTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Database/IntegrityProbe.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

using tonvik::test::LogCapture;
using tonvik::test::pumpMessagesUntil;

namespace
{
// The call count lets a test wait for the first result and shows that a stopped check gives none.
struct Outcome
{
    int calls = 0;
    bool ok = false;
    juce::String detail;
};

// The callback keeps a reference, so the outcome has to outlive the probe; the tests declare it
// first for that reason.
std::function<void (bool, const juce::String&)> into (Outcome& outcome)
{
    return [&outcome] (bool ok, const juce::String& detail)
    {
        EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
        outcome = { outcome.calls + 1, ok, detail };
    };
}

juce::File currentLibrary (const std::string& hint)
{
    const auto file = juce::File (tonvik::test::freshFolder (hint).string()).getChildFile ("tonvik.db");
    tonvik::test::makeLibraryAt (file, 25);
    return file;
}
} // namespace

TEST (IntegrityProbe, ACheckIsDueOnceAWeekHasPassed)
{
    const juce::int64 now = 1700000000;
    struct Case
    {
        juce::String last;
        bool forced;
        bool due;
    };
    // A week is 7 * 24 * 60 * 60 = 604800 seconds: at exactly that age a check is due, one second
    // earlier it is not. A time ahead of now, an empty text, a sign, a leading blank or a number
    // too long for 64 bits also makes it due. Leading zeros are accepted: 0001699999999 is one
    // second before now.
    const Case cases[] = {
        { juce::String (now - 604799), false, false }, { juce::String (now - 604800), false, true },
        { juce::String (now), false, false },          { juce::String (now + 1), false, true },
        { "", false, true },                           { "abc", false, true },
        { "-5", false, true },                         { " 1700000000", false, true },
        { "0", false, true },                          { "99999999999999999999999", false, true },
        { "0001699999999", false, false },             { juce::String (now), true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (IntegrityProbe::due (c.last, now, c.forced), c.due) << "'" << c.last << "' forced " << c.forced;
}

TEST (IntegrityProbe, ASoundLibraryPasses)
{
    LogCapture log;
    Outcome outcome;
    IntegrityProbe probe (currentLibrary ("sound"), into (outcome));
    EXPECT_EQ (probe.getThreadName(), "Tonvik Schadenspruefung");
    probe.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return outcome.calls > 0; }));
    EXPECT_TRUE (outcome.ok);
    EXPECT_EQ (outcome.detail, "");
    EXPECT_EQ (log.count ("Database | integrity_check | ok | ms "), 1);
}

TEST (IntegrityProbe, ADamagedLibraryIsReportedWithItsDetails)
{
    const auto file = currentLibrary ("damaged");
    tonvik::test::damageAnIndex (file);
    LogCapture log;
    Outcome outcome;
    IntegrityProbe probe (file, into (outcome));
    probe.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return outcome.calls > 0; }));
    EXPECT_FALSE (outcome.ok);
    EXPECT_TRUE (outcome.detail.startsWith ("integrity_check: ")) << outcome.detail;
    EXPECT_EQ (log.count ("Database | integrity_check | damaged | ms "), 1);
    // The log line carries the same detail that the callback received.
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains (" | " + outcome.detail));
}

TEST (IntegrityProbe, ALibraryThatCannotBeOpenedCountsAsNotPassed)
{
    LogCapture log;
    Outcome outcome;
    // The folder exists but the file does not, and the probe must not create it: a new, empty
    // database would pass as sound.
    IntegrityProbe probe (juce::File (tonvik::test::freshFolder ("gone").string()).getChildFile ("tonvik.db"), into (outcome));
    probe.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return outcome.calls > 0; }));
    EXPECT_FALSE (outcome.ok);
    EXPECT_EQ (outcome.detail, "sqlite_open: unable to open database file");
    EXPECT_TRUE (log.contains ("Database | integrity_check | not started | sqlite_open: unable to open database file"));
}

TEST (IntegrityProbe, AStoppedCheckEndsPromptlyAndReportsNothing)
{
    // An index whose expression is costly to compute for every row makes the check last
    // for seconds; it was built with a cheap expression of the same value.
    const auto file = currentLibrary ("slow");
    {
        // The block closes this connection before the probe opens the file.
        tonvik::test::RawDb raw (file);
        // The integrity check computes the index expression for each of the 4000 rows. The new one
        // builds a hex text of about 800000 characters every time and multiplies its length by 0,
        // so the value stays x and the index still matches. x % 2 ties the size to the row, which
        // keeps SQLite from computing it just once.
        ASSERT_EQ (raw.exec ("CREATE TABLE slow (x INTEGER);"
                             "WITH RECURSIVE c (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 4000) INSERT INTO slow SELECT i FROM c;"
                             "CREATE INDEX slow_x ON slow ((x + 0));"
                             "PRAGMA writable_schema = ON;"
                             "UPDATE sqlite_schema SET sql = 'CREATE INDEX slow_x ON slow ((x + 0 * length (hex (zeroblob (400000 + x % 2)))))'"
                             " WHERE name = 'slow_x';"),
                   "");
    }

    LogCapture log;
    Outcome outcome;
    auto probe = std::make_unique<IntegrityProbe> (file, into (outcome));
    probe->start();
    // Gives the thread time to get into the check, so that the stop meets it at work.
    juce::Thread::sleep (300);

    const auto stopping = juce::Time::getMillisecondCounter();
    // The destructor has to interrupt the running check; waiting for its end would take far longer
    // than the 500 ms allowed.
    probe.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - stopping, 500u);

    // A result already posted would arrive only while messages are pumped, so without this the
    // count of 0 would prove nothing.
    tonvik::test::pumpMessagesFor (200);
    EXPECT_EQ (outcome.calls, 0);
    EXPECT_EQ (log.count ("Database | integrity_check | stopped | ms "), 1) << log.lines().joinIntoString ("\n");
}
