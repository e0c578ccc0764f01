// An opening killed without warning while it climbs an older library: whatever moment the kill
// hits, every file under a safety copy's name must be a whole copy of the old file, and the next
// opening removes what the killed one left unfinished and climbs.

#include "Library/LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Database/TonvikBackup.h"
#include "Library/Database/TonvikDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const char* const childDatabaseVariable = "TONVIK_COPY_CRASH_CHILD_DB";

// Enough that the copy takes a while, so that kills land inside it.
constexpr int ballastRows = 1500;
constexpr int ballastRowBytes = 32 * 1024;
constexpr int oldVersion = 24;

juce::Array<juce::File> finishedCopies (const juce::File& database)
{
    return TonvikBackup::directoryFor (database).findChildFiles (juce::File::findFiles, false, "tonvik-vor-fassung-*.db");
}

juce::Array<juce::File> unfinishedCopies (const juce::File& database)
{
    return TonvikBackup::directoryFor (database).findChildFiles (juce::File::findFiles, false, "*.part*");
}

/** A whole copy holds the old file as it was: its version and every row. */
void expectWholeCopies (const juce::File& database)
{
    for (const auto& copy : finishedCopies (database))
    {
        SCOPED_TRACE (copy.getFileName());
        tonvik::test::RawDb raw (copy, true);
        EXPECT_EQ (raw.text ("PRAGMA integrity_check"), "ok");
        EXPECT_EQ (raw.number ("PRAGMA user_version"), oldVersion);
        EXPECT_EQ (raw.number ("SELECT count(*) FROM ballast"), ballastRows);
    }
}

/** Starts the child that opens the file as a writer; its home is made inside ours, since a
    killed child cannot clean up its own. */
bool startOpening (juce::ChildProcess& child, const juce::File& database)
{
    const auto savedTemp = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
    const auto childTemp = tonvik::test::freshFolder ("child-tmp");
    setenv ("TMPDIR", childTemp.c_str(), 1);
    setenv (childDatabaseVariable, database.getFullPathName().toRawUTF8(), 1);
    const bool started = child.start (
        juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                            "--gtest_also_run_disabled_tests", "--gtest_filter=SafetyCopyCrashChild.DISABLED_OpensTheLibrary" },
        0);
    unsetenv (childDatabaseVariable);
    if (savedTemp.isEmpty())
        unsetenv ("TMPDIR");
    else
        setenv ("TMPDIR", savedTemp.toRawUTF8(), 1);
    return started;
}
} // namespace

// Runs only as the child of the test below, which names the file in the environment.
TEST (SafetyCopyCrashChild, DISABLED_OpensTheLibrary)
{
    const char* path = std::getenv (childDatabaseVariable);
    if (path == nullptr)
        GTEST_SKIP() << "started only by SafetyCopyCrash";

    TonvikDatabase writer;
    ASSERT_TRUE (writer.open (juce::File (path), TonvikDatabase::Role::Writer)) << writer.lastError;
}

TEST (SafetyCopyCrash, AKillAtAnyMomentOfAClimbLeavesOnlyWholeCopies)
{
    const auto original = juce::File (tonvik::test::freshFolder ("copy-crash-original").string()).getChildFile ("tonvik.db");
    tonvik::test::makeLibraryAt (original, oldVersion);
    {
        tonvik::test::RawDb raw (original);
        ASSERT_EQ (raw.exec ("CREATE TABLE ballast (n INTEGER PRIMARY KEY, payload BLOB NOT NULL);"
                             "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < "
                             + std::to_string (ballastRows) + ") INSERT INTO ballast SELECT n, randomblob ("
                             + std::to_string (ballastRowBytes) + ") FROM k"),
                   "");
    }

    // The first round is killed once the copy has begun; the others at random moments of
    // the whole opening, whose length the first unkilled one measures.
    double openingMs = 0;
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto database = juce::File (tonvik::test::freshFolder ("copy-crash").string()).getChildFile ("tonvik.db");
        ASSERT_TRUE (original.copyFileTo (database));

        juce::ChildProcess child;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (startOpening (child, database));
        bool killedInsideTheCopy = false;
        if (round == 0)
        {
            // Whatever its name: a copy written straight under its final one is caught too.
            const auto backups = TonvikBackup::directoryFor (database);
            while (child.isRunning() && ! killedInsideTheCopy)
            {
                const auto written = backups.findChildFiles (juce::File::findFiles, false, "*");
                if (! written.isEmpty() && written.getFirst().getSize() > 0)
                    killedInsideTheCopy = child.kill();
            }
        }
        else if (round == 1)
        {
            child.waitForProcessToFinish (60000);
            openingMs = juce::Time::getMillisecondCounterHiRes() - started;
            EXPECT_EQ (child.getExitCode(), 0u) << "an opening left alone climbs";
        }
        else
        {
            juce::Thread::sleep (juce::Random::getSystemRandom().nextInt (juce::jmax (1, juce::roundToInt (openingMs))));
            child.kill();
        }
        child.waitForProcessToFinish (10000);
        if (round == 0)
        {
            ASSERT_TRUE (killedInsideTheCopy) << "the child ended before its copy was seen";
            EXPECT_FALSE (unfinishedCopies (database).isEmpty()) << "the kill left the copy unfinished";
            EXPECT_TRUE (finishedCopies (database).isEmpty());
        }

        expectWholeCopies (database);

        // Copies are named to the second: the next opening's own copy must not meet one.
        const bool climbLeft = tonvik::test::RawDb (database, true).number ("PRAGMA user_version") == oldVersion;
        if (climbLeft && ! finishedCopies (database).isEmpty())
            juce::Thread::sleep (1020 - (int) (juce::Time::currentTimeMillis() % 1000));

        tonvik::test::LogCapture log;
        TonvikDatabase reopened;
        ASSERT_TRUE (reopened.open (database, TonvikDatabase::Role::Writer)) << reopened.lastError;
        EXPECT_EQ (reopened.schemaVersion(), TonvikDatabase::currentVersion);
        reopened.close();
        EXPECT_TRUE (unfinishedCopies (database).isEmpty()) << unfinishedCopies (database).getFirst().getFileName();
        if (round == 0)
        {
            EXPECT_TRUE (log.contains ("Database | unfinished backup removed | ")) << log.lines().joinIntoString ("\n");
            EXPECT_EQ (finishedCopies (database).size(), 1) << "the next opening writes its own copy";
        }
        expectWholeCopies (database);
    }
}
