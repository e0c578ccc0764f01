/*
 * Takes a UsageSession through counting, consent, storing a report, sending it and acting on the
 * answer. The delivery tests set the consent and the server's reply, trigger a send through
 * setConsent, sendIfDue or tick, and pump messages until isSending turns false. They then compare
 * three views: the state in memory, the state in usage.json and the requests the server recorded.
 * The session takes its time from the fixture's clock member, which moves only when a test changes
 * it.
 */
#include "App/AppTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackHttpServer.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Web/TonvikWeb.h"
#include "Usage/UsageLibraryStats.h"
#include "Usage/UsageSession.h"
#include "Usage/UsageStore.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
const juce::String token = juce::String::repeatedString ("7e", 32);
constexpr std::int64_t day = 86'400'000, hour = 3'600'000;

/** A session on a library of its own whose reports go to the loopback server, on a clock the
    test sets. */
struct UsageSessionTest : ::testing::Test
{
    void SetUp() override { TonvikWeb::use ({}); }

    // Creates the session under test. The new one is constructed before the assignment destroys an
    // old one, and both would use the same usage.json, so a test that restarts must reset the old
    // session first.
    UsageSession& start()
    {
        UsageSession::Options options;
        // Both functions read the fixture when they are called, so a test can move the clock after
        // the session has started.
        options.now = [this] { return clock; };
        options.service = [this] { return UsageSender::Service { server.address ("/tonvik/usage"), token, 10000 }; };
        // The ticks are the test's to call.
        options.firstTickMs = options.tickMs = 1'000'000'000;
        session = std::make_unique<UsageSession> (lib.library, lib.config, options);
        return *session;
    }

    /** Lets the running delivery answer. */
    void answered()
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! session->isSending(); }, 8000));
    }

    // Reads the file anew on each call, so it shows what the next run would find, while
    // counterForTest().state() shows what the session holds in memory.
    UsageState stored() const { return UsageStore::read (lib.library.dataFolder().getChildFile ("usage.json")); }

    void sql (const juce::String& statement)
    {
        // Shared with the completion callback, so the string still exists if that callback runs
        // after a failed assertion has left this function.
        auto failure = std::make_shared<juce::String>();
        lib.library.writeQueue()->post ([statement] (TonvikDatabase& db) { return db.execute (statement) ? juce::String() : db.lastError; },
                                        [failure] (bool ok, const juce::String& error) { *failure = ok ? "" : error; },
                                        WriteQueue::Safety::Rebuildable);
        // The statement has to be written first; the pumping after it gives the completion
        // callback time to arrive before its result is compared.
        ASSERT_TRUE (waitUntilWritten (lib.library));
        pumpMessagesFor (50);
        ASSERT_EQ (*failure, "") << statement;
    }

    OpenLibrary lib;
    LoopbackHttpServer server;
    LogCapture log;
    std::int64_t clock = 1'766'000'000'000;
    // Declared last and so destroyed first, while the library, server, log and clock that it uses
    // still exist.
    std::unique_ptr<UsageSession> session;
};

TEST_F (UsageSessionTest, ConsentSendsTheFirstReportAtOnceAndTheAnswerEndsThePeriod)
{
    lib.storeProject (juce::File (freshFolder ("a").string()).getChildFile ("One.als"), "ableton");
    lib.storeProject (juce::File (freshFolder ("b").string()).getChildFile ("Two.als"), "ableton");
    const auto gone = lib.storeProject (juce::File (freshFolder ("c").string()).getChildFile ("Three.rpp"), "reaper");
    // Marks the only reaper project as removed, so a missing "reaper" key in the report proves
    // that removed projects are left out. The conflict clause covers a project that already has a
    // row.
    sql ("INSERT INTO user_project_data (project_uid, removed_at, updated_at) VALUES ('" + gone + "', 5, 5) "
         "ON CONFLICT (project_uid) DO UPDATE SET removed_at = 5");

    auto& usage = start();
    // Errors count even without consent: this one turns up in the first report below, while the
    // feature count on the next line is dropped.
    usage.countError ("scan.unreadable.ableton");
    usage.countFeature ("export.reaper", 3);
    EXPECT_TRUE (usage.counterForTest().state().features.empty()) << "features only count with consent";
    EXPECT_EQ (server.requestCount(), 0);

    // A reply that never comes keeps the delivery open, so the request and the stored state can be
    // examined while it runs.
    server.reply (LoopbackHttpServer::Reply::hanging());
    usage.setConsent (UsageConsent::State::granted);
    ASSERT_TRUE (server.waitForRequests (1));
    const auto request = server.requests()[0];
    EXPECT_EQ (request.body, usage.pendingJson());
    const auto report = juce::JSON::parse (request.body);
    EXPECT_EQ ((int) report["schema"], 2);
    EXPECT_EQ ((int) report["projects"]["ableton"], 1);
    EXPECT_FALSE (report["projects"].hasProperty ("reaper")) << "removed projects are not counted";
    EXPECT_EQ ((int) report["errors"]["scan.unreadable.ableton"], 1);
    EXPECT_TRUE (stored().hasPending()) << "a report is sent only once it is stored";

    // Off cancels the delivery and empties the state.
    usage.countError ("scan.not_written");
    usage.setConsent (UsageConsent::State::denied);
    EXPECT_FALSE (usage.isSending());
    EXPECT_FALSE (stored().hasPending());
    // This includes the error counted after the report was frozen: denying clears the running
    // counts as well as the pending report.
    EXPECT_TRUE (stored().errors.empty());
    // The consent reaches the config through the write queue, so it can be read back only once the
    // queue is done.
    ASSERT_TRUE (waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("usage_consent"), "denied");
    EXPECT_TRUE (log.contains ("Usage | consent denied"));

    // On again: the period never ended, so the next report goes at once, and 204 ends it.
    server.reply ({ 204, "" });
    usage.setConsent (UsageConsent::State::granted);
    answered();
    // The cancelled delivery had already reached the server and is the first of the two.
    EXPECT_EQ (server.requestCount(), 2);
    EXPECT_TRUE (log.contains ("Usage | sent, answer 204"));
    EXPECT_EQ (stored().lastSendMs, clock);
    EXPECT_FALSE (stored().hasPending());

    // Within the day nothing more is sent, however the switch is turned.
    usage.setConsent (UsageConsent::State::granted);
    usage.sendIfDue();
    EXPECT_FALSE (usage.isSending());
}

TEST_F (UsageSessionTest, ServerErrorsKeepTheReportUntilTheTenthClientErrorsDropIt)
{
    // Writing the consent before the start lets the session find it stored. Calling setConsent
    // instead would itself send a report and upset the counting of attempts.
    lib.config.writeText ("usage_consent", "granted");
    ASSERT_TRUE (waitUntilWritten (lib.library));
    auto& usage = start();

    // 429 and 408 lie in the client error range but are treated like 500 and 503: the report stays
    // and the attempt is counted.
    server.script ({ { 500, "" }, { 429, "" }, { 408, "" }, { 503, "" } });
    usage.sendIfDue();
    answered();
    EXPECT_EQ (usage.counterForTest().state().attempts, 1);
    const auto first = server.requests()[0].body;
    // After attempt n the stored counter is n. The clock stands still throughout, so sendIfDue
    // retries a pending report at once; the hourly wait belongs to tick.
    for (int attempt = 2; attempt <= 9; ++attempt)
    {
        usage.sendIfDue();
        answered();
        EXPECT_TRUE (stored().hasPending()) << attempt;
        EXPECT_EQ (stored().attempts, attempt);
    }
    EXPECT_EQ (server.requests().back().body, first) << "the same report each time";
    usage.sendIfDue();
    answered();
    EXPECT_FALSE (stored().hasPending()) << "the tenth failure gives it up";
    // Giving up ends the period just as a delivery does: the send time becomes now, and a new
    // report is due only a day later.
    EXPECT_EQ (stored().lastSendMs, clock);

    // A report the service refuses goes at once.
    clock += day;
    server.reply ({ 404, "" });
    usage.sendIfDue();
    answered();
    EXPECT_FALSE (stored().hasPending());
    EXPECT_EQ (stored().attempts, 0);
    // Ten attempts for the first report and a single one for the refused report.
    EXPECT_EQ (server.requestCount(), 11);
}

TEST_F (UsageSessionTest, TicksLookOnceAnHourAndAgainAfterTheClockWentBack)
{
    lib.config.writeText ("usage_consent", "granted");
    ASSERT_TRUE (waitUntilWritten (lib.library));
    auto& usage = start();
    // A 500 leaves the report pending, so each time a tick looks, it sends again. That makes the
    // request count a measure of how often it looked.
    server.reply ({ 500, "" });

    usage.tick();
    answered();
    EXPECT_EQ (server.requestCount(), 1);
    // 3,599,999 ms after the last look is still too early; the one millisecond added below
    // completes the hour, and exactly an hour is enough.
    clock += hour - 1;
    usage.tick();
    EXPECT_FALSE (usage.isSending());
    clock += 1;
    usage.tick();
    answered();
    EXPECT_EQ (server.requestCount(), 2);

    // The last look now lies 10 ms in the future. Without a rule for this case the session would
    // stay quiet for an hour and 10 ms; instead it looks at once.
    clock -= 10;
    usage.tick();
    answered();
    EXPECT_EQ (server.requestCount(), 3);
}

TEST_F (UsageSessionTest, AReportThatCannotBeStoredIsNotSent)
{
    lib.config.writeText ("usage_consent", "granted");
    ASSERT_TRUE (waitUntilWritten (lib.library));
    auto& usage = start();
    const auto file = usage.stateFile();
    // Puts a folder with a file in it where usage.json belongs, so the state cannot be written
    // there.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.getChildFile ("blocked").create().wasOk());

    usage.sendIfDue();
    EXPECT_FALSE (usage.isSending());
    // Leaves time for a request that was started regardless to reach the server before the count
    // is checked.
    pumpMessagesFor (200);
    EXPECT_EQ (server.requestCount(), 0);
    EXPECT_TRUE (log.contains ("Usage | usage.json not written"));
    file.deleteRecursively();
}

TEST_F (UsageSessionTest, ARunThatWasKilledCountsOneUncleanExit)
{
    start();
    // What a run killed at this moment leaves behind.
    const auto killed = session->stateFile().loadFileAsString();
    EXPECT_TRUE (stored().running);
    // A normal end clears the running flag in the file. The copy taken above still has it set,
    // which is how the next start recognises a killed run.
    session.reset();
    EXPECT_FALSE (stored().running);

    // Put back only after the session is gone, because its ending writes the file and would
    // overwrite the copy.
    lib.library.dataFolder().getChildFile ("usage.json").replaceWithText (killed);
    start();
    EXPECT_EQ (session->counterForTest().state().errors.at ("app.unclean_exit"), 1);
    session.reset();
    start();
    // The 1 is carried over in the file from the run before; a second unclean exit would have made
    // it 2.
    EXPECT_EQ (session->counterForTest().state().errors.at ("app.unclean_exit"), 1) << "a clean end counts nothing";
}

TEST_F (UsageSessionTest, ThePreviewIsWhatWouldBeSentAndChangesNothing)
{
    // No consent is given in this test: neither the preview nor the freezing below depends on it.
    auto& usage = start();
    usage.countError ("scan.not_written");
    const auto preview = lib.library.dataFolder().getChildFile ("usage_preview.json");
    ASSERT_TRUE (usage.writePreview (preview));
    const auto text = preview.loadFileAsString();
    // With the CRLF pairs removed no line feed may be left, so a single bare one fails the test.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_EQ ((int) juce::JSON::parse (text)["errors"]["scan.not_written"], 1);
    EXPECT_FALSE (usage.counterForTest().state().hasPending()) << "nothing is frozen";
    EXPECT_EQ (usage.counterForTest().state().errors.at ("scan.not_written"), 1) << "nothing is reset";
    EXPECT_FALSE (text.contains (token));

    // With a pending report the preview is exactly it.
    usage.freezeIfDue (clock);
    ASSERT_TRUE (usage.writePreview (preview));
    EXPECT_EQ (preview.loadFileAsString(), usage.pendingJson());
}

TEST_F (UsageSessionTest, GoingAwayDuringAHangingDeliveryIsQuick)
{
    lib.config.writeText ("usage_consent", "granted");
    ASSERT_TRUE (waitUntilWritten (lib.library));
    start();
    server.reply (LoopbackHttpServer::Reply::hanging());
    session->sendIfDue();
    ASSERT_TRUE (server.waitForRequests (1));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    session.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 3000.0);
    // Destroying the session cancels the delivery but, unlike a denied consent, keeps the report.
    // It also records a clean end, so the next start counts no unclean exit.
    EXPECT_TRUE (stored().hasPending()) << "the report waits for the next run";
    EXPECT_FALSE (stored().running);
}

TEST_F (UsageSessionTest, LibraryNumbersThatCannotBeReadAreLeftOut)
{
    // A database that was never opened makes every query fail. The reader then returns nothing at
    // all, which keeps unreadable numbers distinct from zeros, and logs the reason.
    TonvikDatabase closed;
    EXPECT_FALSE (UsageLibraryStats::read (closed).has_value());
    EXPECT_TRUE (log.contains ("Usage | library numbers not readable | "));
}
} // namespace
} // namespace tonvik::test
