// A writer process killed without warning in the middle of its writes: the library file
// must open, be intact, and hold every job whose success was reported.

#include "Library/LibraryTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Writing/WriteQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
const char* const childDatabaseVariable = "TONVIK_CRASH_CHILD_DB";
}

// Runs only as the child of the test below, which names the file in the environment.
TEST (WriteQueueCrashChild, DISABLED_WritesUntilKilled)
{
    const char* path = std::getenv (childDatabaseVariable);
    if (path == nullptr)
        GTEST_SKIP() << "started only by WriteQueueCrash";

    TonvikDatabase writer;
    ASSERT_TRUE (writer.open (juce::File (path), TonvikDatabase::Role::Writer)) << writer.lastError;
    ASSERT_TRUE (writer.execute ("CREATE TABLE crash (n INTEGER PRIMARY KEY, payload BLOB NOT NULL);"
                                 "CREATE TABLE crash_twin (n INTEGER PRIMARY KEY)"));
    WriteQueue queue (writer, {});
    queue.start();

    std::atomic<int> outstanding { 0 };
    for (int n = 0; n < 1000000; ++n)
    {
        while (outstanding.load() > 16)
            tonvik::test::pumpMessagesFor (1);

        ++outstanding;
        queue.post ([n] (TonvikDatabase& db)
                    {
                        // Two tables in one job: a torn transaction would show as a row without its twin.
                        const auto value = juce::String (n);
                        return db.execute ("INSERT INTO crash (n, payload) VALUES (" + value + ", randomblob (3000));"
                                           "INSERT INTO crash_twin (n) VALUES (" + value + ")")
                                   ? juce::String()
                                   : db.lastError;
                    },
                    [n, &outstanding] (bool ok, const juce::String&)
                    {
                        if (ok)
                        {
                            std::printf ("ok %d\n", n);
                            std::fflush (stdout);
                        }
                        --outstanding;
                    },
                    n % 3 == 0 ? WriteQueue::Safety::UserData : WriteQueue::Safety::Rebuildable);
    }
}

TEST (WriteQueueCrash, AKilledWriterLeavesAnIntactFileWithEveryReportedJob)
{
    const auto file = juce::File (tonvik::test::freshFolder ("crash").string()).getChildFile ("tonvik.db");

    // The killed child cannot clean up its own test home: let it make that inside ours.
    const auto savedTemp = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
    const auto childTemp = tonvik::test::freshFolder ("child-tmp");
    setenv ("TMPDIR", childTemp.c_str(), 1);
    setenv (childDatabaseVariable, file.getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess child;
    const auto started = child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                          "--gtest_also_run_disabled_tests",
                                                          "--gtest_filter=WriteQueueCrashChild.DISABLED_WritesUntilKilled" },
                                      juce::ChildProcess::wantStdOut);
    unsetenv (childDatabaseVariable);
    if (savedTemp.isEmpty())
        unsetenv ("TMPDIR");
    else
        setenv ("TMPDIR", savedTemp.toRawUTF8(), 1);
    ASSERT_TRUE (started);

    std::set<int> reported;
    std::string line;
    const auto readUntil = [&] (size_t enough)
    {
        char c = 0;
        while (reported.size() < enough && child.readProcessOutput (&c, 1) == 1)
        {
            if (c != '\n')
            {
                line += c;
                continue;
            }
            if (line.rfind ("ok ", 0) == 0)
                reported.insert (std::stoi (line.substr (3)));
            line.clear();
        }
    };

    // Somewhere in a stream of jobs, never at the same place twice.
    readUntil (200 + (size_t) juce::Random::getSystemRandom().nextInt (200));
    ASSERT_GE (reported.size(), 200u) << "the child stopped writing early";
    ASSERT_TRUE (child.kill());
    readUntil (std::numeric_limits<size_t>::max()); // what it reported before it died counts too
    child.waitForProcessToFinish (10000);

    TonvikDatabase reopened;
    ASSERT_TRUE (reopened.open (file, TonvikDatabase::Role::Writer)) << reopened.lastError;
    ASSERT_TRUE (reopened.integrityCheckOk()) << reopened.lastError;
    reopened.close();

    tonvik::test::RawDb raw (file, true);
    EXPECT_EQ (raw.number ("SELECT count(*) FROM crash LEFT JOIN crash_twin USING (n) WHERE crash_twin.n IS NULL"), 0);
    EXPECT_EQ (raw.number ("SELECT count(*) FROM crash_twin LEFT JOIN crash USING (n) WHERE crash.n IS NULL"), 0);
    for (const int n : reported)
        ASSERT_EQ (raw.number ("SELECT count(*) FROM crash WHERE n = " + std::to_string (n)), 1) << "reported job " << n << " lost";
    EXPECT_GE (raw.number ("SELECT count(*) FROM crash"), (long long) reported.size());
}
