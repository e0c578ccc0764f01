/*
 * Follows the usage counts from consent to the file on disk. UsageCounter takes over a stored
 * UsageState with begin, adds to it while counting is on, and freeze swaps the collected counts
 * for a pending report. UsageSendRules turns an HTTP status and the number of earlier attempts
 * into an outcome, which takeOutcome applies to that report and its period. UsageStore writes the
 * state as JSON and reads it back, dropping what it cannot use.
 */
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"

#include "Usage/UsageConsent.h"
#include "Usage/UsageCounter.h"
#include "Usage/UsageSendRules.h"
#include "Usage/UsageStore.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using Outcome = UsageSendRules::Outcome;
using State = UsageConsent::State;

// The returned var shares ownership of the new object through its reference count, so nobody
// deletes it. The schema matters to UsageStore::read, which keeps a pending report with schema 2
// and drops one with schema 1 or none.
juce::var reportWithSchema (int schema)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("schema", schema);
    object->setProperty ("batchId", "b");
    return juce::var (object);
}

TEST (UsageConsent, OnlyAnUnansweredQuestionInALibraryWithProjectsIsAsked)
{
    EXPECT_EQ (UsageConsent::parse ("granted"), State::granted);
    EXPECT_EQ (UsageConsent::parse ("denied"), State::denied);
    // The spelling has to match exactly: a capital letter makes the stored answer unknown, and the
    // question counts as not asked.
    EXPECT_EQ (UsageConsent::parse ("Granted"), State::notAsked);
    EXPECT_EQ (UsageConsent::parse (""), State::notAsked);
    EXPECT_EQ (UsageConsent::name (State::notAsked), "");
    EXPECT_EQ (UsageConsent::name (State::denied), "denied");

    using D = UsageConsent::Decision;
    // The second argument decides whether there is a reason to ask at all, the third merely puts
    // the question off. Once an answer exists, granted or denied, the question does not come up
    // again.
    EXPECT_EQ (UsageConsent::ask (State::notAsked, false, false), D::dontAsk);
    EXPECT_EQ (UsageConsent::ask (State::notAsked, true, true), D::askLater);
    EXPECT_EQ (UsageConsent::ask (State::notAsked, true, false), D::askNow);
    EXPECT_EQ (UsageConsent::ask (State::granted, true, false), D::dontAsk);
    EXPECT_EQ (UsageConsent::ask (State::denied, true, false), D::dontAsk);
}

TEST (UsageCounter, BeginPullsAFuturePeriodBackAndCountsAnUncleanExitOnce)
{
    UsageState stored;
    stored.lastSendMs = 5'000;
    stored.running = true;
    stored.errors["app.unclean_exit"] = 2;

    UsageCounter counter;
    // The stored period starts at 5000, later than the current 1000, as after a clock set back. It
    // is pulled to 1000; otherwise the next report would wait too long. The stored running flag
    // was never cleared by an end, so the unclean exits go from 2 to 3.
    counter.begin (stored, 1'000, true);
    EXPECT_EQ (counter.state().lastSendMs, 1'000);
    EXPECT_EQ (counter.state().errors.at ("app.unclean_exit"), 3);
    EXPECT_TRUE (counter.state().running);
    EXPECT_TRUE (counter.isDirty());

    // A clean end leaves nothing to count at the next start.
    counter.end();
    UsageCounter next;
    next.begin (counter.state(), 2'000, true);
    EXPECT_EQ (next.state().errors.at ("app.unclean_exit"), 3);

    // Without counting the stored counts go, the period stays.
    stored.features["export.reaper"] = 4;
    stored.pending = reportWithSchema (2);
    stored.attempts = 3;
    stored.countedFiles.add ("ab");
    UsageCounter refused;
    // The stored state still says it is running, yet no unclean exit is counted, since counting is
    // off. The period stays at 5000 because 9000 is later and nothing has to be pulled back.
    refused.begin (stored, 9'000, false);
    EXPECT_TRUE (refused.state().errors.empty());
    EXPECT_TRUE (refused.state().features.empty());
    EXPECT_FALSE (refused.state().hasPending());
    EXPECT_EQ (refused.state().attempts, 0);
    EXPECT_TRUE (refused.state().countedFiles.isEmpty());
    EXPECT_EQ (refused.state().lastSendMs, 5'000);
}

TEST (UsageCounter, DueAfterAWholeDayOrWhileAReportWaits)
{
    UsageCounter counter;
    UsageState stored;
    stored.lastSendMs = 1'000;
    counter.begin (stored, 1'000, true);
    // The limit is inclusive: a day is 86,400,000 ms, so one millisecond less is not due and
    // exactly that much is.
    EXPECT_FALSE (counter.due (1'000 + 86'399'999));
    EXPECT_TRUE (counter.due (1'000 + 86'400'000));

    UsageCounter fresh;
    const std::int64_t today = 1'766'000'000'000;
    // For a state that never sent, begin must not move the start of the period up to today, or the
    // first report would be a day late.
    fresh.begin ({}, today, true);
    EXPECT_TRUE (fresh.due (today)) << "a fresh installation is due at once";

    counter.freeze (reportWithSchema (2));
    // No time has passed since the period began at 1000, so the waiting report alone makes it due.
    EXPECT_TRUE (counter.due (1'000));
}

TEST (UsageCounter, CountsOnlyWhileCountingAndOnlyPositiveAmounts)
{
    UsageCounter counter;
    counter.begin ({}, 0, true);
    counter.countFeature ("export.reaper", 0);
    counter.countFeature ("export.reaper", -3);
    // The map itself must be empty: a refused amount may not leave an entry with zero behind.
    EXPECT_TRUE (counter.state().features.empty());
    counter.countFeature ("export.reaper", 2);
    counter.countError ("scan.not_written");
    EXPECT_EQ (counter.state().features.at ("export.reaper"), 2);
    EXPECT_EQ (counter.state().errors.at ("scan.not_written"), 1);

    // Gives setCounting a waiting report to discard. Switching off removes that as well, so
    // nothing collected earlier is left to send.
    counter.freeze (reportWithSchema (2));
    counter.setCounting (false);
    EXPECT_TRUE (counter.state().errors.empty());
    EXPECT_TRUE (counter.state().features.empty());
    EXPECT_FALSE (counter.state().hasPending());
    counter.countError ("scan.not_written");
    counter.countFeature ("export.reaper", 1);
    // With counting off the fingerprint is not kept either, so the file is not marked as counted.
    counter.countUnreadableFile ("f1", { "scan.unreadable.ableton" });
    EXPECT_TRUE (counter.state().errors.empty());
    EXPECT_TRUE (counter.state().features.empty());
    EXPECT_TRUE (counter.state().countedFiles.isEmpty());
}

TEST (UsageCounter, AnUnreadableFileCountsOnceAndTheOldestFingerprintMakesRoom)
{
    UsageCounter counter;
    counter.begin ({}, 0, true);
    // One file raises all of its keys by one. The second call brings the same fingerprint and
    // changes neither.
    const juce::StringArray keys { "scan.unreadable.ableton", "scan.reason.ableton.xml" };
    counter.countUnreadableFile ("first", keys);
    counter.countUnreadableFile ("first", keys);
    EXPECT_EQ (counter.state().errors.at ("scan.unreadable.ableton"), 1);
    EXPECT_EQ (counter.state().errors.at ("scan.reason.ableton.xml"), 1);

    // Starts at 1 because "first" already holds a place: with file1 to file4999 the list has
    // exactly 5000 entries and nothing has been pushed out yet.
    for (int i = 1; i < UsageCounter::maxCountedFiles; ++i)
        counter.countUnreadableFile ("file" + juce::String (i), { "k" });
    EXPECT_EQ (counter.state().countedFiles.size(), 5000);
    EXPECT_EQ (counter.state().countedFiles[0], "first");

    // The 5001st fingerprint pushes out "first", the oldest. When "first" comes back it is unknown
    // again, so its error goes from 1 to 2.
    counter.countUnreadableFile ("file5000", { "k" });
    EXPECT_EQ (counter.state().countedFiles.size(), 5000);
    EXPECT_EQ (counter.state().countedFiles[0], "file1");
    counter.countUnreadableFile ("first", keys);
    EXPECT_EQ (counter.state().errors.at ("scan.unreadable.ableton"), 2) << "a pushed-out file counts again";
}

TEST (UsageCounter, FreezingEmptiesTheCountsAndOutcomesEndOrKeepThePeriod)
{
    UsageCounter counter;
    counter.begin ({}, 0, true);
    counter.countError ("scan.not_written");
    counter.countUnreadableFile ("f", { "k" });
    counter.freeze (reportWithSchema (2));
    EXPECT_TRUE (counter.state().errors.empty());
    // Fingerprints outlive the freeze, unlike the counts; otherwise the same unreadable file would
    // be counted anew for the next report.
    EXPECT_EQ (counter.state().countedFiles.size(), 1);
    counter.countError ("scan.not_written");
    EXPECT_EQ (counter.state().errors.at ("scan.not_written"), 1) << "counting goes on into the emptied maps";

    // A retry raises the attempts and keeps both the report and the period: the time 50 is not
    // taken over. Nine in a row do not make takeOutcome give up, as that limit lies in
    // UsageSendRules::outcomeOf.
    for (int i = 0; i < 9; ++i)
        counter.takeOutcome (Outcome::retry, 50);
    EXPECT_TRUE (counter.state().hasPending());
    EXPECT_EQ (counter.state().attempts, 9);
    EXPECT_EQ (counter.state().lastSendMs, 0);

    // Dropping ends the period like a completed one: the attempts return to 0 and the next day is
    // counted from 70.
    counter.takeOutcome (Outcome::dropped, 70);
    EXPECT_FALSE (counter.state().hasPending());
    EXPECT_EQ (counter.state().attempts, 0);
    EXPECT_EQ (counter.state().lastSendMs, 70);
}

TEST (UsageSendRules, StatusesEndKeepOrDropAReport)
{
    struct Case
    {
        int status, attempts;
        Outcome outcome;
    };
    // The attempts are those made before this answer: a 500 after 8 is tried again, after 9 the
    // report is dropped, so the tenth failure is the last. Other 4xx answers drop it at once, but
    // 408 and 429 may pass and are retried. Status 0 and a redirect are treated like a server
    // error.
    const Case cases[] {
        { 200, 0, Outcome::sent },    { 204, 5, Outcome::sent },    { 299, 0, Outcome::sent },
        { 404, 0, Outcome::dropped }, { 400, 0, Outcome::dropped }, { 499, 0, Outcome::dropped },
        { 408, 0, Outcome::retry },   { 429, 0, Outcome::retry },   { 500, 0, Outcome::retry },
        { 0, 0, Outcome::retry },     { 301, 0, Outcome::retry },   { 500, 8, Outcome::retry },
        { 500, 9, Outcome::dropped }, { 0, 9, Outcome::dropped },   { 429, 9, Outcome::dropped },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UsageSendRules::outcomeOf (c.status, c.attempts), c.outcome) << c.status << " after " << c.attempts;
}

struct UsageStoreTest : ::testing::Test
{
    // Must stay declared before the file, whose initializer uses it.
    juce::File folder { freshFolder ("usage").string() };
    juce::File file = folder.getChildFile ("usage.json");
};

TEST_F (UsageStoreTest, TheFileListsItsMembersInOrderWithCrLfLineEnds)
{
    UsageState state;
    state.errors["scan.unreadable.ableton"] = 3;
    state.errors["app.unclean_exit"] = 1;
    state.features["export.reaper"] = 12;
    // Too large for 32 bits, so the round trip also shows that the time is kept in full.
    state.lastSendMs = 1'766'000'000'123;
    state.running = true;
    state.pending = reportWithSchema (2);
    state.attempts = 4;
    // Deliberately not in alphabetical order: the list must keep its sequence, since the oldest
    // fingerprint is the first to go. The error keys, in contrast, come out sorted although they
    // were set the other way round.
    state.countedFiles.addArray ({ "b2", "a1" });
    ASSERT_TRUE (UsageStore::write (file, state));

    const auto text = file.loadFileAsString();
    juce::StringArray order { "\"errors\"", "\"app.unclean_exit\"", "\"scan.unreadable.ableton\"", "\"features\"",
                              "\"lastSendMs\"", "\"running\"", "\"pending\"", "\"attempts\"", "\"countedFiles\"", "\"b2\"", "\"a1\"" };
    // Each member has to be found behind the one before it. A missing member gives -1, which is
    // never greater than the last position, so it fails even as the first.
    int at = -1;
    for (const auto& member : order)
    {
        const int found = text.indexOf (member);
        EXPECT_GT (found, at) << member;
        at = found;
    }
    EXPECT_TRUE (text.endsWith ("\r\n"));
    // With the CR LF pairs taken out, a remaining line feed must have stood alone.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CR LF";
    EXPECT_NE (text.indexOf ("\r\n"), -1);
    EXPECT_FALSE (text.startsWith ("\xEF\xBB\xBF"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    const auto back = UsageStore::read (file);
    EXPECT_EQ (back.errors, state.errors);
    EXPECT_EQ (back.features, state.features);
    EXPECT_EQ (back.lastSendMs, state.lastSendMs);
    EXPECT_TRUE (back.running);
    EXPECT_EQ ((int) back.pending["schema"], 2);
    EXPECT_EQ (back.attempts, 4);
    EXPECT_EQ (back.countedFiles, state.countedFiles);

    // Without a pending report the member is left out.
    state.pending = juce::var();
    ASSERT_TRUE (UsageStore::write (file, state));
    EXPECT_FALSE (file.loadFileAsString().contains ("\"pending\""));
}

TEST_F (UsageStoreTest, BadFilesStartFreshAndOldReportsAreDropped)
{
    EXPECT_EQ (UsageStore::read (file).lastSendMs, 0) << "no file";

    LogCapture log;
    file.replaceWithText ("[1, 2");
    EXPECT_TRUE (UsageStore::read (file).errors.empty());
    EXPECT_TRUE (log.contains ("Usage | usage.json not readable, starting fresh"));

    // One bad member does not spoil the rest. Of the errors just "a" survives, since zero,
    // negative and text values are no counts, and an array in place of the features gives none.
    // The attempts belong to the pending report, so the 7 falls back to 0 when that report is
    // dropped for its old schema.
    file.replaceWithText (R"({"errors": {"a": 2, "b": 0, "c": -4, "d": "x"}, "features": [1], "attempts": 7,
                             "pending": {"schema": 1, "batchId": "x"}, "countedFiles": "no"})");
    const auto state = UsageStore::read (file);
    EXPECT_EQ (state.errors, (std::map<juce::String, std::int32_t> { { "a", 2 } }));
    EXPECT_TRUE (state.features.empty());
    EXPECT_FALSE (state.hasPending());
    EXPECT_EQ (state.attempts, 0);
    EXPECT_TRUE (log.contains ("Usage | old package dropped"));

    file.replaceWithText (R"({"pending": {"batchId": "x"}, "attempts": 3})");
    EXPECT_FALSE (UsageStore::read (file).hasPending()) << "no schema is an old report too";
}

// Creating a child below usage.json makes usage.json itself a folder with something in it, so the
// write has to fail, return false and leave a log line.
TEST_F (UsageStoreTest, AFileThatCannotBeReplacedIsReported)
{
    // A folder in the file's place cannot be moved over.
    ASSERT_TRUE (file.getChildFile ("inside").create().wasOk());
    LogCapture log;
    EXPECT_FALSE (UsageStore::write (file, {}));
    EXPECT_TRUE (log.contains ("Usage | usage.json not written"));
}
} // namespace
} // namespace tonvik::test
