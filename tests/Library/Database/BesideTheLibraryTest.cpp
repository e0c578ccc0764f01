// What stands beside a library under the names SQLite takes for the library's own is looked at
// before any connection opens it: another database's journal is never played into it, and a
// folder in the way is named as one.

#include "Library/LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Database/BesideTheLibrary.h"
#include "Library/Database/TonvikBackup.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/LibraryOpenText.h"

#include <gtest/gtest.h>

namespace
{
using Failure = TonvikDatabase::OpenFailure;
using Role = TonvikDatabase::Role;

// Gives only a path in a fresh folder and makes no file, so each test decides whether a library
// stands there.
juce::File libraryIn (const std::string& folderName)
{
    return juce::File (tonvik::test::freshFolder (folderName).string()).getChildFile ("tonvik.db");
}

// The ending is added to the whole file name: tonvik.db gives tonvik.db-journal, not
// tonvik-journal.
juce::File journalOf (const juce::File& library)
{
    return besideTheLibrary::file (library, "-journal");
}
} // namespace

TEST (BesideTheLibrary, AnotherDatabasesJournalIsNeverPlayedIntoTheLibrary)
{
    const auto library = libraryIn ("journal-beside");
    tonvik::test::makeLibraryAt (library, 25);
    tonvik::test::putForeignJournalBeside (library);
    // Makes sure that the set-up gives what the test is about; otherwise the refusals below could
    // have another cause.
    ASSERT_TRUE (besideTheLibrary::foreignJournal (library));
    // Both digests are taken before the first open. They are compared after each role, so a
    // refused open that wrote to the library, or changed or deleted the journal, shows in its own
    // round.
    const auto before = tonvik::test::fileDigest (library);
    const auto journalBefore = tonvik::test::fileDigest (journalOf (library));

    for (auto role : { Role::Writer, Role::Reader, Role::ReadWrite })
    {
        SCOPED_TRACE (static_cast<int> (role));
        TonvikDatabase db;
        EXPECT_FALSE (db.open (library, role));
        EXPECT_EQ (db.openFailure, Failure::damaged);
        EXPECT_EQ (db.lastError, "Fremdes Journal neben einer Bibliothek mit Write-Ahead-Log: " + journalOf (library).getFullPathName());
        EXPECT_FALSE (db.isOpen());
        EXPECT_EQ (tonvik::test::fileDigest (library), before);
        EXPECT_EQ (tonvik::test::fileDigest (journalOf (library)), journalBefore);
    }
    EXPECT_FALSE (TonvikBackup::directoryFor (library).exists());
    EXPECT_EQ (libraryOpenText (Failure::damaged, library),
               "The file tonvik.db-journal beside the library " + library.getFullPathName()
                   + " belongs to another database: move it elsewhere, then try again.");

    // Moved away, it leaves the library as it was.
    ASSERT_TRUE (journalOf (library).moveFileTo (library.getSiblingFile ("elsewhere.db-journal")));
    // That the open now succeeds shows that the journal was the only obstacle and that none of the
    // three refusals left a mark on the library.
    TonvikDatabase db;
    ASSERT_TRUE (db.open (library, Role::Writer)) << db.lastError;
    EXPECT_TRUE (db.integrityCheckOk()) << db.lastError;
}

// SQLite plays back only a journal whose first byte is set, and only into a file that has pages;
// what it leaves alone is no reason to refuse the library.
TEST (BesideTheLibrary, AJournalSQLiteWouldNotPlayBackIsLeftToIt)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock journal;
        bool libraryExists;
    };
    // The first journal has no first byte and the second a zero one, as true asks MemoryBlock to
    // clear its 4096 bytes. The third begins with a set byte, d9, but there is no library to play
    // it into. Its length of 9 counts four bytes and the five of " junk", without the closing
    // null.
    const Case cases[] = {
        { "an empty journal", {}, true },
        { "a journal of zeros", juce::MemoryBlock (4096, true), true },
        { "a journal beside no library yet", juce::MemoryBlock ("\xd9\xd5\x05\xf9 junk", 9), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All cases use the same folder name, so the folder has to come back empty each time: the
        // third case would otherwise find the library of the second.
        const auto library = libraryIn ("harmless-journal");
        if (c.libraryExists)
            tonvik::test::makeLibraryAt (library, 25);
        // The journal is put there only after the library is made, so that making it never meets
        // the journal.
        ASSERT_TRUE (journalOf (library).replaceWithData (c.journal.getData(), c.journal.getSize()));
        EXPECT_FALSE (besideTheLibrary::foreignJournal (library));
        TonvikDatabase db;
        EXPECT_TRUE (db.open (library, Role::Writer)) << db.lastError;
        // The open runs to its end in all three cases: even where no library stood, there is now
        // one at the current schema version.
        EXPECT_EQ (db.schemaVersion(), TonvikDatabase::currentVersion);
    }
}

// A library kept in rollback mode (switched by hand) has journals of its own; they are SQLite's.
TEST (BesideTheLibrary, OnlyAFileInWriteAheadModeCallsAJournalForeign)
{
    // The journal begins with the same set byte as the third case above, and this time a file
    // stands beside it. What makes the answer false is that the file is not in write-ahead mode.
    const auto library = libraryIn ("rollback-mode");
    tonvik::test::makeForeignFile (library, 7);
    ASSERT_TRUE (journalOf (library).replaceWithData ("\xd9\xd5\x05\xf9", 4));
    EXPECT_FALSE (besideTheLibrary::foreignJournal (library));
}

TEST (BesideTheLibrary, AFolderWhereTheLogIndexOrJournalGoesIsNamed)
{
    // SQLite keeps the write-ahead log under -wal, its shared index under -shm and the rollback
    // journal under -journal. A folder with one of these names can't be opened as that file.
    for (const char* ending : { "-wal", "-shm", "-journal" })
    {
        for (const bool exists : { true, false })
        {
            SCOPED_TRACE (juce::String (ending) + (exists ? " beside a library" : " beside no library yet"));
            const auto library = libraryIn ("folder-beside");
            if (exists)
                tonvik::test::makeLibraryAt (library, 25);
            const auto folder = besideTheLibrary::file (library, ending);
            ASSERT_TRUE (folder.createDirectory());
            // Without a library there is nothing to digest; the check after the opens is then that
            // none has appeared.
            const auto before = exists ? tonvik::test::fileDigest (library) : juce::String();

            for (auto role : { Role::Writer, Role::Reader })
            {
                TonvikDatabase db;
                EXPECT_FALSE (db.open (library, role));
                EXPECT_EQ (db.openFailure, Failure::folderInTheWay);
                EXPECT_EQ (db.lastError, "Ordner statt Datei neben der Bibliothek: " + folder.getFullPathName());
            }
            // A writer makes a missing library, as the case without one in the test above shows,
            // so the folder has to be noticed before that step.
            EXPECT_EQ (library.existsAsFile(), exists) << "no library is made beside it";
            if (exists)
            {
                EXPECT_EQ (tonvik::test::fileDigest (library), before);
            }
            EXPECT_EQ (libraryOpenText (Failure::folderInTheWay, library),
                       "The library " + library.getFullPathName() + " has a folder named " + folder.getFileName()
                           + " beside it, where Tonvik keeps a file of the library's own: move the folder elsewhere, then try again.");
        }
    }
}
