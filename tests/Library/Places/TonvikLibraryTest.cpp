/*
 * Opens TonvikLibrary on real folders and checks the folder, connections and write queue it sets
 * up, the user data it still writes while closing, and the texts it gives when the folder cannot
 * be used. The failures are real ones: a plain file in the path, a folder without write
 * permission, and a small mounted disk that is first out of inodes and then read-only. The last
 * test covers LibraryStart, whose destructor has to wait for a running job and drop its report.
 */
#include "Library/LibraryTestSupport.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Places/LibraryStart.h"
#include "Library/Places/TonvikLibrary.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Names a folder inside a fresh one without making it, so the library has to create it unless a
// test does so first.
juce::File freshDataFolder (const std::string& hint)
{
    return juce::File (tonvik::test::freshFolder (hint).string()).getChildFile ("Tonvik");
}

/** Runs TonvikLibrary::open on the folder in a child process that is not root, because
    root may write into any folder; the child's answer comes back through a pipe. */
std::string openAsUnprivilegedUser (const juce::File& dataFolder)
{
    int fds[2];
    if (pipe (fds) != 0)
        return "(no pipe)";

    const pid_t pid = fork();
    if (pid == 0)
    {
        close (fds[0]);
        std::string answer;
        // The group has to go first: once setuid has given up root, the process may no longer
        // change its group. When the tests do not run as root, the child simply keeps its user.
        if (geteuid() == 0 && (setgid (65534) != 0 || setuid (65534) != 0))
            answer = "(cannot leave root)";
        else
        {
            TonvikPaths paths (dataFolder);
            TonvikLibrary library (paths);
            answer = library.open().toStdString();
        }
        [[maybe_unused]] auto written = write (fds[1], answer.data(), answer.size());
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited from the test program, which belong to the parent.
        _exit (0);
    }

    // The parent has to give up its own write end, or read would never report the end of the data
    // and the loop below would hang after the child is gone.
    close (fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read (fds[0], buffer, sizeof (buffer))) > 0;)
        answer.append (buffer, (size_t) n);
    close (fds[0]);
    // Collects the ended child so that it does not stay a zombie. Its exit status is not looked
    // at, because failures travel as text through the pipe.
    waitpid (pid, nullptr, 0);
    return answer;
}
} // namespace

TEST (TonvikLibrary, OpensItsFolderConnectionsAndQueueInOneStep)
{
    TonvikPaths paths (freshDataFolder ("lib"));
    TonvikLibrary library (paths);
    EXPECT_FALSE (library.isOpen());
    EXPECT_EQ (library.writeQueue(), nullptr);

    EXPECT_EQ (library.open(), "");
    EXPECT_TRUE (library.isOpen());
    EXPECT_EQ (library.databaseFile(), paths.dataFolder.getChildFile ("tonvik.db"));
    EXPECT_TRUE (library.databaseFile().existsAsFile());
    ASSERT_NE (library.writeQueue(), nullptr);
    EXPECT_EQ (library.writeQueue()->getThreadName(), "Tonvik Schreiber");
    EXPECT_EQ (library.reader().schemaVersion(), 25);
    EXPECT_FALSE (library.reader().execute ("INSERT INTO app_config VALUES ('a', 'b')")) << "the reader only reads";

    // Kept to compare addresses: a second open() must leave the running queue in place, since
    // callers may hold this pointer.
    auto* queue = library.writeQueue();
    EXPECT_EQ (library.open(), "");
    EXPECT_EQ (library.writeQueue(), queue) << "a second opening opens nothing new";
}

TEST (TonvikLibrary, ClosingWritesTheWaitingUserData)
{
    TonvikPaths paths (freshDataFolder ("close"));
    // Declared outside the block because the file is read after the library has been destroyed.
    juce::File file;
    {
        TonvikLibrary library (paths);
        ASSERT_EQ (library.open(), "");
        file = library.databaseFile();
        for (int i = 0; i < 20; ++i)
            library.writeQueue()->post ([i] (TonvikDatabase& db)
                                        { return db.execute ("INSERT INTO app_config VALUES ('k" + juce::String (i) + "', 'v')")
                                                     ? juce::String() : db.lastError; },
                                        {}, WriteQueue::Safety::UserData);
    }
    // A separate connection counts the rows. All 20 jobs must have run by now, although nothing
    // waited for them before the library left its scope.
    tonvik::test::RawDb raw (file, true);
    EXPECT_EQ (raw.number ("SELECT count(*) FROM app_config"), 20);
}

TEST (TonvikLibrary, AnUnusableDataFolderIsNamedWithItsReason)
{
    // A plain file where the folder should be: the folder cannot be made.
    const auto blocked = freshDataFolder ("blocked");
    ASSERT_TRUE (blocked.getParentDirectory().createDirectory());
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    {
        TonvikPaths paths (blocked.getChildFile ("inner"));
        TonvikLibrary library (paths);
        const auto error = library.open();
        // The text is built from a fixed beginning, the full path of the data folder, a bar and
        // the reason from the system.
        EXPECT_EQ (error, "Datenordner nicht nutzbar: " + paths.dataFolder.getFullPathName() + " | Not a directory");
        EXPECT_FALSE (library.isOpen());
    }

    // A folder without write access.
    const auto readOnly = freshDataFolder ("readonly");
    ASSERT_TRUE (readOnly.createDirectory());
    // The other user needs to pass through the folders above, so these are opened to 0755.
    // Otherwise the child could fail on the way and never reach the folder under test.
    chmod (juce::File (tonvik::test::homeFolder().string()).getFullPathName().toRawUTF8(), 0755);
    chmod (readOnly.getParentDirectory().getParentDirectory().getFullPathName().toRawUTF8(), 0755);
    chmod (readOnly.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
    // 0555 lets the folder be entered and listed but not written to, so it exists and still cannot
    // take a database.
    chmod (readOnly.getFullPathName().toRawUTF8(), 0555);
    EXPECT_EQ (openAsUnprivilegedUser (readOnly), "Datenordner nicht nutzbar: " + readOnly.getFullPathName() + " | No write access");
    EXPECT_FALSE (readOnly.getChildFile ("tonvik.db").exists());
    chmod (readOnly.getFullPathName().toRawUTF8(), 0755);
}

// A data folder on a disk that takes no writes, or has no room for it, is named for its disk,
// with what to do, and nothing is made there.
TEST (TonvikLibrary, ADataFolderOnAFullOrReadOnlyDiskSaysWhatTheDiskIs)
{
    const auto disk = juce::File (tonvik::test::freshFolder ("small-disk").string());
    // No inode left for the data folder: the disk is full for it.
    if (::mount ("tonvik-small-disk", disk.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=1m,nr_inodes=1") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (the test needs to run as root)";
    // Unmounts when the test ends, also when an ASSERT returns early. MNT_DETACH takes the mount
    // out of the tree even while something still uses it.
    struct Unmount
    {
        const juce::File& folder;
        ~Unmount() { ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH); }
    } const mounted { disk };

    TonvikPaths paths (disk.getChildFile ("Tonvik"));
    const auto folder = paths.dataFolder.getFullPathName();
    {
        TonvikLibrary library (paths);
        EXPECT_NE (library.open(), "");
        EXPECT_TRUE (library.dataFolderDiskRefuses());
        EXPECT_EQ (library.problemText(), "The disk that holds Tonvik's data folder " + folder + " is full: free up space and try again.");
    }

    // A remount changes the flags of the mounted disk in place. It still has no free inode, yet
    // the text expected now is the read-only one.
    ASSERT_EQ (::mount (nullptr, disk.getFullPathName().toRawUTF8(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    {
        TonvikLibrary library (paths);
        EXPECT_NE (library.open(), "");
        EXPECT_TRUE (library.dataFolderDiskRefuses());
        EXPECT_EQ (library.problemText(), "The disk that holds Tonvik's data folder " + folder + " is read-only: make it writable and try again.");
    }
    EXPECT_FALSE (paths.dataFolder.exists());
}

//==============================================================================
TEST (LibraryStart, DestroyedBeforeItHasReportedItWaitsAndNeverReports)
{
    int calls = 0;
    std::atomic<bool> jobEnded { false };
    {
        // The job sleeps for 300 ms, so the block is left while it is still running and the
        // destructor has something to wait for.
        LibraryStart start ([&] { juce::Thread::sleep (300); jobEnded = true; return juce::String(); },
                            [&] (const juce::String&) { ++calls; }, 0.5);
        start.start();
    }
    EXPECT_TRUE (jobEnded) << "the destructor waited for the opening";
    // A report still waiting in the message queue would be delivered here and counted.
    tonvik::test::pumpMessagesFor (100);
    EXPECT_EQ (calls, 0);
}
