/*
 * Follows a factory reset through its two halves: a request leaves a marker file in the data
 * folder, and the pending reset later deletes the listed items and then the marker. resetItems is
 * shared by the helper that fills a folder and by the checks afterwards, so both speak of the same
 * items. LogCapture is created before the calls whose lines a test compares. Further tests cover
 * the marker that reveals an unclean end, and the detached start of a program, which the relaunch
 * after a reset needs.
 */
#include "App/AppTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "App/DetachedProcess.h"
#include "App/Settings/FactoryReset.h"
#include "App/RunMarker.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// The Tonvik folder itself is not created here, so the code under test has to cope with its
// absence.
juce::File freshDataFolder()
{
    return juce::File (tonvik::test::freshFolder ("data").string()).getChildFile ("Tonvik");
}

// A folder under a plain file can never be made, also not by root.
juce::File impossibleFolder()
{
    const auto blocker = juce::File (tonvik::test::freshFolder ("blocked").string()).getChildFile ("plain-file");
    blocker.replaceWithText ("x");
    return blocker.getChildFile ("Tonvik");
}

// Eleven names, matching the "11 removed" expected in the log, so the two have to change together.
const char* const resetItems[] = { "tonvik.db", "tonvik.db-wal", "tonvik.db-shm", "usage.json", "usage_preview.json",
                                   "wavecache", "backup", "clips", "tracks", "samples", "look_cache" };

void fillDataFolder (const juce::File& data)
{
    for (const char* name : resetItems)
    {
        const auto item = data.getChildFile (name);
        // Names with an extension become files, and the others become folders with a nested file,
        // so that removing them takes a recursive delete. For example, usage.json is a file and
        // clips holds inner/deeper.bin.
        if (item.getFileExtension().isNotEmpty() || item.getFileName().startsWith ("tonvik.db"))
            tonvik::test::put (item, "content");
        else
            tonvik::test::put (item.getChildFile ("inner/deeper.bin"), "content");
    }
    // Neither of these is in resetItems, so both have to survive a reset.
    tonvik::test::put (data.getChildFile ("logs/tonvik.log"), "old log\n");
    tonvik::test::put (data.getChildFile ("vst3_vendors.tsv"), "kept\n");
}

juce::String pendingRequest (const juce::File& data)
{
    juce::String error;
    EXPECT_TRUE (FactoryReset::request (data, error)) << error;
    return error;
}

// chattr +i stops even root from deleting a file; it is undone so the test home can go.
struct ImmutableFile
{
    // ok becomes true only if chattr succeeded, which takes sufficient rights and a file system
    // that knows the flag. A test has to check it and skip otherwise.
    explicit ImmutableFile (const juce::File& f) : file (f)
    {
        tonvik::test::put (file, "locked");
        ok = std::system (("chattr +i '" + file.getFullPathName().toStdString() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ImmutableFile()
    {
        if (ok)
            std::system (("chattr -i '" + file.getFullPathName().toStdString() + "'").c_str());
    }
    juce::File file;
    bool ok = false;
};
} // namespace

TEST (RunMarker, TellsAnUncleanEndAndGoesAtACleanOne)
{
    const auto data = freshDataFolder();
    {
        // The constructor looks for an earlier marker before it writes its own, and the destructor
        // removes it. The inner block ends this first run cleanly.
        RunMarker first (data);
        EXPECT_FALSE (first.lastRunUnclean()) << "first start on a new machine";
        EXPECT_TRUE (data.getChildFile ("running").existsAsFile()) << "missing parent folders are made";
    }
    EXPECT_FALSE (data.getChildFile ("running").exists()) << "a clean end removes it";

    // A marker left on disk imitates a run whose destructor was not reached.
    data.getChildFile ("running").replaceWithText ("");
    RunMarker afterCrash (data);
    EXPECT_TRUE (afterCrash.lastRunUnclean());
    EXPECT_TRUE (afterCrash.file().existsAsFile());
}

TEST (RunMarker, AMarkerThatCannotBeWrittenIsLoggedAndCountsAsUnclean)
{
    tonvik::test::LogCapture log;
    const auto data = impossibleFolder();
    RunMarker marker (data);
    // Without a marker on disk the next start could not tell how this run ended, so the failure is
    // taken as the worse case.
    EXPECT_TRUE (marker.lastRunUnclean());
    EXPECT_TRUE (log.contains ("Start | run marker not written | " + data.getChildFile ("running").getFullPathName()));
}

TEST (FactoryReset, ARequestWritesTheMarkerOrSaysNothingWasDeleted)
{
    const auto data = freshDataFolder();
    EXPECT_EQ (pendingRequest (data), "");
    // The exact content is compared, so an empty marker would fail here.
    EXPECT_EQ (FactoryReset::pendingFile (data).loadFileAsString(), "RESET\r\n");

    juce::String error;
    const auto impossible = impossibleFolder();
    EXPECT_FALSE (FactoryReset::request (impossible, error));
    EXPECT_EQ (error, "Could not start the reset. Nothing was deleted.");
    EXPECT_FALSE (FactoryReset::pendingFile (impossible).exists());
}

TEST (FactoryReset, WithoutARequestNothingHappens)
{
    tonvik::test::LogCapture log;
    const auto data = freshDataFolder();
    fillDataFolder (data);
    // The result is empty here just as after a finished reset. Only the silent log and the
    // untouched items show that nothing was done.
    EXPECT_EQ (FactoryReset::runPendingReset (data), "");
    EXPECT_TRUE (log.lines().isEmpty());
    for (const char* name : resetItems)
        EXPECT_TRUE (data.getChildFile (name).exists()) << name;
}

TEST (FactoryReset, RemovesTheLibraryAndCachesAndKeepsTheRest)
{
    // Runs once with only the request and once with a full folder. Items that were not there count
    // as removed, so the log reports 11 both times.
    for (const bool filled : { false, true })
    {
        tonvik::test::LogCapture log;
        const auto data = freshDataFolder();
        if (filled)
            fillDataFolder (data);
        pendingRequest (data);

        EXPECT_EQ (FactoryReset::runPendingReset (data), "");
        for (const char* name : resetItems)
            EXPECT_FALSE (data.getChildFile (name).exists()) << name;
        EXPECT_FALSE (FactoryReset::pendingFile (data).exists());
        EXPECT_EQ (log.lines(), juce::StringArray ({ "Factory reset | started", "Factory reset | done | 11 removed" }))
            << (filled ? "full data folder" : "only the request");
        if (filled)
        {
            EXPECT_TRUE (data.getChildFile ("logs/tonvik.log").existsAsFile());
            EXPECT_TRUE (data.getChildFile ("vst3_vendors.tsv").existsAsFile());
        }
    }
}

TEST (FactoryReset, ALinkIsRemovedWithoutTouchingWhatItPointsAt)
{
    const auto data = freshDataFolder();
    const auto elsewhere = juce::File (tonvik::test::freshFolder ("user-samples").string());
    elsewhere.getChildFile ("kick.wav").replaceWithText ("RIFF");
    // The data folder has to exist before a link can be created inside it.
    data.createDirectory();
    ASSERT_TRUE (elsewhere.createSymbolicLink (data.getChildFile ("samples"), true));
    pendingRequest (data);

    FactoryReset::runPendingReset (data);
    // Asks about the link itself, since exists() would follow it to its target.
    EXPECT_FALSE (data.getChildFile ("samples").isSymbolicLink());
    EXPECT_TRUE (elsewhere.getChildFile ("kick.wav").existsAsFile());
}

TEST (FactoryReset, AnItemThatCannotBeRemovedIsLoggedAndNotCounted)
{
    tonvik::test::LogCapture log;
    const auto data = freshDataFolder();
    fillDataFolder (data);
    // One locked file keeps its whole backup folder from going. The loss is logged once, for the
    // item and not for the file, and leaves 11 - 1 = 10 removed.
    ImmutableFile locked (data.getChildFile ("backup/locked.db"));
    if (! locked.ok)
        GTEST_SKIP() << "chattr +i is not available here";
    pendingRequest (data);

    EXPECT_EQ (FactoryReset::runPendingReset (data), "");
    EXPECT_EQ (log.count ("Factory reset | could not remove | "), 1);
    EXPECT_TRUE (log.contains ("Factory reset | could not remove | backup"));
    EXPECT_TRUE (log.contains ("Factory reset | done | 10 removed"));
    EXPECT_FALSE (FactoryReset::pendingFile (data).exists()) << "the database went, so the reset is done";
    EXPECT_FALSE (data.getChildFile ("tonvik.db").exists());
}

TEST (FactoryReset, ADatabaseThatCannotBeDeletedStopsTheResetAndKeepsTheRequest)
{
    tonvik::test::LogCapture log;
    const auto data = freshDataFolder();
    fillDataFolder (data);
    data.getChildFile ("tonvik.db").deleteFile();
    // A folder that is not empty takes the database's place, and the reset cannot delete it as a
    // file. The database is tried first, so a failure there leaves every other item untouched.
    tonvik::test::put (data.getChildFile ("tonvik.db/inside.txt"), "a folder in its place");
    pendingRequest (data);

    EXPECT_EQ (FactoryReset::runPendingReset (data), "Could not delete the database. The reset will be tried again next time.");
    EXPECT_TRUE (FactoryReset::pendingFile (data).existsAsFile());
    for (const char* name : resetItems)
        EXPECT_TRUE (data.getChildFile (name).exists()) << name << " must stay until the database can go";
    // The line with "done" must be absent, because the request stays and the next start tries
    // again.
    EXPECT_EQ (log.lines(), juce::StringArray ({ "Factory reset | started" }));
}

TEST (FactoryReset, RelaunchNeedsTheApplicationAndWaitsForThisProcess)
{
    EXPECT_EQ (FactoryReset::relaunch (juce::File ("/nowhere/Tonvik")), "The application was not found at its own location");

    // The command is only built and not started, so any process id will do. The application path
    // is its single argument.
    const auto command = FactoryReset::relaunchCommand (juce::File ("/opt/tonvik/Tonvik"), 4242);
    EXPECT_EQ (command.waitForProcess, 4242);
    EXPECT_EQ (command.arguments, juce::StringArray ({ "/opt/tonvik/Tonvik" }));
}

// The helper must not start the program before the asking process has gone, however long
// that takes, and must start it once it has.
TEST (FactoryResetDeathTest, TheRelaunchStartsTheApplicationOnlyAfterThisProcessEnded)
{
    const auto folder = juce::File (tonvik::test::freshFolder ("relaunch").string());
    const auto started = folder.getChildFile ("started");
    const auto stillRunning = folder.getChildFile ("asker-still-running");
    // The blank in the name shows that the path reaches the helper in one piece.
    const auto application = folder.getChildFile ("Fake Tonvik");
    // The stand-in notes whether the process that asked was still there when it started.
    tonvik::test::put (application, "#!/bin/sh\n[ -e \"" + stillRunning.getFullPathName() + "\" ] && echo early > \""
                                 + started.getFullPathName() + "\" || echo after > \"" + started.getFullPathName() + "\"\n");
    ASSERT_TRUE (application.setExecutePermission (true));

    // EXPECT_EXIT runs this in a child process, which plays the asking program. Its file exists
    // from before the request until just before it ends.
    const auto askAndLinger = [&]
    {
        stillRunning.replaceWithText ("");
        // Exit code 3 keeps a refused relaunch apart from the expected end with 0.
        if (FactoryReset::relaunch (application).isNotEmpty())
            std::_Exit (3);
        juce::Thread::sleep (600);
        stillRunning.deleteFile();
        std::_Exit (0);
    };
    EXPECT_EXIT (askAndLinger(), testing::ExitedWithCode (0), "");

    // The helper outlives the child, so the result may arrive some time after EXPECT_EXIT has
    // returned.
    EXPECT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return started.existsAsFile(); }, 10000))
        << "the application was never started";
    EXPECT_EQ (started.loadFileAsString().trim(), "after");
}

TEST (DetachedProcess, StartsProgramsWithTheirArgumentsUntouchedByAnyShell)
{
    const auto folder = juce::File (tonvik::test::freshFolder ("detached").string());
    const auto out = folder.getChildFile ("args.txt");
    const auto script = folder.getChildFile ("print-args");
    tonvik::test::put (script, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" + out.getFullPathName() + "\"\n");
    ASSERT_TRUE (script.setExecutePermission (true));

    // A shell would split this at the blanks, run both substitutions and create the file in /tmp.
    // The script must receive it as one argument, letter for letter.
    const juce::String tricky = "/tmp/a \"quoted\" $(touch /tmp/tonvik-shell-ran) `id`; name.pdf";
    ASSERT_TRUE (DetachedProcess::start ({ script.getFullPathName(), tricky, "second" }));
    // The redirection creates the file before anything is written, so its size is checked too. The
    // short sleep then leaves time for the second line.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return out.existsAsFile() && out.getSize() > 0; }, 10000));
    juce::Thread::sleep (100);
    EXPECT_EQ (out.loadFileAsString(), "[" + tricky + "]\n[second]\n");
    EXPECT_FALSE (juce::File ("/tmp/tonvik-shell-ran").exists());

    // A program that does not exist and an empty argument list are both reported as failures to
    // the caller.
    EXPECT_FALSE (DetachedProcess::start ({ "/nowhere/no-such-program" }));
    EXPECT_FALSE (DetachedProcess::start ({}));
}
