/*
 * Checks when a start of the app runs the database's integrity check and what that start leaves
 * behind. Each start is a new MainContent over the library, and the log lines tell whether the
 * check ran, was skipped or found damage. A pass stores its time in integrity_checked_at, which
 * the next start reads; damage shows a card and stores nothing. The work finishes through messages
 * and queued writes, so the tests pump the message loop before they read results.
 */
#include "ManagementFixture.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using IntegrityCheck = ManagementFixture;

TEST_F (IntegrityCheck, RunsAWeekAfterTheLastPassAndAfterAnUncleanEnd)
{
    const auto nowSeconds = [] { return juce::Time::currentTimeMillis() / 1000; };
    struct Case
    {
        juce::String stored;
        bool unclean;
        bool runs;
    };
    // Just under a week leaves three seconds for the start itself; the exact limit is the
    // probe's own test.
    const auto now = nowSeconds();
    // A week is 7 * 86400 = 604800 seconds, so 604797 is three seconds short of it. Text that is
    // no number, an empty value, a time one hour ahead and a number too large for 64 bits must all
    // lead to a check. The last row is a minute old and runs because of the unclean end alone.
    const Case cases[] = {
        { juce::String (now - 604797), false, false }, { juce::String (now - 604800), false, true },
        { "12a", false, true },                        { "", false, true },
        { juce::String (now + 3600), false, true },    { "99999999999999999999999", false, true },
        { juce::String (now - 60), true, true },
    };
    for (const auto& c : cases)
    {
        opened->store ("integrity_checked_at", c.stored);
        LogCapture lines;
        const auto before = nowSeconds();
        content = std::make_unique<MainContent> (*library, c.unclean);
        if (c.runs)
        {
            ASSERT_TRUE (pumpMessagesUntil ([&] { return lines.contains ("Database | integrity_check | ok | ms "); })) << c.stored;
            // The write of the time may be queued by a message still waiting, so the queue is
            // drained, messages run for 20 ms, and the queue is drained again.
            waitUntilWritten (*library);
            pumpMessagesFor (20);
            waitUntilWritten (*library);
            const auto stored = setting ("integrity_checked_at").getLargeIntValue();
            EXPECT_GE (stored, before) << "the start of the check is stored";
            EXPECT_LE (stored, nowSeconds());
        }
        else
        {
            // juce::Time counts milliseconds, hence the factor 1000 on the stored seconds.
            const auto last = juce::Time (c.stored.getLargeIntValue() * 1000).formatted ("%Y-%m-%d %H:%M");
            EXPECT_TRUE (lines.contains ("Database | integrity_check | skipped | last " + last)) << lines.lines().joinIntoString ("\n");
            pumpMessagesFor (50);
            EXPECT_FALSE (lines.contains ("Database | integrity_check | ok"));
            EXPECT_EQ (setting ("integrity_checked_at"), c.stored);
        }
        // The content must be gone before the next round stores its value, so that each case is a
        // start of its own.
        content.reset();
    }
}

TEST_F (IntegrityCheck, ADamagedLibraryIsReportedAtEveryStart)
{
    // The schema text now names other columns than the ones the index entries were built from, so
    // entry and table no longer agree. The inserted row matters: an index without entries would
    // fit its changed definition.
    execute ("INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('/a', 1, 'ok', 'm');"
             "PRAGMA writable_schema = ON;"
             "UPDATE sqlite_schema SET sql = 'CREATE INDEX idx_import_log_path ON import_log (message, attempted_at)'"
             " WHERE name = 'idx_import_log_path';"
             "PRAGMA writable_schema = OFF;");
    // The second round shows that the first left no stored time behind that would make this start
    // skip the check.
    for (int run = 0; run < 2; ++run)
    {
        open();
        auto* shown = card();
        ASSERT_NE (shown, nullptr) << "start " << run;
        EXPECT_EQ (shown->shownOptions().title, "");
        EXPECT_EQ (shown->shownOptions().message, "The library database may be damaged. Details are in the log.");
        EXPECT_EQ (shown->shownOptions().acceptText, "OK");
        EXPECT_EQ (shown->shownOptions().cancelText, "");
        EXPECT_FALSE (shown->shownOptions().isWarning);
        EXPECT_TRUE (log.contains ("Database | integrity_check | damaged | ms "));
        shown->finish (true);
        pumpMessagesFor (20);
        EXPECT_EQ (setting ("integrity_checked_at"), "") << "so the next start checks again";
        content.reset();
    }
}
} // namespace
} // namespace tonvik::test
