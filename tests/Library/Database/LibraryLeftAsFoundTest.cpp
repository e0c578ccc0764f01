// What lies beside a library, or stands where it should, is never written into: an opening that
// refuses a file leaves it, and the log beside it, byte for byte as they were.

#include "Library/LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Database/TonvikBackup.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/LibraryOpenText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <vector>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using tonvik::test::RawDb;

namespace
{
using Failure = TonvikDatabase::OpenFailure;
using Role = TonvikDatabase::Role;

juce::File libraryIn (const std::string& folderName)
{
    return juce::File (tonvik::test::freshFolder (folderName).string()).getChildFile ("tonvik.db");
}

juce::File logOf (const juce::File& library)
{
    return library.getSiblingFile (library.getFileName() + "-wal");
}

/** The bytes of the file and of the pages in its log, as one text to compare. */
juce::String digestsOf (const juce::File& library)
{
    return tonvik::test::fileDigest (library) + " "
         + (TonvikDatabase::logHoldsFrames (library) ? tonvik::test::fileDigest (logOf (library)) : "-");
}

/** Writes into a file in `folder` until its disk has no room left. */
void fillUp (const juce::File& folder)
{
    const int out = ::open (folder.getChildFile ("filler").getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE (out, 0);
    const std::vector<char> block (65536, 0);
    while (::write (out, block.data(), block.size()) > 0)
    {
    }
    ::close (out);
}

long long importLogRows (const juce::File& library)
{
    RawDb raw (library, true);
    return raw.number ("SELECT count(*) FROM import_log");
}
} // namespace

TEST (LibraryLeftAsFound, ALogThatIsNotTheLibrarysIsNeverWrittenIntoIt)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> besides;
        /** A reader finds nothing of a library through the log; through one of the library's
            own, only a check of every page would tell, which a reader does not make. */
        bool readerRefuses;
    };
    const Case cases[] = {
        { "another database's log", tonvik::test::putForeignLogBeside, true },
        { "the log of a killed scan beside a copy put back", tonvik::test::restoreCopyBesideItsLaterLog, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto library = libraryIn ("log-beside");
        tonvik::test::makeLibraryAt (library, 25);
        c.besides (library);
        const auto before = digestsOf (library);

        {
            TonvikDatabase db;
            EXPECT_FALSE (db.open (library, Role::Writer));
            EXPECT_EQ (db.openFailure, Failure::damaged) << db.lastError;
            EXPECT_FALSE (db.isOpen());
            EXPECT_EQ (digestsOf (library), before);
        }
        {
            TonvikDatabase db;
            EXPECT_EQ (db.open (library, Role::Reader), ! c.readerRefuses);
            if (c.readerRefuses)
            {
                EXPECT_EQ (db.openFailure, Failure::damaged) << db.lastError;
            }
            db.close();
            EXPECT_EQ (digestsOf (library), before);
        }
        EXPECT_FALSE (TonvikBackup::directoryFor (library).exists()) << "no copy of what the log makes of the file";

        // The sentence names the files beside the library with it.
        const auto sentence = libraryOpenText (Failure::damaged, library);
        EXPECT_EQ (sentence, "The library " + library.getFullPathName() + " is damaged, or the files tonvik.db-wal and tonvik.db-shm "
                             "beside it do not belong to it: move all three elsewhere, then put a backup in its place or start a new library.");

        // Without them the library is whole.
        logOf (library).deleteFile();
        library.getSiblingFile ("tonvik.db-shm").deleteFile();
        TonvikDatabase db;
        EXPECT_TRUE (db.open (library, Role::Writer)) << db.lastError;
        EXPECT_EQ (db.schemaVersion(), TonvikDatabase::currentVersion);
        EXPECT_EQ (libraryOpenText (Failure::damaged, library),
                   "The library " + library.getFullPathName() + " is damaged: replace it with a backup, or move it elsewhere to start a new library.");
    }
}

TEST (LibraryLeftAsFound, TheLibrarysOwnLogLeftByAKilledScanIsKept)
{
    // A child writes and ends without closing, as a killed scan does: what it committed is in
    // the log alone.
    const auto own = libraryIn ("own-log");
    tonvik::test::makeLibraryAt (own, 25);
    const pid_t child = fork();
    if (child == 0)
    {
        RawDb raw (own);
        raw.exec ("PRAGMA wal_autocheckpoint=0; INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('/a', 1, 'ok', 'm')");
        _exit (0);
    }
    ASSERT_EQ (waitpid (child, nullptr, 0), child);
    ASSERT_TRUE (TonvikDatabase::logHoldsFrames (own));

    tonvik::test::LogCapture log;
    TonvikDatabase db;
    ASSERT_TRUE (db.open (own, Role::Writer)) << db.lastError;
    EXPECT_TRUE (log.contains ("Database | integrity_check with the log beside it | ms "));
    db.close();
    EXPECT_EQ (importLogRows (own), 1);
}

// Another program's SQLite file is no library whatever version it states: nothing is switched,
// copied or climbed in it.
TEST (LibraryLeftAsFound, AFileOfAnotherProgramIsLeftUntouchedAtAnyVersion)
{
    for (int version : { 0, 1, 7, 24, 25, 26 })
    {
        SCOPED_TRACE (version);
        const auto file = libraryIn ("foreign");
        tonvik::test::makeForeignFile (file, version);
        const auto before = tonvik::test::fileDigest (file);
        for (auto role : { Role::Writer, Role::Reader })
        {
            TonvikDatabase db;
            EXPECT_FALSE (db.open (file, role));
            EXPECT_EQ (db.openFailure, Failure::notALibrary) << db.lastError;
            EXPECT_EQ (tonvik::test::fileDigest (file), before);
        }
        EXPECT_FALSE (TonvikBackup::directoryFor (file).exists());
        RawDb raw (file, true);
        EXPECT_EQ (raw.text ("PRAGMA journal_mode"), "delete");
    }
}

// A file that lacks some of a library's first tables, whatever its version, is a damaged library.
TEST (LibraryLeftAsFound, ALibraryMissingOneOfItsFirstTablesIsDamagedAndNotCopied)
{
    const auto file = libraryIn ("missing-table");
    tonvik::test::makeLibraryAt (file, 19);
    {
        RawDb raw (file);
        ASSERT_EQ (raw.exec ("DROP TABLE markers"), "");
    }
    const auto before = tonvik::test::fileDigest (file);
    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, Role::Writer));
    EXPECT_EQ (db.openFailure, Failure::damaged);
    EXPECT_EQ (db.lastError, "Das Schema in der Datei ist nicht vollstaendig: Tabelle fehlt: markers");
    EXPECT_EQ (tonvik::test::fileDigest (file), before);
    EXPECT_FALSE (TonvikBackup::directoryFor (file).exists());
}

// An empty file is what a creation that failed leaves: a reader takes it for no library at all,
// a writer makes a new library of it.
TEST (LibraryLeftAsFound, AnEmptyFileIsNoLibraryYet)
{
    const auto file = libraryIn ("empty");
    ASSERT_TRUE (file.create());
    TonvikDatabase reader;
    EXPECT_FALSE (reader.open (file, Role::Reader));
    EXPECT_EQ (reader.openFailure, Failure::notOpenable);
    EXPECT_EQ (file.getSize(), 0);

    TonvikDatabase writer;
    EXPECT_TRUE (writer.open (file, Role::Writer)) << writer.lastError;
    EXPECT_EQ (writer.schemaVersion(), TonvikDatabase::currentVersion);
}

// An intact library on a disk that takes no writes is read where it can be, and named for its
// disk where it cannot: never damaged. Needs a small disk of its own, which root may mount.
TEST (LibraryLeftAsFound, AnIntactLibraryOnAReadOnlyOrFullDiskIsNeverCalledDamaged)
{
    for (const bool readOnly : { true, false })
    {
        SCOPED_TRACE (readOnly ? "read-only" : "full");
        const auto disk = juce::File (tonvik::test::freshFolder ("disk").string());
        if (::mount ("tonvik-disk", disk.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=8m") != 0)
            GTEST_SKIP() << "a small tmpfs cannot be mounted here (the test needs to run as root)";
        struct Unmount
        {
            const juce::File& folder;
            ~Unmount() { ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH); }
        } const mounted { disk };

        const auto library = disk.getChildFile ("Tonvik/tonvik.db");
        tonvik::test::makeLibraryAt (library, 25);
        const auto before = tonvik::test::fileDigest (library);
        if (readOnly)
            ASSERT_EQ (::mount (nullptr, disk.getFullPathName().toRawUTF8(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        else
            fillUp (disk);

        TonvikDatabase reader;
        EXPECT_EQ (reader.open (library, Role::Reader), readOnly) << reader.lastError;
        if (readOnly)
            EXPECT_EQ (reader.schemaVersion(), TonvikDatabase::currentVersion);
        else
            EXPECT_EQ (reader.openFailure, Failure::diskFull) << reader.lastError;
        reader.close();

        TonvikDatabase writer;
        EXPECT_FALSE (writer.open (library, Role::Writer));
        EXPECT_EQ (writer.openFailure, readOnly ? Failure::readOnlyDisk : Failure::diskFull) << writer.lastError;
        EXPECT_EQ (tonvik::test::fileDigest (library), before);

        // A new library that finds no room leaves no empty file to be taken for one later.
        const auto fresh = disk.getChildFile ("New/tonvik.db");
        TonvikDatabase maker;
        EXPECT_FALSE (maker.open (fresh, Role::Writer));
        EXPECT_EQ (maker.openFailure, readOnly ? Failure::readOnlyDisk : Failure::diskFull) << maker.lastError;
        EXPECT_FALSE (fresh.exists());
    }
}
