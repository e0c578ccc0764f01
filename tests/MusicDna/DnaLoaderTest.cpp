/*
 * Checks which request DnaLoader answers, on which thread, and when it reads the library again.
 * Hooks registers an SQLite auto extension that counts, slows or refuses the statements of
 * connections opened while it lives. The fixture stores four projects, the loader reads them, and
 * record collects what arrives while the test pumps messages. Tests that step in during a read
 * first wait for `reading`, so the order matters: Hooks, then the loader, then load, then the
 * second request.
 */
#include "DnaLibraryFixture.h"

#include "MusicDna/DnaLoader.h"
#include "Support/MessagePump.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tonvik::test
{
namespace
{
// Every connection opened while a Hooks lives counts its statements, and may run them slowly
// or refuse to read the devices.
std::atomic<int> statements { 0 };
// Set by countStatement once the clips scan starts. Tests wait for it to be certain that a read is
// under way before they interfere.
std::atomic<bool> reading { false };
std::atomic<bool> slow { false };
std::atomic<bool> refuseDevices { false };

// Runs on whichever thread executes the statement, often the loader's, hence the atomics. They are
// globals because SQLite calls the extension entry point without a context pointer of ours.
int countStatement (unsigned, void*, void* statement, void*)
{
    ++statements;
    // The first scan of a library read.
    if (std::string_view (sqlite3_sql (static_cast<sqlite3_stmt*> (statement))).starts_with ("SELECT id,project_id FROM clips"))
        reading = true;
    return 0;
}

// Returning 0 lets the statement go on; any other value would interrupt it.
int sleepABit (void*)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return 0;
}

// Denies at prepare time, so the read fails with SQLite's "prohibited" message, which the failure
// test looks for.
int refuse (void*, int action, const char* table, const char*, const char*, const char*)
{
    return action == SQLITE_READ && table != nullptr && std::string_view (table) == "project_devices" ? SQLITE_DENY : SQLITE_OK;
}

// SQLite calls this for each new connection. `slow` and `refuseDevices` are looked at just once,
// here, so changing them later has no effect on a connection already open. A result other than
// SQLITE_OK would make the open itself fail.
int hookConnection (sqlite3* db, char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2 (db, SQLITE_TRACE_STMT, countStatement, nullptr);
    if (slow)
        sqlite3_progress_handler (db, 50, sleepABit, nullptr);
    // A progress handler runs about every 50 virtual machine steps; at 1 ms each, even this small
    // library takes long enough to be caught in mid-read.
    if (refuseDevices)
        sqlite3_set_authorizer (db, refuse, nullptr);
    return SQLITE_OK;
}

// Resets the flags before registering the hook, so the first connection already sees the new
// values. The destructor stops the hooking of later connections; those already open keep their
// callbacks. The fixture's writer is opened before any Hooks exists and isn't counted.
struct Hooks
{
    explicit Hooks (bool slowly = false, bool refusing = false)
    {
        statements = 0;
        reading = false;
        slow = slowly;
        refuseDevices = refusing;
        sqlite3_auto_extension (reinterpret_cast<void (*)()> (hookConnection));
    }
    ~Hooks() { sqlite3_cancel_auto_extension (reinterpret_cast<void (*)()> (hookConnection)); }
};

struct Delivered
{
    std::int32_t request = 0;
    std::shared_ptr<const DnaFigures> figures;
    juce::String error;
    juce::Thread::ThreadID thread = nullptr;
};

// Holds three "reaper" projects and one "dawproject", so the unfiltered song count is 4 and the
// filtered one 3.
class DnaLoaders : public DnaLibraryFixture
{
protected:
    void SetUp() override
    {
        DnaLibraryFixture::SetUp();
        // Folders of their own, so that their equal clips make no versions of one song.
        for (const char* path : { "/m/a/a.rpp", "/m/b/b.rpp", "/m/c/c.rpp" })
        {
            auto project = dnaProject (path);
            project.sourceFormat = "reaper";
            for (int i = 0; i < 30; ++i)
                project.clips.push_back (arrangementClip (std::to_string (i * 4), "4"));
            store (project);
        }
        store (dnaProject ("/m/d.dawproject"));
    }

    // Appends without a lock, which relies on the loader calling back on the message thread, the
    // one that runs the test. The loaders are locals of the test bodies and so are gone before
    // `delivered` is.
    DnaLoader::Done record()
    {
        return [this] (std::int32_t request, std::shared_ptr<const DnaFigures> figures, juce::String error)
        {
            delivered.push_back ({ request, std::move (figures), error, juce::Thread::getCurrentThreadId() });
        };
    }

    static DnaFilter reaperOnly()
    {
        DnaFilter filter;
        filter.daws = { "reaper" };
        return filter;
    }

    std::vector<Delivered> delivered;
};

TEST_F (DnaLoaders, AResultReachesTheMessageThread)
{
    DnaLoader loader (file, record());
    EXPECT_EQ (loader.getThreadName(), "Tonvik Musik-DNA");
    EXPECT_FALSE (loader.isThreadRunning()) << "nothing starts before the first request";
    loader.load (7, {});
    // The result arrives through the message loop, so it can't show up until messages are pumped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! delivered.empty(); }));
    EXPECT_EQ (delivered[0].request, 7);
    EXPECT_EQ (delivered[0].error, "");
    ASSERT_NE (delivered[0].figures, nullptr);
    EXPECT_EQ (delivered[0].figures->songCount, 4u);
    EXPECT_EQ (delivered[0].thread, juce::Thread::getCurrentThreadId());
}

TEST_F (DnaLoaders, AFilterChangeRunsNoStatement)
{
    const Hooks hooks;
    DnaLoader loader (file, record());
    loader.load (1, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return delivered.size() == 1; }));
    EXPECT_GT (statements.load(), 0);

    // Cleared once the first result is in, so that what is counted next belongs to the filter
    // change.
    statements = 0;
    loader.setFilter (2, reaperOnly());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return delivered.size() == 2; }));
    EXPECT_EQ (statements.load(), 0) << "the kept library serves it";
    EXPECT_EQ (delivered[1].request, 2);
    EXPECT_EQ (delivered[1].figures->songCount, 3u);
    EXPECT_EQ (delivered[1].figures->filter, reaperOnly());

    loader.load (3, reaperOnly());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return delivered.size() == 3; }));
    EXPECT_GT (statements.load(), 0) << "a load reads again";
}

TEST_F (DnaLoaders, ANewerLoadAbandonsTheRunningRead)
{
    const Hooks hooks (true);
    DnaLoader loader (file, record());
    loader.load (1, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reading.load(); }, 20000));
    loader.load (2, reaperOnly());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! delivered.empty(); }, 20000));
    // Leaves time for a late result of request 1 to turn up. Without it, the size check could pass
    // too early.
    pumpMessagesFor (200);
    ASSERT_EQ (delivered.size(), 1u) << "the first read delivers nothing";
    EXPECT_EQ (delivered[0].request, 2);
    EXPECT_EQ (delivered[0].error, "");
    EXPECT_EQ (delivered[0].figures->songCount, 3u);
}

TEST_F (DnaLoaders, AFilterDuringAReadIsServedByIt)
{
    const Hooks hooks (true);
    DnaLoader loader (file, record());
    loader.load (1, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reading.load(); }, 20000));
    // The count at the moment of the change. More statements afterwards show that the read
    // continued, and the single delivery carries the newer request number and filter.
    const auto during = statements.load();
    loader.setFilter (2, reaperOnly());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! delivered.empty(); }, 20000));
    pumpMessagesFor (200);
    EXPECT_GT (statements.load(), during) << "the read went on";
    ASSERT_EQ (delivered.size(), 1u);
    EXPECT_EQ (delivered[0].request, 2);
    EXPECT_EQ (delivered[0].figures->filter, reaperOnly());
}

TEST_F (DnaLoaders, DestroyingItDuringAReadIsPromptAndSilent)
{
    const Hooks hooks (true);
    auto loader = std::make_unique<DnaLoader> (file, record());
    loader->load (1, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reading.load(); }, 20000));
    const auto start = std::chrono::steady_clock::now();
    // The read is slowed down, so waiting for it to finish would take far longer than the limit.
    // The pumping afterwards would bring out a result that was already queued.
    loader.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (100));
    pumpMessagesFor (200);
    EXPECT_TRUE (delivered.empty());
}

TEST_F (DnaLoaders, AFailedReadIsReportedAndReadAgain)
{
    DnaLoader loader (file, record());
    {
        const Hooks hooks (false, true);
        // Confined to this block so that the refusing hook is gone before `counting` registers its
        // own. The second read can then succeed on a connection without the refusal.
        loader.load (1, {});
        ASSERT_TRUE (pumpMessagesUntil ([&] { return delivered.size() == 1; }));
    }
    EXPECT_EQ (delivered[0].figures, nullptr);
    EXPECT_TRUE (delivered[0].error.contains ("prohibited")) << delivered[0].error;

    const Hooks counting;
    // setFilter normally runs no statement, but after a failed load there is no library to filter,
    // so it has to read.
    loader.setFilter (2, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return delivered.size() == 2; }));
    EXPECT_GT (statements.load(), 0) << "no library was kept";
    EXPECT_EQ (delivered[1].error, "");
    ASSERT_NE (delivered[1].figures, nullptr);
}

TEST_F (DnaLoaders, InlineEverythingHappensOnTheCallingThread)
{
    std::vector<std::int32_t> requests;
    std::unique_ptr<DnaLoader> loader;
    // The last argument selects inline mode, where load returns after the callback has run and
    // nothing needs pumping. The pointer is declared first because the callback uses it to send
    // request 2 from within request 1.
    loader = std::make_unique<DnaLoader> (file, [&] (std::int32_t request, std::shared_ptr<const DnaFigures> figures, juce::String)
    {
        requests.push_back (request);
        EXPECT_NE (figures, nullptr);
        if (request == 1)
            loader->setFilter (2, reaperOnly());
    }, true);
    loader->load (1, {});
    EXPECT_EQ (requests, (std::vector<std::int32_t> { 1, 2 })) << "a request from onDone is served by the same loop";
    EXPECT_FALSE (loader->isThreadRunning());

    std::vector<juce::String> errors;
    DnaLoader missing (file.getSiblingFile ("nowhere.db"), [&] (std::int32_t, std::shared_ptr<const DnaFigures> figures,
                                                               juce::String error)
    {
        EXPECT_EQ (figures, nullptr);
        errors.push_back (error);
    }, true);
    missing.load (1, {});
    // The failed load kept nothing, so the filter request tries the file again and gets an error
    // of its own.
    missing.setFilter (2, {});
    ASSERT_EQ (errors.size(), 2u) << "one error per request";
    for (const auto& error : errors)
    {
        EXPECT_TRUE (error.startsWith ("could not read projects | ")) << error;
        EXPECT_GT (error.length(), juce::String ("could not read projects | ").length()) << "with the reason";
    }
}
} // namespace
} // namespace tonvik::test
