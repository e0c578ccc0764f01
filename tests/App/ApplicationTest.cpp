/*
 * Drives a real TonvikApplication through start, quit and shutdown, then judges the outcome by
 * what is left in the data folder: log text, marker files and stored rows. The tests pump the
 * message loop by hand, because the window and a delayed quit come only while it runs. Two of them
 * are death tests, as there shutdown itself has to end the process; the child does the work and
 * the parent reads the folder afterwards.
 */
#include "AppTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "App/TonvikApplication.h"
#include "Library/Places/AppConfig.h"
#include "Scan/Walk/ScanLeftBehind.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace
{
bool quitRequested()
{
    return juce::MessageManager::getInstance()->hasStopMessageBeenSent();
}

// Worked out anew on each call, so a test that changes XDG_DATA_HOME gets the folder that applies
// from then on.
juce::File dataFolder()
{
    return TonvikPaths().dataFolder;
}

bool waitForWindow (TonvikApplication& app)
{
    return tonvik::test::pumpMessagesUntil ([&] { return app.mainWindow() != nullptr; }, 30000);
}

// The stored settings whose keys begin with the prefix, read behind the program's back.
int storedWithPrefix (const juce::String& prefix)
{
    sqlite3* db = nullptr;
    const auto file = dataFolder().getChildFile ("tonvik.db").getFullPathName();
    if (sqlite3_open_v2 (file.toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // SQLite can hand out a connection even when opening fails, so it is closed on this path
        // too; closing a null one does nothing.
        sqlite3_close (db);
        // -1 stands for a database that could not be read, so an expected count of 0 cannot be met
        // by a missing or broken file.
        return -1;
    }
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    const auto sql = "SELECT count(*) FROM app_config WHERE key LIKE '" + prefix + "%'";
    if (sqlite3_prepare_v2 (db, sql.toRawUTF8(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step (stmt) == SQLITE_ROW)
        count = sqlite3_column_int (stmt, 0);
    // The statement goes before its connection, since sqlite3_close refuses to close while a
    // statement is still open. After a failed prepare it is null, which finalize accepts.
    sqlite3_finalize (stmt);
    sqlite3_close (db);
    return count;
}
} // namespace

TEST (Application, QuitWaitsUntilTheWritesAreDoneAndLosesNoUserData)
{
    TONVIK_REQUIRE_DISPLAY();
    auto app = std::make_unique<TonvikApplication>();
    app->initialise ({});
    ASSERT_TRUE (waitForWindow (*app));
    auto* queue = app->library()->writeQueue();
    ASSERT_NE (queue, nullptr);

    // Atomic, as the queue's job polls it away from the message thread, which has to stay free to
    // pump. The job holds a reference, so the flag must outlive it.
    std::atomic<bool> release { false };
    // Occupies the queue until the flag is set, so that the quit is certain to find writes
    // outstanding.
    queue->post ([&release] (TonvikDatabase&)
                 {
                     while (! release)
                         juce::Thread::sleep (2);
                     return juce::String();
                 },
                 {}, WriteQueue::Safety::UserData);
    AppConfig config (*app->library());
    for (int i = 0; i < 20; ++i)
        config.writeText ("quit_test_" + juce::String (i), "kept");

    app->systemRequestedQuit();
    EXPECT_FALSE (quitRequested());
    // The check before this only shows that the quit is not immediate. Pumping gives a quit that
    // was wrongly posted, or started by a timer, the time to show itself.
    tonvik::test::pumpMessagesFor (250);
    EXPECT_FALSE (quitRequested()) << "the quit must wait while writes are outstanding";
    EXPECT_TRUE (dataFolder().getChildFile ("running").existsAsFile());

    release = true;
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil (quitRequested, 10000));
    // The queue belongs to the library, so this raw pointer is used for the last time before
    // shutdown.
    EXPECT_FALSE (queue->hasOutstandingWrites()) << "quit only once the queue is idle";

    app->shutdown();
    EXPECT_FALSE (dataFolder().getChildFile ("running").exists()) << "a clean end leaves no marker";
    // JUCE does not own the current logger, so one still set here could point to an object that
    // goes with the application.
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
    app.reset();

    // Keys quit_test_0 to quit_test_19, all written while the queue was blocked: 20 rows mean that
    // none was dropped by the quit.
    EXPECT_EQ (storedWithPrefix ("quit_test_"), 20);
    const auto log = tonvik::test::logText (dataFolder());
    EXPECT_TRUE (log.contains ("Start | window | ms "));
}

TEST (Application, AQuitWhileTheLibraryOpensEndsWithoutAWindow)
{
    TONVIK_REQUIRE_DISPLAY();
    TonvikApplication app;
    app.initialise ({});
    // The opener delivers on a later timer tick, so it has not finished yet.
    app.systemRequestedQuit();
    EXPECT_FALSE (quitRequested()) << "waits for the opening to finish";

    // Only now do timers run again: the library's opening is delivered and the waiting quit can go
    // on. The log must then show the database opened but no window started.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil (quitRequested, 30000));
    EXPECT_EQ (app.mainWindow(), nullptr);
    app.shutdown();

    const auto log = tonvik::test::logText (dataFolder());
    EXPECT_TRUE (log.contains ("Database | open | " + dataFolder().getChildFile ("tonvik.db").getFullPathName() + " | ms "));
    EXPECT_FALSE (log.contains ("Start | window"));
}

TEST (Application, AQuitAfterTheLibraryFailedIsImmediate)
{
    TONVIK_REQUIRE_DISPLAY();
    // With a plain file as XDG_DATA_HOME, no folder can be made below it, so the library has
    // nowhere to open its database.
    const auto blocker = juce::File (tonvik::test::freshFolder ("blocked").string()).getChildFile ("plain-file");
    blocker.replaceWithText ("x");
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    setenv ("XDG_DATA_HOME", blocker.getFullPathName().toRawUTF8(), 1);

    {
        // The inner scope destroys the application before the variable is put back, so its whole
        // life is spent with the blocked path.
        TonvikApplication app;
        app.initialise ({});
        ASSERT_TRUE (waitForWindow (app)) << "the window also comes when the library did not open";
        EXPECT_FALSE (app.library()->isOpen());
        app.systemRequestedQuit();
        // No messages are pumped between the request and this check, so the quit must have been
        // sent within the call itself.
        EXPECT_TRUE (quitRequested());
        app.shutdown();
    }
    setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
}

TEST (Application, AResetThatCannotDeleteTheDatabaseIsLoggedAndStaysPending)
{
    TONVIK_REQUIRE_DISPLAY();
    // Making the file's parent folders turns tonvik.db into a folder that is not empty: a plain
    // delete does not remove it and SQLite cannot open it as a database. Both files must be there
    // before initialise.
    tonvik::test::put (dataFolder().getChildFile ("tonvik.db/in-the-way.txt"), "a folder where the database belongs");
    tonvik::test::put (dataFolder().getChildFile ("reset-pending"), "RESET\n");

    TonvikApplication app;
    app.initialise ({});
    ASSERT_TRUE (waitForWindow (app));
    app.systemRequestedQuit();
    app.shutdown();

    const auto log = tonvik::test::logText (dataFolder());
    EXPECT_TRUE (log.contains ("Factory reset | Could not delete the database. The reset will be tried again next time."));
    EXPECT_TRUE (log.contains ("Database | not open | ")) << "the folder in the database's place cannot be opened either";
    EXPECT_TRUE (dataFolder().getChildFile ("reset-pending").existsAsFile()) << "tried again at the next start";
}

// A scan thread that did not stop at quit still posts to the write queue and reads its own
// connection: shutdown must write what waits, remove the marker and end the process without
// pulling the library from under that thread.
TEST (ApplicationDeathTest, ShutdownWithAScanLeftBehindEndsTheProcessWithTheLibraryStanding)
{
    // Reads the variable alone, so the check opens no X connection in the process that the death
    // test may fork.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display (run the tests under xvfb-run)";

    // Runs in the child only. Exit code 10 means that no window came and 20 that shutdown
    // returned; the expected 0 can therefore only come from shutdown ending the process.
    const auto runAndQuit = []
    {
        TonvikApplication app;
        app.initialise ({});
        if (! waitForWindow (app))
            std::_Exit (10);

        auto& library = *app.library();
        // Detached and without an end, so nothing can join it: it goes on using the library by
        // reference until the process is gone.
        std::thread ([&library]
                     {
                         TonvikDatabase own;
                         own.open (library.databaseFile(), TonvikDatabase::Role::Reader);
                         for (int i = 0;; ++i)
                         {
                             // The remainder keeps the table small while the posts go on: i = 73
                             // replaces scan_23, so there are never more than 50 such rows.
                             library.writeQueue()->post ([i] (TonvikDatabase& db)
                                                         {
                                                             db.execute ("INSERT OR REPLACE INTO app_config (key, value) VALUES ('scan_"
                                                                         + juce::String (i % 50) + "', 'x')");
                                                             return juce::String();
                                                         },
                                                         [] (bool, const juce::String&) {}, WriteQueue::Safety::Rebuildable);
                             own.execute ("SELECT count(*) FROM app_config");
                             std::this_thread::yield();
                         }
                     })
            .detach();

        AppConfig config (library);
        for (int i = 0; i < 10; ++i)
            config.writeText ("kept_" + juce::String (i), "1");
        // Gives the thread time to open its connection and start posting, so that shutdown meets
        // it in the middle of its work.
        juce::Thread::sleep (50);

        // Must come before shutdown, which otherwise has no sign that a scan thread is still
        // there.
        markScanLeftBehind();
        app.shutdown();
        std::_Exit (20);
    };
    EXPECT_EXIT (runAndQuit(), testing::ExitedWithCode (0), "");

    const auto log = tonvik::test::logText (dataFolder());
    EXPECT_TRUE (log.contains ("Quit | process ends with scan thread left behind"));
    EXPECT_FALSE (dataFolder().getChildFile ("running").exists());
    EXPECT_EQ (storedWithPrefix ("kept_"), 10);
}

// The program's own quit: the close request hides the window at once and stops what runs in
// the background, and the process then ends without taking the window apart, once the user's
// data is written and the library closed, even while a write without the user's data runs
// that would not end by itself.
TEST (ApplicationDeathTest, TheProgramsOwnQuitHidesTheWindowAtOnceAndEndsWithTheUserDataWritten)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display (run the tests under xvfb-run)";
    // A program run of its own, as a forked child would share the X connections of the windows
    // before it; it makes a home of its own, so the data folder is handed to it.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The threadsafe style starts the test program again and runs this test from its top in the
    // child. The parent finds the variable empty, makes the folder and sets it; the child inherits
    // it and so uses the same folder.
    auto shared = juce::SystemStats::getEnvironmentVariable ("TONVIK_OWN_QUIT_DATA", {});
    if (shared.isEmpty())
    {
        shared = juce::String (tonvik::test::freshFolder ("own-quit").string());
        setenv ("TONVIK_OWN_QUIT_DATA", shared.toRawUTF8(), 1);
    }
    const auto ownData = [&shared] { setenv ("XDG_DATA_HOME", shared.toRawUTF8(), 1); };

    const auto runAndQuit = [&ownData]
    {
        // Has to come before the application is built, as the child's start has already pointed
        // XDG_DATA_HOME at a home of its own.
        ownData();
        TonvikApplication app (true);
        app.initialise ({});
        if (! waitForWindow (app))
            std::_Exit (10);

        auto& library = *app.library();
        std::atomic<bool> started { false };
        library.writeQueue()->post ([&started] (TonvikDatabase& db)
                                    {
                                        db.execute ("INSERT OR REPLACE INTO app_config (key, value) VALUES ('rebuilt', 'x')");
                                        started = true;
                                        // The recursion has no last row and the condition matches
                                        // none, so count(*) never gets to a result. LIMIT does not
                                        // help, as it applies to the finished count. Only an
                                        // interruption from outside ends the statement.
                                        db.execute ("WITH RECURSIVE c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                                    "SELECT count(*) FROM c WHERE x < 0 AND x > 0 LIMIT 1");
                                        return db.lastError;
                                    },
                                    {}, WriteQueue::Safety::Rebuildable);
        // Waits until the row is inserted and the endless statement is next. Without this the job
        // might not have begun, and the missing row checked at the end would prove no rollback.
        while (! started)
            juce::Thread::sleep (1);
        AppConfig config (library);
        for (int i = 0; i < 10; ++i)
            config.writeText ("kept_" + juce::String (i), "1");

        app.systemRequestedQuit();
        // Checked before any message is pumped, so the window must be hidden within the request
        // itself, though the object still exists. The codes 11, 12 and 20 tell which step failed.
        if (app.mainWindow()->isVisible())
            std::_Exit (11);
        if (! tonvik::test::pumpMessagesUntil (quitRequested, 10000))
            std::_Exit (12);
        app.shutdown();
        std::_Exit (20);
    };
    EXPECT_EXIT (runAndQuit(), testing::ExitedWithCode (0), "");

    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // The parent still has its own data folder; this points it at the one the child wrote to.
    ownData();
    const auto log = tonvik::test::logText (dataFolder());
    EXPECT_TRUE (log.contains ("Quit | asked")) << log;
    EXPECT_TRUE (log.contains ("Quit | process ends | ms "));
    EXPECT_TRUE (log.trimEnd().endsWith ("---- end of session"));
    EXPECT_FALSE (dataFolder().getChildFile ("running").exists());
    EXPECT_EQ (storedWithPrefix ("kept_"), 10);
    // A count of 0 also shows that the database opens and reads normally after the interrupted
    // write, since a failure would give -1.
    EXPECT_EQ (storedWithPrefix ("rebuilt"), 0) << "the write that did not end was rolled back";
    setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
    // Left set, it would make a repeated run in this process take over the old folder with its
    // rows and log.
    unsetenv ("TONVIK_OWN_QUIT_DATA");
}
