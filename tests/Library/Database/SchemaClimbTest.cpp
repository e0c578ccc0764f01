/*
 * Checks how TonvikDatabase::open treats library files of different ages and states, using real
 * SQLite files in fresh folders. A typical test builds a file at a chosen schema version, alters
 * it through a RawDb that closes at the end of its block, then opens it as Writer and reads the
 * result back through a second RawDb. An accepted older file is checked for integrity, copied by
 * TonvikBackup and then climbed one version at a time to 25. A refused file must come out with the
 * same digest as before, so the digest is taken after the last change and before open. The current
 * version and the step counts stand here as plain numbers, so they have to move when a step is
 * added to the schema.
 */
#include "Library/LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Database/TonvikBackup.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Database/TonvikSchema.h"
#include "Support/EndedProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <unistd.h>
#include <string>
#include <vector>

using tonvik::test::LogCapture;
using tonvik::test::RawDb;

namespace
{
// Gives the path only and creates no database, so a test can have open make a new file there or
// have makeLibraryAt build an older one.
juce::File libraryIn (const std::string& folderName)
{
    return juce::File (tonvik::test::freshFolder (folderName).string()).getChildFile ("tonvik.db");
}

// Lists with "*" rather than the pattern of the copy names, so leftovers and unrelated files are
// counted too and a size check notices them.
juce::Array<juce::File> copiesBeside (const juce::File& database)
{
    return TonvikBackup::directoryFor (database).findChildFiles (juce::File::findFiles, false, "*");
}

// Uses only columns that exist from version 2 on, since tests call it on files that old. The
// values are pasted into the SQL as they are, so path and format must not contain an apostrophe.
// The uid follows from the id (1 gives 'u1'), which keeps it distinct between projects. A failed
// ASSERT_EQ leaves this helper but not the calling test.
void addProject (RawDb& raw, int id, const std::string& path, const std::string& format = "dawproject")
{
    ASSERT_EQ (raw.exec ("INSERT INTO projects (id, uid, path, available, source_format, source_checksum, source_modified, "
                         "source_size, tempo_automated, time_sig_automated, imported_at, import_findings) VALUES ("
                         + std::to_string (id) + ", 'u" + std::to_string (id) + "', '" + path + "', 1, '" + format
                         + "', 'abc', 0, 0, 0, 0, 0, '[]')"),
               "");
}
} // namespace

// The plain path of a climb: one step from 24 to 25, one copy, and the project row still in that
// copy.
TEST (SchemaClimb, AnOlderFileIsCopiedFirstAndThenClimbed)
{
    const auto file = libraryIn ("v24");
    tonvik::test::makeLibraryAt (file, 24);
    {
        RawDb raw (file);
        addProject (raw, 1, "/p/one.dawproject");
    }

    // Has to exist before open, because the lines it is asked for are logged during the opening.
    LogCapture log;
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    EXPECT_EQ (db.schemaVersion(), 25);
    EXPECT_EQ (db.stepsClimbed, 1);

    const auto copies = copiesBeside (file);
    ASSERT_EQ (copies.size(), 1);
    const auto copy = copies.getFirst();
    // The number in the name is the version the step leads to, 25, while the copy itself is still
    // at 24. The date and time come from the clock, so only their shape is checked.
    EXPECT_TRUE (std::regex_match (copy.getFileName().toStdString(),
                                   std::regex (R"(tonvik-vor-fassung-25-\d{4}-\d\d-\d\d-\d{6}\.db)")))
        << copy.getFileName();

    const auto lines = log.lines();
    // indexOf gives -1 for a missing line. That is why written is checked against 0 first:
    // otherwise a missing backup line would let the order check pass.
    const auto written = lines.indexOf ("Database | backup written | " + copy.getFullPathName() + " (0 MB)");
    const auto climbed = lines.indexOf ("Database | schema 24 -> 25");
    EXPECT_GE (written, 0) << lines.joinIntoString ("\n");
    EXPECT_GT (climbed, written) << "the copy is written before the climb";

    RawDb old (copy, true);
    EXPECT_EQ (old.number ("PRAGMA user_version"), 24) << "the copy holds the file as it was";
    EXPECT_EQ (old.number ("SELECT count(*) FROM projects"), 1);
}

// Six old copies plus the one made by this climb are seven, and five may stay: the new one and
// those numbered 1 to 4. Numbers 5 and 6 are the oldest and go.
TEST (SchemaClimb, OnlyTheNewestFiveCopiesStay)
{
    const auto file = libraryIn ("v19");
    tonvik::test::makeLibraryAt (file, 19);

    const auto folder = TonvikBackup::directoryFor (file);
    ASSERT_TRUE (folder.createDirectory());
    const auto now = juce::Time::getCurrentTime();
    for (int i = 1; i <= 6; ++i)
    {
        const auto older = folder.getChildFile ("tonvik-vor-fassung-" + juce::String (i) + "-2020-01-01-000000.db");
        ASSERT_TRUE (older.replaceWithText ("alt"));
        // Age is set through the modification time, one day per number. The dates in the names are
        // all the same, so they cannot decide which copies are the newest.
        older.setLastModificationTime (now - juce::RelativeTime::days (i));
    }
    const auto unrelated = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (unrelated.replaceWithText ("keep"));

    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    // From 19 to 25 are six steps, yet one opening makes a single copy, named after the first step
    // (20).
    EXPECT_EQ (db.stepsClimbed, 6);

    juce::StringArray names;
    for (const auto& f : copiesBeside (file))
        names.add (f.getFileName());
    // The argument is ignoreCase, so this sorts by character code. '-' comes before '0', which
    // puts "fassung-20-" between "fassung-2-" and "fassung-3-" and leaves number 4 at the end.
    names.sort (false);
    // Five copies and notes.txt. With 1 to 4, the note and the new copy accounted for below, there
    // is no place left for number 6.
    ASSERT_EQ (names.size(), 6) << names.joinIntoString (", ");
    EXPECT_EQ (names[0], "notes.txt");
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE (names.contains ("tonvik-vor-fassung-" + juce::String (i) + "-2020-01-01-000000.db")) << i;
    EXPECT_EQ (names.indexOf ("tonvik-vor-fassung-5-2020-01-01-000000.db"), -1);
    EXPECT_TRUE (names.strings.end()[-1].startsWith ("tonvik-vor-fassung-4-")) << "sorted by name";
    int newCopies = 0;
    for (const auto& name : names)
        newCopies += name.startsWith ("tonvik-vor-fassung-20-") ? 1 : 0;
    EXPECT_EQ (newCopies, 1);
}

// Calls keepNewest directly: the return value is the number of files deleted, and a folder that
// does not exist gives 0 instead of an error.
TEST (SchemaClimb, KeepNewestCountsWhatItDeletes)
{
    const auto folder = juce::File (tonvik::test::freshFolder ("keep").string());
    EXPECT_EQ (TonvikBackup::keepNewest (folder.getChildFile ("absent"), 5), 0);

    const auto now = juce::Time::getCurrentTime();
    for (int i = 0; i < 5; ++i)
    {
        const auto copy = folder.getChildFile ("tonvik-vor-fassung-" + juce::String (i) + ".db");
        ASSERT_TRUE (copy.replaceWithText ("x"));
        copy.setLastModificationTime (now - juce::RelativeTime::hours (i));
    }
    EXPECT_EQ (TonvikBackup::keepNewest (folder, 5), 0);
    // The files are 0 to 4 hours old. Keeping three leaves numbers 0, 1 and 2 and deletes 3 and 4,
    // hence 2.
    EXPECT_EQ (TonvikBackup::keepNewest (folder, 3), 2);
    EXPECT_FALSE (folder.getChildFile ("tonvik-vor-fassung-3.db").exists());
    EXPECT_FALSE (folder.getChildFile ("tonvik-vor-fassung-4.db").exists());
    EXPECT_TRUE (folder.getChildFile ("tonvik-vor-fassung-2.db").exists());
}

TEST (SchemaClimb, CopyNamesFollowTheStepAndTheLocalTime)
{
    const auto database = juce::File ("/data/Tonvik/tonvik.db");
    // juce::Time counts months from 0, so the 2 passed here turns up as 03 in the file name.
    const auto at = juce::Time (2024, 2, 9, 7, 5, 3); // 9 March 2024, local time
    // The second argument is the version the file has now; the name carries the next one, so 19
    // gives "fassung-20". The path need not exist, because only a name is worked out.
    EXPECT_EQ (TonvikBackup::fileForStep (database, 19, at.toMilliseconds()).getFullPathName(),
               "/data/Tonvik/backup/tonvik-vor-fassung-20-2024-03-09-070503.db");
    // The room asked for is the size, a tenth of it and a fixed 209715200 bytes: 52428800 +
    // 5242880 + 209715200 = 267386880. The tenth is an integer division, so 19 bytes add 1.
    EXPECT_EQ (TonvikBackup::bytesNeeded (52428800), 267386880);
    EXPECT_EQ (TonvikBackup::bytesNeeded (0), 209715200);
    EXPECT_EQ (TonvikBackup::bytesNeeded (19), 19 + 1 + 209715200);
}

// writeCopy reports through its returned text, and an empty text means success. A target that
// exists is refused rather than replaced, and a database that was never opened gives "Keine
// Verbindung".
TEST (SchemaClimb, ACopyIsNeverWrittenOverAnother)
{
    const auto file = libraryIn ("twice");
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer));
    const auto target = file.getSiblingFile ("backup/copy.db");
    EXPECT_EQ (TonvikBackup::writeCopy (db, target), "");
    EXPECT_EQ (TonvikBackup::writeCopy (db, target), "Die Kopie gibt es schon: " + target.getFullPathName());

    TonvikDatabase closed;
    EXPECT_EQ (TonvikBackup::writeCopy (closed, target.getSiblingFile ("other.db")), "Keine Verbindung");
}

// An unfinished copy carries the id of the process writing it, as in "<copy name>.<id>.part".
// Opening removes those whose process has ended. The file is already at 25, so this happens
// without any climb.
TEST (SchemaClimb, OnlyTheUnfinishedCopiesOfEndedProcessesAreRemovedAndNoneCounts)
{
    const auto file = libraryIn ("partial");
    tonvik::test::makeLibraryAt (file, 25);
    const auto folder = TonvikBackup::directoryFor (file);
    ASSERT_TRUE (folder.createDirectory());

    // The id of a process that is no longer running, which marks the file named with it as
    // abandoned.
    const int ended = tonvik::test::endedProcess();

    // Puts a single digit after "0" to form the day, so it is good for 1 to 9.
    const auto copy = [&] (int i) { return folder.getChildFile ("tonvik-vor-fassung-25-2020-01-0" + juce::String (i) + "-000000.db"); };
    const auto killed = copy (6).getSiblingFile (copy (6).getFileName() + "." + juce::String (ended) + ".part");
    const auto killedJournal = killed.getSiblingFile (killed.getFileName() + "-journal");
    // partialFileFor builds the name for this test process, which is alive, so the file must
    // survive the opening.
    const auto running = TonvikBackup::partialFileFor (copy (7));
    // notes.part shares the ending but not the name pattern of a copy; the ending alone must not
    // be enough to have a file deleted.
    for (const auto& f : { killed, killedJournal, running, folder.getChildFile ("notes.part") })
        ASSERT_TRUE (f.replaceWithText ("cut off"));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE (copy (i).replaceWithText ("whole"));

    // Nine files lie in the folder, five of them whole. If the unfinished ones counted, some whole
    // copies would be deleted here.
    EXPECT_EQ (TonvikBackup::keepNewest (folder, 5), 0) << "an unfinished copy is not one of the five";

    LogCapture log;
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    EXPECT_FALSE (killed.exists());
    EXPECT_FALSE (killedJournal.exists());
    EXPECT_TRUE (log.contains ("Database | unfinished backup removed | " + killed.getFullPathName()));
    EXPECT_TRUE (running.exists()) << "a running process may still be writing it";
    EXPECT_TRUE (folder.getChildFile ("notes.part").exists());
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE (copy (i).exists()) << i;
}

// The folder must hold exactly one file afterwards, so neither a .part file nor its journal may
// remain once writeCopy has returned.
TEST (SchemaClimb, ACopyLeavesNothingUnfinishedBehind)
{
    const auto file = libraryIn ("whole");
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer));
    const auto target = TonvikBackup::directoryFor (file).getChildFile ("copy.db");
    EXPECT_EQ (TonvikBackup::writeCopy (db, target), "");
    EXPECT_EQ (TonvikBackup::directoryFor (file).findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    RawDb raw (target, true);
    EXPECT_EQ (raw.number ("PRAGMA user_version"), 25);
}

// A file at version 0 that holds tables was not made by this program, or lost its version:
// it is refused before anything is written into it, the switch to WAL included.
TEST (SchemaClimb, AFileAtVersionZeroWithTablesIsRefusedUntouched)
{
    struct Case
    {
        const char* tables;
        TonvikDatabase::OpenFailure failure;
    };
    // The tables decide the kind of refusal: a file without any table of ours is notALibrary,
    // while one that has projects but no version counts as a damaged library.
    const Case cases[] = {
        { "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('hello')",
          TonvikDatabase::OpenFailure::notALibrary },
        { "CREATE TABLE projects (id INTEGER PRIMARY KEY)", TonvikDatabase::OpenFailure::damaged },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tables);
        const auto file = libraryIn ("version0");
        {
            RawDb raw (file);
            ASSERT_EQ (raw.exec (c.tables), "");
        }
        const auto before = tonvik::test::fileDigest (file);

        TonvikDatabase db;
        EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));
        EXPECT_EQ (db.openFailure, c.failure);
        EXPECT_EQ (tonvik::test::fileDigest (file), before);
        // Switching to WAL is recorded in the database file itself and outlasts the connection.
        // "delete" is the SQLite default, so reading it here shows that the mode was not changed.
        RawDb raw (file, true);
        EXPECT_EQ (raw.text ("PRAGMA journal_mode"), "delete");
    }
}

// Step 21's change is made by hand while user_version stays at 20. The climb has to get past that
// step without failing on what is there already, and still counts it: 20 to 25 gives five.
TEST (SchemaClimb, StepsWhoseChangeIsThereAlreadyOnlyRaiseTheVersion)
{
    const auto file = libraryIn ("v20");
    tonvik::test::makeLibraryAt (file, 20);
    {
        RawDb raw (file);
        ASSERT_EQ (raw.exec (TonvikSchema::version21Sql()), "");
    }

    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    EXPECT_EQ (db.stepsClimbed, 5);
    EXPECT_TRUE (db.hasColumn ("tracks", "pan"));
}

// The room is checked before anything is written: no backup folder appears and the file keeps its
// digest.
TEST (SchemaClimb, TooLittleRoomForTheCopyRefusesTheOpening)
{
    const auto file = libraryIn ("room");
    tonvik::test::makeLibraryAt (file, 24);
    const auto before = tonvik::test::fileDigest (file);

    TonvikDatabase db;
    // Replaces the question to the disk, so the test does not depend on the machine. 104857600
    // bytes are the "100.0 MB" of the message and less than the fixed part of bytesNeeded, so they
    // are too few for a file of any size.
    db.freeBytesOn = [] (const juce::File&) { return juce::int64 (104857600); };
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));

    // Pages not yet moved into the main file lie in the -wal file, so its size counts as well.
    // JUCE gives 0 when there is no such file.
    const auto size = file.getSize() + file.getSiblingFile ("tonvik.db-wal").getSize();
    EXPECT_EQ (db.backupBytesNeeded, TonvikBackup::bytesNeeded (size));
    EXPECT_EQ (db.lastError, "Zu wenig Platz fuer die Kopie vor dem Treppenschritt: frei 100.0 MB, noetig "
                                 + juce::File::descriptionOfSizeInBytes (TonvikBackup::bytesNeeded (size)));
    EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::noRoomForCopy);
    EXPECT_FALSE (db.isOpen());
    EXPECT_EQ (tonvik::test::fileDigest (file), before);
    EXPECT_FALSE (TonvikBackup::directoryFor (file).exists());

    // Exactly the room needed is enough.
    db.freeBytesOn = [&] (const juce::File&) { return TonvikBackup::bytesNeeded (size); };
    EXPECT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    // The same object is opened again, so a successful open has to clear what the refused one left
    // in backupBytesNeeded and openFailure.
    EXPECT_EQ (db.backupBytesNeeded, 0);
    EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::none);
}

// With 0 bytes reported free the opening still succeeds: there is no older content to copy, so the
// room check must not apply.
TEST (SchemaClimb, ANewFileNeedsNoRoomForACopy)
{
    TonvikDatabase db;
    db.freeBytesOn = [] (const juce::File&) { return juce::int64 (0); };
    EXPECT_TRUE (db.open (libraryIn ("noroom"), TonvikDatabase::Role::Writer)) << db.lastError;
}

// Only the version number is raised, the tables are those of 25. The refusal therefore rests on
// user_version alone and comes before any copy.
TEST (SchemaClimb, AFileOfANewerProgramIsRefusedUntouched)
{
    const auto file = libraryIn ("v26");
    tonvik::test::makeLibraryAt (file, 25);
    {
        RawDb raw (file);
        ASSERT_EQ (raw.exec ("PRAGMA user_version = 26"), "");
    }
    const auto before = tonvik::test::fileDigest (file);

    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));
    EXPECT_EQ (db.lastError, "Diese Datei stammt aus einer neueren Fassung (26 statt 25)");
    EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::newerVersion);
    EXPECT_EQ (tonvik::test::fileDigest (file), before);
    EXPECT_FALSE (TonvikBackup::directoryFor (file).exists());
}

// The version number is right but one part of the schema is gone. The error names the first
// missing part, with table and column for a column, and the check holds for readers as well as
// writers.
TEST (SchemaClimb, AnIncompleteCurrentFileIsRefusedByEveryRole)
{
    struct Case
    {
        const char* change;
        const char* missing;
    };
    const Case cases[] = {
        { "DROP INDEX idx_contents_project", "Index fehlt: idx_contents_project" },
        { "DROP TABLE import_log", "Tabelle fehlt: import_log" },
        { "DROP TRIGGER clips_bu", "Trigger fehlt: clips_bu" },
        { "ALTER TABLE project_devices DROP COLUMN container", "Spalte fehlt: project_devices.container" },
        { "ALTER TABLE tracks DROP COLUMN pan", "Spalte fehlt: tracks.pan" },
    };
    for (const auto& c : cases)
    {
        const auto file = libraryIn ("incomplete");
        tonvik::test::makeLibraryAt (file, 25);
        {
            RawDb raw (file);
            ASSERT_EQ (raw.exec (c.change), "") << c.change;
        }
        for (auto role : { TonvikDatabase::Role::Writer, TonvikDatabase::Role::Reader, TonvikDatabase::Role::ReadWrite })
        {
            TonvikDatabase db;
            EXPECT_FALSE (db.open (file, role));
            EXPECT_EQ (db.lastError, juce::String ("Das Schema in der Datei ist nicht vollstaendig: ") + c.missing);
            EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::damaged);
        }
    }
}

// Step 13 creates project_devices, so a table of that name planted in a version 12 file makes it
// fail on its first attempt. The version stays at 12.
TEST (SchemaClimb, AFailedStepLeavesTheLastCompletedVersion)
{
    const auto file = libraryIn ("fail");
    tonvik::test::makeLibraryAt (file, 12);
    {
        RawDb raw (file);
        ASSERT_EQ (raw.exec ("CREATE TABLE project_devices (x)"), "");
    }

    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));
    // The error text is built from the first 60 characters of the failing SQL, then ": " and
    // SQLite's own message.
    EXPECT_EQ (db.lastError, juce::String (TonvikSchema::version13Sql()).substring (0, 60) + ": table project_devices already exists");
    EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::damaged) << "its tables do not fit its version";

    RawDb raw (file, true);
    EXPECT_EQ (raw.number ("PRAGMA user_version"), 12);
    EXPECT_EQ (copiesBeside (file).size(), 1) << "the copy stays after a failed climb";
}

// The step from 4 to 5 carries last_folder over into import_folders, provided a project lies
// somewhere beneath it. "/music/live/set.als" is under "/music" and gives one row;
// "/elsewhere/set.als" gives none.
TEST (SchemaClimb, TheLastFolderBecomesAnImportFolderWhenItHoldsAProject)
{
    struct Case
    {
        std::string projectPath;
        long long importFolders;
    };
    const Case cases[] = { { "/music/live/set.als", 1 }, { "/elsewhere/set.als", 0 } };
    for (const auto& c : cases)
    {
        const auto file = libraryIn ("v4");
        tonvik::test::makeLibraryAt (file, 4);
        {
            RawDb raw (file);
            addProject (raw, 1, c.projectPath);
            ASSERT_EQ (raw.exec ("INSERT INTO app_config VALUES ('last_folder', '/music')"), "");
        }
        TonvikDatabase db;
        ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
        RawDb raw (file, true);
        // Both times must be equal, as the carried-over folder gets one moment for being added and
        // for being read.
        EXPECT_EQ (raw.number ("SELECT count(*) FROM import_folders WHERE path = '/music' AND added_at = last_read_at"),
                   c.importFolders)
            << c.projectPath;
    }
}

// When a step fails and leaves no error text, open fills in a message with both version numbers,
// so lastError is not empty after a failure.
TEST (SchemaClimb, AStepThatFailsWithoutATextIsNamed)
{
    // An import folder that is there already makes the carry-over's insert fail.
    const auto file = libraryIn ("carry");
    tonvik::test::makeLibraryAt (file, 4);
    {
        RawDb raw (file);
        // The project has to lie under '/music', otherwise the carry-over would skip its insert
        // and nothing would fail. With it, the insert meets the primary key that is already taken.
        addProject (raw, 1, "/music/song.als");
        ASSERT_EQ (raw.exec ("INSERT INTO app_config VALUES ('last_folder', '/music');"
                             "CREATE TABLE import_folders (path TEXT PRIMARY KEY, added_at INTEGER NOT NULL,"
                             " last_read_at INTEGER NOT NULL);"
                             "INSERT INTO import_folders VALUES ('/music', 1, 1);"),
                   "");
    }
    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));
    EXPECT_EQ (db.lastError, "Treppenschritt 4 nach 5 fehlgeschlagen");
    RawDb raw (file, true);
    EXPECT_EQ (raw.number ("PRAGMA user_version"), 4);
}

// Rows written before a column existed have no value for it. The climb leaves the value NULL and
// fills the matching reason column, so that a gap can be told from a result.
TEST (SchemaClimb, OldRowsGetTheReasonsOfColumnsAddedAfterThem)
{
    const auto file = libraryIn ("v2");
    tonvik::test::makeLibraryAt (file, 2);
    {
        RawDb raw (file);
        // The format matters: stored calculations of a "maschine" project are deleted during the
        // climb, which the count on project_calcs checks.
        addProject (raw, 1, "/p/one.dawproject", "maschine");
        ASSERT_EQ (raw.exec ("INSERT INTO tracks (id, project_id, daw_id, position) VALUES (1, 1, 't', 0);"
                             "INSERT INTO clips (id, project_id, track_id, placement, arrangement_index, use_key_raw, use_ordinal, content_hash)"
                             " VALUES (1, 1, 1, 'arrangement', 0, 'k', 1, 'h');"
                             "INSERT INTO clip_analysis (clip_id, note_count, pitch_reason, key_reason, fingerprint_reason, used_ticks)"
                             " VALUES (1, 0, 'x', 'x', 'x', 0);"
                             "INSERT INTO project_analysis (project_id, song_key) VALUES (1, 'C major');"
                             "INSERT INTO project_calcs VALUES (1, 'notenzahl', 1, 0);"
                             "INSERT INTO search_documents (project_id, kind, ref_id, name) VALUES (1, 'project', 1, 'Überall');"),
                   "");
    }
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;

    RawDb raw (file, true);
    EXPECT_EQ (raw.text ("SELECT used_notes FROM clip_analysis"), std::nullopt);
    EXPECT_EQ (raw.text ("SELECT used_notes_reason FROM clip_analysis"), "vor klingende-noten@1 eingelesen");
    EXPECT_EQ (raw.text ("SELECT used_expressions_reason FROM clip_analysis"), "vor klingende-ausdruecke@1 eingelesen");
    // In SQL, joining with NULL gives NULL, so this one comparison fails if either reason is
    // missing. Both tables hold one row, so the join without a condition gives one row as well.
    EXPECT_EQ (raw.text ("SELECT key_fits_reason || '/' || bar_offset_reason FROM clip_analysis, project_analysis"),
               "nicht gerechnet/nicht gerechnet");
    EXPECT_EQ (raw.number ("SELECT count(*) FROM project_calcs"), 0) << "maschine projects are computed anew";
    // 'ber' sits inside "Überall", not at its start. A search for whole words or word beginnings
    // would not find it, so a hit shows that parts of words are indexed.
    EXPECT_EQ (raw.number ("SELECT count(*) FROM search_fts_inner WHERE search_fts_inner MATCH 'ber'"), 1)
        << "the word-part index is filled from the documents there were";
}

// SQLite cannot change a table's constraints in place, so allowing further devices means building
// the table anew and moving the rows. Id 7 and the other values show that rows are carried over as
// they were, not numbered again.
TEST (SchemaClimb, InstrumentSamplesKeepTheirRowsThroughEveryRebuild)
{
    const auto file = libraryIn ("v11");
    tonvik::test::makeLibraryAt (file, 11);
    {
        RawDb raw (file);
        addProject (raw, 1, "/p/one.dawproject");
        ASSERT_EQ (raw.exec ("INSERT INTO samples (id, project_id, path, file_name, sample_key) VALUES (1, 1, '/k.wav', 'k.wav', 'ext:/k.wav');"
                             "INSERT INTO instrument_samples VALUES (7, 1, 1, NULL, 0, 'bitwig_drum_machine', 'pad 1', 36, 38);"),
                   "");
        // At version 11 this device is refused. It shows that the old restriction is in force
        // before the climb, so the accepted insert of another device afterwards means something.
        EXPECT_NE (raw.exec ("INSERT INTO instrument_samples (project_id, sample_id, position, device) VALUES (1, 1, 1, 'renoise_sampler')"), "");
    }
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;

    RawDb raw (file);
    EXPECT_EQ (raw.text ("SELECT id || ',' || device || ',' || part || ',' || key_low || ',' || key_high FROM instrument_samples"),
               "7,bitwig_drum_machine,pad 1,36,38");
    EXPECT_EQ (raw.exec ("INSERT INTO instrument_samples (project_id, sample_id, position, device) VALUES (1, 1, 1, 'luna_sampler')"), "");
    // Dropping a table drops its triggers too. This message shows that the rule against updates
    // was put back after the rebuild.
    EXPECT_EQ (raw.exec ("UPDATE instrument_samples SET part = ''"), "instrument_samples is insert-and-delete only");
    // Looks for helper tables with a number after the name, which a rebuild must not leave behind.
    EXPECT_EQ (raw.number ("SELECT count(*) FROM sqlite_schema WHERE name GLOB 'instrument_samples_[0-9]*'"), 0);
}

// An apostrophe ends a string literal in SQL, so a path placed in a statement without doubling it
// would break the copy. The folder name has two of them.
TEST (SchemaClimb, ADatabasePathWithAQuoteIsCopied)
{
    const auto file = juce::File (tonvik::test::freshFolder ("quote").string()).getChildFile ("O'Brien's Musik").getChildFile ("tonvik.db");
    tonvik::test::makeLibraryAt (file, 24);

    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    const auto copies = copiesBeside (file);
    ASSERT_EQ (copies.size(), 1);
    RawDb copy (copies.getFirst(), true);
    EXPECT_EQ (copy.number ("PRAGMA user_version"), 24);
}

// A step is named by the version it starts from. 25 is the current version and has nothing above
// it, and -1 lies below the first.
TEST (SchemaClimb, StepUpKnowsOnlyItsSteps)
{
    TonvikDatabase db;
    ASSERT_TRUE (db.open (libraryIn ("steps"), TonvikDatabase::Role::Writer));
    EXPECT_FALSE (db.stepUp (25));
    EXPECT_EQ (db.lastError, "Kein Treppenschritt von Fassung 25");
    EXPECT_FALSE (db.stepUp (-1));
    EXPECT_EQ (db.lastError, "Kein Treppenschritt von Fassung -1");
}

// The integrity check runs before the copy. A damaged file thus yields no copy, which would
// otherwise take one of the five places kept for older ones.
TEST (SchemaClimb, ADamagedOlderFileIsRefusedBeforeItIsCopied)
{
    const auto file = libraryIn ("damaged");
    tonvik::test::makeLibraryAt (file, 24);
    tonvik::test::damageAnIndex (file);
    const auto before = tonvik::test::fileDigest (file);

    LogCapture log;
    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));
    EXPECT_TRUE (db.lastError.startsWith ("integrity_check: ")) << db.lastError;
    EXPECT_TRUE (db.lastError.contains ("idx_import_log_path")) << db.lastError;
    EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::damaged);
    EXPECT_TRUE (log.contains ("Database | integrity_check before step | ms "));
    EXPECT_EQ (tonvik::test::fileDigest (file), before);
    EXPECT_FALSE (TonvikBackup::directoryFor (file).exists());
}

namespace
{
/** Every row of a query, each as its columns quoted by SQLite and joined. */
std::vector<std::string> quotedRows (RawDb& raw, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    // On an SQL error the test is marked as failed and no rows are returned. Two failed queries
    // would compare as equal, so the recorded failure is what keeps the test from passing.
    if (sqlite3_prepare_v2 (raw.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg (raw.db);
        return rows;
    }
    while (sqlite3_step (statement) == SQLITE_ROW)
    {
        std::string row;
        for (int column = 0; column < sqlite3_column_count (statement); ++column)
        {
            const auto* text = sqlite3_column_text (statement, column);
            // SQLite returns a null pointer for NULL, and a std::string must not be built from
            // one. Columns are joined with "|", so the values 1 and NULL give "1|NULL".
            row += (column > 0 ? "|" : "") + std::string (text != nullptr ? reinterpret_cast<const char*> (text) : "NULL");
        }
        rows.push_back (row);
    }
    sqlite3_finalize (statement);
    return rows;
}

/** What a file's schema becomes as one text: its objects in the order they were made, without
    the tables a virtual table makes itself, and the statistics table made as ANALYZE makes it. */
std::string currentSqlOf (RawDb& raw)
{
    std::string text ("\n");
    // The first column is 1 for the statistics table and 0 otherwise, so a row reads "0|CREATE
    // ..." and substr (2) cuts the mark off. Names starting with sqlite_ are reserved and cannot
    // be created directly, hence ANALYZE in that place. Automatic indexes have no sql and are left
    // out, as they come with their table.
    for (const auto& row : quotedRows (raw, "SELECT name = 'sqlite_stat1', sql FROM sqlite_schema WHERE sql NOT NULL AND name NOT IN "
                                            "(SELECT name FROM pragma_table_list WHERE type = 'shadow') ORDER BY rowid"))
        text += (row.starts_with ("1|") ? std::string ("ANALYZE sqlite_schema") : row.substr (2)) + ";\n";
    return text;
}
} // namespace

// A new file is made in one go from currentSql(), an old one by the steps. Both ways must end in
// the same schema, in the same order of objects, and in the same rows.
TEST (SchemaClimb, ANewFileGetsWhatEveryStepFromTheFirstLeaves)
{
    const auto climbed = libraryIn ("every-step");
    tonvik::test::makeLibraryAt (climbed, TonvikDatabase::currentVersion);
    const auto made = libraryIn ("made-at-once");
    {
        TonvikDatabase db;
        ASSERT_TRUE (db.open (made, TonvikDatabase::Role::Writer)) << db.lastError;
    }

    RawDb steps (climbed, true), once (made, true);
    const std::string schema = "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid";
    if (quotedRows (steps, schema) != quotedRows (once, schema))
    {
        // Kept after the test's own folder is gone, for the new text of currentSql().
        const auto source = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tonvik-current-schema.sql");
        source.replaceWithText (juce::String::fromUTF8 (currentSqlOf (steps).c_str()));
        // FAIL leaves the test, so the rows are compared only when the schemas agree.
        FAIL() << "TonvikSchema::currentSql() no longer makes what the steps make; the text they make now is in "
               << source.getFullPathName();
    }
    EXPECT_EQ (once.number ("PRAGMA user_version"), steps.number ("PRAGMA user_version"));

    // The tables of the full-text index hold rows from their start.
    for (const auto& table : quotedRows (steps, "SELECT name, wr FROM pragma_table_list WHERE schema = 'main' AND type IN ('table', 'shadow') "
                                                "AND name <> 'sqlite_schema'"))
    {
        // Each entry ends in "|0" or "|1", and cutting two characters leaves the name: "tracks|0"
        // gives "tracks". The digit is 1 for a table WITHOUT ROWID, which has no rowid to sort by.
        const auto name = table.substr (0, table.size() - 2);
        const auto rows = "SELECT * FROM \"" + name + "\"" + (table.ends_with ("|0") ? " ORDER BY rowid" : "");
        EXPECT_EQ (quotedRows (once, rows), quotedRows (steps, rows)) << name;
    }
}
