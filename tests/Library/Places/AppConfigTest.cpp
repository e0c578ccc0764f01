/*
 * Runs AppConfig against a real library in a fresh data folder, with its write queue and message
 * loop at work. A written text reads back only after the queue has run, so the tests wait between
 * writing and reading; a saved list of sample folders reads back from the same object at once.
 * Failures never reach the caller as errors here: reads come back empty and the reason is looked
 * for in the captured log.
 */
#include "Library/LibraryTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Places/AppConfig.h"

#include <gtest/gtest.h>

using tonvik::test::LogCapture;

namespace
{
// The fixture members depend on each other in the order they are declared: the library takes the
// paths, the config takes the library, and destruction runs the other way round.
struct OpenLibrary : ::testing::Test
{
    void SetUp() override { ASSERT_EQ (library.open(), ""); }

    void waitForWrites()
    {
        // The queue can be idle before its completions have come through the message loop, so this
        // wait alone is not enough.
        ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([this] { return ! library.writeQueue()->hasOutstandingWrites(); }));
        tonvik::test::pumpMessagesFor (20); // the completions
    }

    TonvikPaths paths { juce::File (tonvik::test::freshFolder ("config").string()).getChildFile ("Tonvik") };
    TonvikLibrary library { paths };
    AppConfig config { library };
};
} // namespace

TEST_F (OpenLibrary, AWriteIsReadBackOnceTheQueueHasRunIt)
{
    LogCapture log;
    EXPECT_EQ (config.readText ("never_written"), "");

    config.writeText ("theme", "a");
    EXPECT_EQ (config.readText ("theme"), "") << "the old value until the queue has run";
    waitForWrites();
    EXPECT_EQ (config.readText ("theme"), "a");

    config.writeText ("theme", "b");
    EXPECT_EQ (config.readText ("theme"), "a");
    waitForWrites();
    EXPECT_EQ (config.readText ("theme"), "b");

    // Serves as key and value alike, so a quote, semicolon or comment mark that reached the SQL
    // text unbound would break the statement; the last two bytes are one UTF-8 character outside
    // ASCII.
    const auto quoted = juce::String::fromUTF8 ("it's \"quoted\"; DROP TABLE app_config; -- \xc3\xa4");
    config.writeText (quoted, quoted);
    waitForWrites();
    EXPECT_EQ (config.readText (quoted), quoted);

    EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
}

TEST_F (OpenLibrary, SampleFoldersKeepOnlyAbsolutePaths)
{
    // Of these six lines the empty one and the two relative ones are dropped, and "~" is resolved
    // to the home folder, which leaves three in their stored order.
    config.writeText ("sample_folders", "Samples\n\n/abs/one\n~/two\nrelative/three\n/abs/four");
    waitForWrites();

    const auto folders = config.sampleFolders();
    ASSERT_EQ (folders.size(), 3);
    EXPECT_EQ (folders[0], juce::File ("/abs/one"));
    EXPECT_EQ (folders[1], juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("two"));
    EXPECT_EQ (folders[2], juce::File ("/abs/four"));
}

TEST_F (OpenLibrary, SavedSampleFoldersReadBackAtOnce)
{
    const juce::Array<juce::File> saved { juce::File ("/music/one shot"), juce::File ("/music/loops") };
    config.saveSampleFolders (saved);
    EXPECT_EQ (config.sampleFolders(), saved) << "before the write has run";
    EXPECT_EQ (config.readText ("sample_folders"), "");

    waitForWrites();
    EXPECT_EQ (config.readText ("sample_folders"), "/music/one shot\n/music/loops");
    // A second AppConfig has no saved list of its own, so it shows that the folders also come back
    // from the stored text.
    AppConfig later (library);
    EXPECT_EQ (later.sampleFolders(), saved);
}

TEST_F (OpenLibrary, TheLastFolderCountsOnlyWhileItIsAFolder)
{
    LogCapture log;
    EXPECT_EQ (config.lastFolder(), juce::File());
    EXPECT_TRUE (log.lines().isEmpty()) << "nothing stored, nothing logged";

    const auto folder = juce::File (tonvik::test::freshFolder ("projects").string());
    config.saveLastFolder (folder);
    waitForWrites();
    EXPECT_EQ (config.readText ("last_folder"), folder.getFullPathName());
    EXPECT_EQ (config.lastFolder(), folder);

    // The setting stays stored while its folder disappears. The check is made and logged on every
    // call, hence two lines for two calls.
    ASSERT_TRUE (folder.deleteRecursively());
    EXPECT_EQ (config.lastFolder(), juce::File());
    EXPECT_EQ (config.lastFolder(), juce::File());
    EXPECT_EQ (log.count ("Setting | last_folder is no longer a folder | " + folder.getFullPathName()), 2);

    config.writeText ("last_folder", "not/absolute");
    waitForWrites();
    EXPECT_EQ (config.lastFolder(), juce::File());
    EXPECT_TRUE (log.contains ("Setting | last_folder is no longer a folder | not/absolute"));
}

TEST_F (OpenLibrary, FailuresAreLoggedAndReadAsEmpty)
{
    config.writeText ("kept", "v");
    waitForWrites();
    {
        // The table is dropped through a separate connection, which the block closes again before
        // the library's own connections are used.
        tonvik::test::RawDb raw (library.databaseFile());
        ASSERT_EQ (raw.exec ("DROP TABLE app_config"), "");
    }

    // Both connections still know the table from before, so the failures come from the steps.
    LogCapture log;
    EXPECT_EQ (config.readText ("kept"), "");
    EXPECT_TRUE (log.contains ("Setting | kept not readable | no such table: app_config"))
        << log.lines().joinIntoString ("\n");

    config.writeText ("lost", "v");
    // A failed write also leaves the queue, so the wait ends normally and the failure shows only
    // in the log.
    waitForWrites();
    EXPECT_TRUE (log.contains ("Setting | lost not written | no such table: app_config"))
        << log.lines().joinIntoString ("\n");
}

TEST (AppConfig, WithoutAnOpenLibraryNothingIsReadOrWritten)
{
    LogCapture log;
    TonvikPaths paths (juce::File (tonvik::test::freshFolder ("closed").string()));
    TonvikLibrary library (paths);
    AppConfig config (library);
    EXPECT_EQ (config.readText ("k"), "");
    // With no open library nothing is queued, so the log line is there at once, without a wait.
    config.writeText ("k", "v");
    EXPECT_TRUE (log.contains ("Setting | k not written | database not open"));
    config.saveSampleFolders ({ juce::File ("/a") });
    EXPECT_EQ (config.sampleFolders().size(), 1) << "the saved list still reads back in this run";
}
