/*
 * Runs folder scans over freshly written project files and compares the progress a scan returns
 * with the rows in the library database and the lines in the log. Most tests call the fixture's
 * scan() on the folder music and look at the finished progress, often scanning a second time to
 * see what the stored stamp does. Tests about the meeting of scan and writer build a FolderScan
 * themselves, start it and pump messages until its progress reaches the wanted state. For that
 * they first post a job to the write queue that waits on an event, so that the scan's writes queue
 * up behind it until the test signals.
 */
#include "Scan/ScanFixtures.h"

#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Formats/Logic/LogicBlockFile.h"

#include "Library/Writing/ProjectUserData.h"
#include "Library/Database/TonvikVersion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Road/UsageFingerprint.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

using namespace tonvik::test;
using State = FolderScan::FileEntry::State;

namespace
{
// Finds an entry by its exact name, which is the path relative to the scanned folder, as in
// "Songs/b.dawproject", or the full path when an explicit list was scanned. The pointer leads into
// progress.entries, so progress must outlive it and must not be a temporary whose result is kept.
// Null means that the scan listed no such file, which some tests expect.
const FolderScan::FileEntry* entryNamed (const FolderScan::Progress& progress, const juce::String& name)
{
    for (const auto& entry : progress.entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}
} // namespace

// Each file here stands for one rule: a and Songs/b are kept, Backup is entered but its project
// dropped, NODE_MODULES and x.app are not entered, "._a" is dropped by its name, and f could be
// reached only through a link.
TEST_F (ScanLibrary, AFolderWalkStoresItsProjectsAndLeavesOutBackupsPackagesAppsHelperFilesAndLinkedFolders)
{
    writeDawProject (music.getChildFile ("a.dawproject"));
    writeDawProject (music.getChildFile ("Songs/b.dawproject"));
    writeDawProject (music.getChildFile ("Backup/c.dawproject"));
    writeDawProject (music.getChildFile ("NODE_MODULES/d.dawproject"));
    writeDawProject (music.getChildFile ("x.app/e.dawproject"));
    writeDawProject (music.getChildFile ("._a.dawproject"));
    // A folder outside music, so that f.dawproject can get into the result by no other way than
    // the link.
    const auto elsewhere = juce::File (freshFolder ("elsewhere").string());
    writeDawProject (elsewhere.getChildFile ("f.dawproject"));
    // The false means that an existing file is not replaced by the link. Without the link the test
    // would pass for the wrong reason, hence the assert.
    ASSERT_TRUE (elsewhere.createSymbolicLink (music.getChildFile ("linked"), false));

    const auto progress = scan (music);

    // On a first scan without failures the rows, the files found, the files written and the new
    // projects are the same number.
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
    EXPECT_EQ (progress.found, 2);
    EXPECT_EQ (progress.written, 2);
    EXPECT_EQ (progress.newProjects, 2);
    // The root, Songs and Backup (entered, its projects dropped); nothing else.
    EXPECT_EQ (progress.folders, 3);
    EXPECT_FALSE (progress.failed);
    // A finished scan leaves nothing of its work behind in the progress: no walk, no stage and no
    // current path.
    EXPECT_FALSE (progress.walking);
    EXPECT_EQ (progress.stage, FolderScan::Progress::Stage::none);
    EXPECT_TRUE (progress.currentPath.isEmpty());
    EXPECT_EQ (progress.tracks, 2);

    // Files dropped by a rule get no entry at all, not even a skipped one. An assert, because the
    // checks below look into the entries.
    ASSERT_EQ (progress.entries.size(), 2u);
    const auto* songs = entryNamed (progress, "Songs/b.dawproject");
    ASSERT_NE (songs, nullptr);
    EXPECT_EQ (songs->state, State::done);
    EXPECT_EQ (songs->detail, "Tonvik Test 1.0");
    EXPECT_TRUE (songs->timed);

    // The searched text ends at "ms " because the duration that follows differs from run to run.
    EXPECT_EQ (logCount ("Scan | walk done | folders 3 | found 2 | ms "), 1);
    EXPECT_EQ (logCount ("Scan | found 2 | read 2 | skipped 0 | restored 0 | failed 0 | missing 0 | folders 3 | ms "), 1);
}

// Scans the same two files three times: stored, then skipped by their stamp, then read again on
// demand. The forced read must update the rows in place.
TEST_F (ScanLibrary, AnUnchangedFileIsSkippedUnlessEveryFileIsToBeRead)
{
    writeDawProject (music.getChildFile ("a.dawproject"));
    writeDawProject (music.getChildFile ("b.dawproject"));
    ASSERT_EQ (scan (music).written, 2);
    // Paths are stored in full, so the pattern leaves the folder open and matches the end. The uid
    // is kept for the comparison after the forced read.
    const auto firstUid = text ("SELECT uid FROM projects WHERE path LIKE '%a.dawproject'");

    const auto second = scan (music);
    EXPECT_EQ (second.written, 0);
    EXPECT_EQ (second.unchanged, 2);
    ASSERT_EQ (second.entries.size(), 2u);
    // A file skipped as unchanged has an empty detail, while one skipped because it was removed
    // says so in its detail.
    EXPECT_EQ (second.entries[0].state, State::skipped);
    EXPECT_EQ (second.entries[0].detail, "");
    // Part of the summary line, enough to tell this scan from the first, which read 2 and skipped
    // 0.
    EXPECT_EQ (logCount ("| read 0 | skipped 2 |"), 1);

    const auto again = scan (music, { .readUnchanged = true });
    // Written covers new and updated projects: here 2 written are 2 updated and 0 new.
    EXPECT_EQ (again.written, 2);
    EXPECT_EQ (again.updated, 2);
    EXPECT_EQ (again.newProjects, 0);
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
    // ProjectUserData addresses a project by its uid, so a re-read that gave out a new one would
    // part the project from its user data.
    EXPECT_EQ (text ("SELECT uid FROM projects WHERE path LIKE '%a.dawproject'"), firstUid);
}

// The last two names tell the order of code points from that of UTF-16 units: U+FF61 comes before
// U+1F3B5, but the latter's first surrogate, 0xD83C, is smaller than 0xFF61 and would put it
// first.
TEST_F (ScanLibrary, FilesAreReadInTheOrderOfTheCodePointsOfTheirPaths)
{
    // Case, a space, a folder, two- to four-byte characters: no locale or case folding.
    const std::vector<juce::String> expected { "B.dawproject",
                                               "a b.dawproject",
                                               "b.dawproject",
                                               "z.dawproject",
                                               juce::CharPointer_UTF8 ("\xc3\xa4/x.dawproject"),
                                               juce::CharPointer_UTF8 ("\xc3\xa9.dawproject"),
                                               juce::CharPointer_UTF8 ("\xef\xbd\xa1.dawproject"),
                                               juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb5.dawproject") };
    // Written from last to first, so that a scan which merely followed the order of creation would
    // fail.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name)
        writeDawProject (music.getChildFile (*name));

    const auto progress = scan (music);
    std::vector<juce::String> read;
    for (const auto& entry : progress.entries)
        read.push_back (entry.name);
    // The entries are compared as they come, without sorting, since their order is what is tested.
    EXPECT_EQ (read, expected);
}

// The two files sit on both sides of a length limit: Take.perf has 1 + 9 = 10 bytes and is stored,
// Short.perf has 1 + 8 = 9 bytes and fails.
TEST_F (ScanLibrary, FormatsReadWithoutTheirContentAreStoredOnceAndSkippedWhenUnchanged)
{
    const auto write = [this] (const char* path, const std::string& content)
    {
        const auto file = music.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
    };
    // The first byte is a string of its own because a hex escape takes in all hex digits that
    // follow; written as one literal, the digits would become part of the escape.
    write ("Take.perf", std::string (1, '\x08') + "123456789");
    write ("Short.perf", std::string (1, '\x08') + "12345678");

    const auto first = scan (music);
    // Found counts the file that fails later too: 2 found are 1 written and 1 failed.
    EXPECT_EQ (first.found, 2);
    EXPECT_EQ (first.written, 1);
    const auto* tooShort = entryNamed (first, "Short.perf");
    ASSERT_NE (tooShort, nullptr) << "a document too short for its signature is listed, not dropped";
    EXPECT_EQ (tooShort->state, State::failed);
    EXPECT_EQ (tooShort->detail, "Digital Performer file not readable: Not a Digital Performer project");
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 1);
    // The inner query sorts because group_concat alone promises no order. One name means that the
    // failed file left no row.
    EXPECT_EQ (text ("SELECT group_concat(source_format, ' ') FROM (SELECT source_format FROM projects ORDER BY source_format)"),
               "digitalperformer");

    const auto second = scan (music);
    EXPECT_EQ (second.written, 0);
    // One and not two: the failed file has no stored stamp to be compared with, so it cannot count
    // as unchanged.
    EXPECT_EQ (second.unchanged, 1);
}

// A bundle is a folder that counts as one project. Only the file inside it that holds the song is
// written here, at the depth where the reader looks for it.
TEST_F (ScanLibrary, ALogicBundleIsStoredWithItsTracksAndRegions)
{
    // The export's region template: an instrument track with a MIDI region, an audio track with
    // an audio region whose file is not there.
    const auto data = tonvik::writeLogicFile (tonvik::logicTemplates().regionPrototypes);
    const auto file = music.getChildFile ("Song.logicx/Alternatives/000/ProjectData");
    file.getParentDirectory().createDirectory();
    // Written as raw data, since the content is binary. A failed write would look like a reader
    // error further down, hence the assert.
    ASSERT_TRUE (file.replaceWithData (data.data(), data.size()));

    const auto first = scan (music);
    EXPECT_EQ (first.written, 1);
    EXPECT_EQ (number ("SELECT count(*) FROM tracks"), 2);
    // Sorted by position, so "notes audio" checks the order of the tracks along with their types.
    EXPECT_EQ (text ("SELECT group_concat(content_type, ' ') FROM (SELECT content_type FROM tracks ORDER BY position)"), "notes audio");
    // The audio region is stored although the file it plays is absent.
    EXPECT_EQ (number ("SELECT count(*) FROM clips"), 2) << "one MIDI and one audio region";
}

// The row of a vanished file stays and only changes its availability, so the file can return
// without being read again.
TEST_F (ScanLibrary, AGoneFileIsMarkedMissingAndComesBackUnchangedWithoutARead)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    writeDawProject (music.getChildFile ("b.dawproject"));
    ASSERT_EQ (scan (music).written, 2);

    // A sibling of music lies outside the scanned folder. The file is moved rather than deleted
    // and rewritten, so that it comes back with the size and time it was stored with.
    const auto kept = music.getSiblingFile ("a.kept");
    ASSERT_TRUE (a.moveFileTo (kept));
    const auto gone = scan (music);
    EXPECT_EQ (gone.markedMissing, 1);
    // The handle still names the old path, and the row is found by it though no file is there now.
    EXPECT_EQ (availableOf (a), 0);
    EXPECT_EQ (logCount ("| missing 1 |"), 1);

    ASSERT_TRUE (kept.moveFileTo (a));
    const auto back = scan (music);
    // Coming back sets the row available again by the stamp alone: nothing is written as a
    // project, and both files count as unchanged.
    EXPECT_EQ (back.written, 0);
    EXPECT_EQ (back.unchanged, 2);
    EXPECT_EQ (back.markedMissing, 0);
    EXPECT_EQ (availableOf (a), 1);
}

// A scan may draw conclusions only about the folder it walked. The scan of Other does not meet
// Album/a.dawproject, and that must not count as proof that the file is gone.
TEST_F (ScanLibrary, AProjectFoundUnderAnotherFolderIsNotMarkedMissingByIt)
{
    const auto a = writeDawProject (music.getChildFile ("Album/a.dawproject"));
    writeDawProject (music.getChildFile ("Other/b.dawproject"));
    ASSERT_EQ (scan (music).written, 2);

    const auto progress = scan (music.getChildFile ("Other"));
    EXPECT_EQ (progress.markedMissing, 0);
    EXPECT_EQ (availableOf (a), 1);
}

// Removal is a mark in the user data, not a deleted row, and it has precedence over the stamp: a
// removed file is skipped whether it changed or not, until restoreRemoved is set.
TEST_F (ScanLibrary, ARemovedProjectIsSkippedUntilItIsToBePutBack)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    const auto b = writeDawProject (music.getChildFile ("b.dawproject"));
    ASSERT_EQ (scan (music).written, 2);
    for (const auto& file : { a, b })
    {
        // The uid is looked up by the exact path, since the removal goes by uid and not by path.
        const auto uid = juce::String (text ("SELECT uid FROM projects WHERE path = '" + file.getFullPathName().toStdString() + "'"));
        writeNow ([uid] (TonvikDatabase& db) { return ProjectUserData::remove (db, uid, 1000); });
    }
    // One of the two changes, so putting back covers both the read and the unchanged path.
    writeDawProject (b, "Changed");

    const auto skipped = scan (music);
    // Removed files have a count of their own, apart from unchanged. Both are in it, also b, whose
    // new content would otherwise have been read.
    EXPECT_EQ (skipped.removedSkipped, 2);
    EXPECT_EQ (skipped.written, 0);
    ASSERT_EQ (skipped.entries.size(), 2u);
    EXPECT_EQ (skipped.entries[0].detail, "removed, skipped");
    EXPECT_EQ (skipped.entries[0].state, State::skipped);

    const auto restored = scan (music, { .restoreRemoved = true });
    // Put back overlaps the other counts and adds no files: the 2 put back are b, written because
    // it changed, and a, left unchanged.
    EXPECT_EQ (restored.putBack, 2);
    EXPECT_EQ (restored.written, 1);
    EXPECT_EQ (restored.unchanged, 1);
    ASSERT_EQ (restored.entries.size(), 2u);
    EXPECT_EQ (entryNamed (restored, "a.dawproject")->state, State::skipped);
    EXPECT_EQ (entryNamed (restored, "a.dawproject")->detail, "put back in library");
    EXPECT_EQ (entryNamed (restored, "b.dawproject")->state, State::done);
    // For a project put back, this detail takes the place of the one a stored project otherwise
    // shows.
    EXPECT_EQ (entryNamed (restored, "b.dawproject")->detail, "put back in library");
    // Asks for marks still set rather than for rows, so it holds whether the restore clears the
    // mark or deletes the row.
    EXPECT_EQ (number ("SELECT count(*) FROM user_project_data WHERE removed_at IS NOT NULL"), 0);
    EXPECT_EQ (logCount ("| restored 2 |"), 1);
}

// A root that is absent, as with a drive that is not connected, says nothing about the files in
// it. The scan fails as a whole and leaves the rows available.
TEST_F (ScanLibrary, AFolderThatCannotBeReachedMarksNothing)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    ASSERT_EQ (scan (music).written, 1);
    const auto moved = music.getSiblingFile ("moved-away");
    // The whole folder is moved, so the root itself is gone, not just its content.
    ASSERT_TRUE (music.moveFileTo (moved));

    const auto progress = scan (music);
    EXPECT_TRUE (progress.failed);
    EXPECT_TRUE (progress.couldNotRun);
    EXPECT_EQ (progress.markedMissing, 0);
    EXPECT_EQ (availableOf (a), 1);
    EXPECT_EQ (logCount ("Scan | folder not reachable | " + music.getFullPathName()), 1);
    // A scan that could not run still logs its summary, with 0 folders. An empty but reachable
    // folder logs 1.
    EXPECT_EQ (logCount ("Scan | found 0 | read 0 | skipped 0 | restored 0 | failed 0 | missing 0 | folders 0 | ms "), 1);
}

// The counterpart to the unreachable folder: the root could be listed and is empty, so the absence
// of a.dawproject is certain and its row is marked.
TEST_F (ScanLibrary, AnEmptyFolderMarksItsVanishedProjectsAndCountsItselfAsTheOneFolder)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    ASSERT_EQ (scan (music).written, 1);
    ASSERT_TRUE (a.deleteFile());

    const auto progress = scan (music);
    EXPECT_EQ (progress.folders, 1);
    EXPECT_EQ (progress.markedMissing, 1);
    EXPECT_EQ (logCount ("Scan | walk done | folders 1 | found 0 | ms "), 1);
    EXPECT_EQ (availableOf (a), 0);
}

// A bad file must not stop the good one beside it. It shows up in the entries, in the log and as
// an unreadable record, and the record has to do without the file's name.
TEST_F (ScanLibrary, ACorruptFileIsAFailedEntryWithTheReadersErrorAndAnUnreadableRecord)
{
    writeDawProject (music.getChildFile ("good.dawproject"));
    // The name holds letters a hex fingerprint never does, so finding it there means the name leaked.
    const auto bad = music.getChildFile ("broken.dawproject");
    // The extension gets the file past the walk; its content is refused only when it is read.
    ASSERT_TRUE (bad.replaceWithText ("this is no zip archive"));

    const auto progress = scan (music);
    EXPECT_EQ (progress.written, 1);
    EXPECT_EQ (progress.failedFiles, 1);
    const auto* entry = entryNamed (progress, "broken.dawproject");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->state, State::failed);
    EXPECT_TRUE (entry->detail.isNotEmpty());
    // Entry and log must give the same reason, so the detail is made part of the searched line.
    EXPECT_EQ (logCount ("Scan | not readable | " + bad.getFullPathName() + " | " + entry->detail), 1);

    ASSERT_EQ (progress.unreadable.size(), 1u);
    EXPECT_EQ (progress.unreadable[0].fingerprint, UsageFingerprint::of (bad, TonvikVersion::number()));
    // The record tells the kind of file by its extension alone, with the dot.
    EXPECT_EQ (progress.unreadable[0].extension, ".dawproject");
    EXPECT_TRUE (progress.unreadable[0].reason.isNotEmpty());
    EXPECT_FALSE (progress.unreadable[0].fingerprint.containsIgnoreCase ("broken"));
    EXPECT_EQ (logCount ("| failed 1 |"), 1);

    // Its stamp was never stored, so the next scan tries it again.
    EXPECT_EQ (scan (music).failedFiles, 1);
}

// The file starts like a real REAPER project, so the size and not the content has to be what turns
// it away. The other project must still be stored.
TEST_F (ScanLibrary, AFileAboveItsFormatsLimitFailsAloneUnreadAndTheCountsAddUp)
{
    writeDawProject (music.getChildFile ("good.dawproject"));
    // A hole of 3 GiB: read whole, it would take that much memory before its first check.
    const auto huge = sparseFile (music.getChildFile ("huge.rpp").getFullPathName().toStdString(), bytesOf ("<REAPER_PROJECT 0.1"),
                                  std::uint64_t { 3 } << 30);
    ASSERT_TRUE (huge.existsAsFile());

    const auto progress = scan (music);
    EXPECT_EQ (progress.found, 2);
    EXPECT_EQ (progress.written, 1);
    EXPECT_EQ (progress.failedFiles, 1);
    // Each file ends in exactly one of the counts on the right: 2 + 0 on the left, 1 + 0 + 0 + 1
    // on the right.
    EXPECT_EQ (progress.found + progress.passedOver, progress.written + progress.unchanged + progress.removedSkipped + progress.failedFiles);
    // Failed speaks of the scan as a whole; one unreadable file does not set it.
    EXPECT_FALSE (progress.failed);
    EXPECT_FALSE (progress.endedEarly);
    const auto* entry = entryNamed (progress, "huge.rpp");
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->state, State::failed);
    // The numbers are the size written above, 3 GiB, and the limit of 1073741824 bytes, which is 1
    // GiB.
    EXPECT_EQ (entry->detail, "REAPER-Datei nicht lesbar: Datei zu gross: 3221225472 Bytes, hoechstens 1073741824");
}

// Three ways to name the work: a single project file, a list without a folder, and a file that may
// not be scanned alone.
TEST_F (ScanLibrary, OneProjectFileOrAnExplicitListIsReadWithoutAWalk)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    const auto b = writeDawProject (music.getChildFile ("b.dawproject"));
    // Its content is a valid project, so nothing but the "._" at the start of its name can keep it
    // out.
    const auto helper = writeDawProject (music.getChildFile ("._b.dawproject"));
    const auto tune = music.getChildFile ("tune.sid");
    ASSERT_TRUE (tune.replaceWithText ("PSID"));

    const auto single = scan (a);
    EXPECT_EQ (single.written, 1);
    ASSERT_EQ (single.entries.size(), 1u);
    EXPECT_EQ (single.entries[0].name, "a.dawproject");
    // A single file needs no walk, so the line that ends one must not appear.
    EXPECT_EQ (logCount ("Scan | walk done"), 0);

    const auto listed = scan (juce::File(), { .files = { b, helper, music.getChildFile ("absent.dawproject") } });
    // Of the three files given, the helper file and the absent one are dropped without an entry,
    // so neither counts as found or as failed.
    EXPECT_EQ (listed.found, 1);
    ASSERT_EQ (listed.entries.size(), 1u);
    // Without a folder there is nothing to be relative to, so the entry bears the full path.
    EXPECT_EQ (listed.entries[0].name, b.getFullPathName());

    // A tune is read when a walk finds it, but is no project to be scanned on its own.
    const auto alone = scan (tune);
    EXPECT_TRUE (alone.failed);
    EXPECT_TRUE (alone.couldNotRun);
    EXPECT_EQ (logCount ("Scan | folder not reachable | " + tune.getFullPathName()), 1);
    // One project from the single scan and one from the list; the tune added none.
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
}

// Reading works and writing does not: the scan reads the real library but posts to a queue that
// refuses its jobs. The old row must come through untouched.
TEST_F (ScanLibrary, AWriteThatFailsIsAFailedEntryAndTheStoredStampStays)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    ASSERT_EQ (scan (music).written, 1);
    // The size is part of what tells a changed file from an unchanged one. The longer name makes
    // the file differ, so the scan has a reason to write it.
    const auto stamp = number ("SELECT source_size FROM projects");
    writeDawProject (a, "A longer track name that changes the size");

    // A queue that was never started answers every job at once with "abgebrochen".
    TonvikDatabase unused;
    WriteQueue closed (unused, {});
    FolderScan folderScan (music, library->databaseFile(), closed, false, false, {}, {}, {});
    folderScan.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan.progress().finished; }));
    const auto progress = folderScan.progress();

    EXPECT_EQ (progress.written, 0);
    // Both counts mean the same file: notWritten tells how many of the failed files were read but
    // could not be stored.
    EXPECT_EQ (progress.failedFiles, 1);
    EXPECT_EQ (progress.notWritten, 1);
    ASSERT_EQ (progress.entries.size(), 1u);
    EXPECT_EQ (progress.entries[0].state, State::failed);
    EXPECT_EQ (progress.entries[0].detail, "abgebrochen");
    EXPECT_TRUE (progress.failed); // the clean-up could not be posted either
    EXPECT_FALSE (progress.couldNotRun); // it ran; only its writes failed
    EXPECT_EQ (logCount ("Scan | not written | " + a.getFullPathName() + " | abgebrochen"), 1);
    EXPECT_EQ (logCount ("Scan | sound features not cleaned up | abgebrochen"), 1);
    // With the old size still stored, the changed file does not pass for an unchanged one later.
    EXPECT_EQ (number ("SELECT source_size FROM projects"), stamp);
}

// While the writer is held, all projects are read and pile up. Once it is free they should be
// stored in joint transactions, which shows in fewer commits than projects.
TEST_F (ScanLibrary, ProjectsReadWhileTheWriterIsBusyGoToItTogether)
{
    constexpr int projects = 12;
    for (int i = 0; i < projects; ++i)
        writeDawProject (music.getChildFile ("p" + juce::String (i) + ".dawproject"), "Keys " + std::to_string (i));

    // Holds the writer, and counts its commits from then on.
    std::atomic<int> commits { 0 };
    juce::WaitableEvent release;
    // The hook is set inside the job because it belongs to a connection, and the job is handed the
    // writer's. The wait ends after 20 seconds at the latest, so a test that fails before the
    // signal does not hold the writer for good.
    library->writeQueue()->post ([&] (TonvikDatabase& db)
                                 {
                                     // SQLite takes a plain function pointer, so the lambda
                                     // captures nothing and gets the counter through the void
                                     // pointer. Returning 0 lets the commit go ahead; any other
                                     // value would turn it into a rollback.
                                     sqlite3_commit_hook (db.getHandle(), [] (void* counted)
                                                          {
                                                              ++*static_cast<std::atomic<int>*> (counted);
                                                              return 0;
                                                          },
                                                          &commits);
                                     release.wait (20000);
                                     return juce::String();
                                 },
                                 {}, WriteQueue::Safety::Rebuildable);

    FolderScan folderScan (music, library->databaseFile(), *library->writeQueue(), false, false, {}, {}, {});
    folderScan.start();
    // An entry for all 12 files means that the scan has come to the last of them, while none can
    // have been stored yet.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan.progress().entries.size() == (size_t) projects; }));
    juce::Thread::sleep (50); // lets the scan gather the last one it read
    release.signal();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan.finished(); }, 30000));

    const auto progress = folderScan.progress();
    EXPECT_EQ (progress.written, projects);
    for (const auto& entry : progress.entries)
        EXPECT_EQ (entry.state, State::done) << entry.name;
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), projects);
    // Stored one by one, 12 projects would take at least 12 commits. How they are grouped depends
    // on timing, so the test asks only for fewer.
    EXPECT_LT (commits.load(), projects) << "one commit for each project written alone";

    // The library lives on after this function and its counter does not, so the hook has to be
    // taken off before commits goes out of scope. It goes through the writer again to reach the
    // same connection.
    writeNow ([] (TonvikDatabase& db)
              {
                  sqlite3_commit_hook (db.getHandle(), nullptr, nullptr);
                  return juce::String();
              });
}

// A write already handed over cannot be called back, so the entry must end with its true result
// even after a cancel. What follows the last file, such as marking missing projects, is left out.
TEST_F (ScanLibrary, ACancelDuringAWriteStillEndsTheEntryDoneAndSkipsTheEndOfScan)
{
    const auto a = writeDawProject (music.getChildFile ("a.dawproject"));
    const auto b = writeDawProject (music.getChildFile ("b.dawproject"));
    ASSERT_EQ (scan (music).written, 2);
    // Gives the end of the scan something to mark, so that leaving it out can be seen.
    ASSERT_TRUE (b.deleteFile());

    // Holds the writer so that the scan's write waits behind it.
    juce::WaitableEvent release;
    library->writeQueue()->post ([&release] (TonvikDatabase&) { release.wait (20000); return juce::String(); }, {},
                                 WriteQueue::Safety::Rebuildable);

    // The first flag is on: a.dawproject is unchanged and would otherwise be skipped, and there
    // would be no write to wait for.
    FolderScan folderScan (music, library->databaseFile(), *library->writeQueue(), true, false, {}, {}, {});
    folderScan.start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan.progress().stage == FolderScan::Progress::Stage::saving; }));
    juce::Thread::sleep (50); // lets the scan post its write and start waiting for it
    folderScan.cancel();
    // After the cancel the scan must still count as unfinished, since its write is waiting behind
    // the held job.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! folderScan.progress().finished && folderScan.progress().entries.size() == 1; }));
    EXPECT_EQ (folderScan.progress().entries[0].state, State::reading);
    release.signal();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan.progress().finished; }));
    const auto progress = folderScan.progress();
    EXPECT_TRUE (progress.cancelled);
    EXPECT_EQ (progress.written, 1);
    ASSERT_EQ (progress.entries.size(), 1u);
    EXPECT_EQ (progress.entries[0].state, State::done);
    EXPECT_EQ (progress.entries[0].detail, "Tonvik Test 1.0");
    // b's file is gone, but a cancelled scan marks nothing.
    EXPECT_EQ (availableOf (b), 1);
    // The write updated the row of a, and the row of b was not touched, so there are still two.
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 2);
    EXPECT_EQ (availableOf (a), 1);
    EXPECT_EQ (logCount ("| read 1 |"), 1);
}

// Unlike a cancel, a stop at shutdown does not wait for the write. The write is still carried out
// afterwards and has to cope with the scan object being gone.
TEST_F (ScanLibrary, AStopAtShutdownLeavesTheEntryInHandAsItWas)
{
    writeDawProject (music.getChildFile ("a.dawproject"));
    juce::WaitableEvent release;
    library->writeQueue()->post ([&release] (TonvikDatabase&) { release.wait (20000); return juce::String(); }, {},
                                 WriteQueue::Safety::Rebuildable);

    // Held by a pointer so that the test can destroy it at a chosen moment. The lists are spelled
    // out because make_unique cannot deduce a type from empty braces.
    auto folderScan = std::make_unique<FolderScan> (music, library->databaseFile(), *library->writeQueue(), false, false,
                                                    std::vector<juce::File>(), std::vector<juce::File>(), std::vector<SampleChoice>());
    folderScan->start();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan->progress().stage == FolderScan::Progress::Stage::saving; }));
    juce::Thread::sleep (50);
    // True within 5 seconds although the writer is still held, so the thread ended without the
    // answer to its write.
    EXPECT_TRUE (folderScan->waitForEnd (5000));
    const auto stopped = folderScan->progress();
    ASSERT_EQ (stopped.entries.size(), 1u);
    EXPECT_EQ (stopped.entries[0].state, State::reading);

    // The scan object goes before its write answers; the answer still finds the tally.
    folderScan.reset();
    release.signal();
    // No scan is left to be asked, so the log shows that the answer arrived and was counted.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return logCount ("Scan | found 1 | read 1 |") == 1; }));
}

// Does without the library fixture, because the library must be absent, and therefore sets up its
// own log. The folder to be scanned exists, so the failure can come only from the database file.
TEST (FolderScanStart, AScanWhoseLibraryCannotBeOpenedLogsAnEmptySummaryAtOnce)
{
    const auto data = juce::File (freshFolder ("nolibrary").string());
    TonvikPaths paths (data);
    TonvikLog log (paths);
    // JUCE keeps a bare pointer and does not own the logger. It is set back to null below, before
    // log is destroyed.
    juce::Logger::setCurrentLogger (&log);
    TonvikDatabase unused;
    WriteQueue queue (unused, {});
    {
        // The inner block destroys the scan while the logger is still in place.
        FolderScan folderScan (data, data.getChildFile ("absent.db"), queue, false, false, {}, {}, {});
        EXPECT_TRUE (folderScan.progress().finished); // before the start, nothing is outstanding
        folderScan.start();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return folderScan.progress().finished; }));
        EXPECT_TRUE (folderScan.progress().failed);
        EXPECT_TRUE (folderScan.progress().couldNotRun);
        // The name of the thread, as a debugger or a crash report would show it.
        EXPECT_EQ (folderScan.getThreadName(), "FolderScan");
    }
    juce::Logger::setCurrentLogger (nullptr);
    const auto text = log.file().loadFileAsString();
    EXPECT_TRUE (text.contains ("Scan | reader connection not open | " + data.getChildFile ("absent.db").getFullPathName() + " | "));
    EXPECT_TRUE (text.contains ("Scan | found 0 | read 0 | skipped 0 | restored 0 | failed 0 | missing 0 | folders 0 | ms "));
}

// Such files are kept by the walk and refused by their readers, so that the user sees a reason
// instead of a file silently left out. The expected reasons come from the readers themselves, not
// from fixed texts.
TEST_F (ScanLibrary, FilesWhoseBytesAreNoProjectOfTheirFormatAreListedWithTheirReadersReason)
{
    // The random bytes are given with their length, since they contain a zero at which a plain C
    // string would end after 5 of the 8.
    const std::vector<std::pair<const char*, std::string>> notProjects {
        { "empty.mod", "" },
        { "words.it", "just some words, no module" },
        { "random.s3m", std::string ("\x13\x9a\x01\xfe\x77\x00\x42\xc3", 8) },
        { "Empty.tracktionedit", "" },
        { "Song.dp", "no performer document" },
        { "other.mdproject", R"({"format":"something","version":3})" },
    };
    for (const auto& [name, bytes] : notProjects)
        writeText (music.getChildFile (name).getFullPathName().toStdString(), bytes);
    // Real modules cut short: the module library reads some of them, the rest fail like the above.
    std::vector<std::string> cuts;
    const auto modules = sharedFixtures ("tracker-modules");
    for (const auto* source : { "njam-dali.xm", "freedroid-starpaws.mod" })
        for (const int percent : { 1, 10 })
        {
            // Without the shared modules cuts stays empty, and the test goes on with the files
            // made above.
            if (modules.empty())
                break;
            auto bytes = readBytes (modules / source);
            // Multiplied before it is divided, since percent / 100 would be 0 in whole numbers. Of
            // 5000 bytes, 1 percent leaves 50.
            bytes.resize (bytes.size() * percent / 100);
            // The percentage goes in front so that the extension stays last, as in
            // "10-njam-dali.xm", and the cuts of one module do not overwrite each other.
            cuts.push_back (std::to_string (percent) + "-" + source);
            writeBytes (music.getChildFile (cuts.back()).getFullPathName().toStdString(), bytes);
        }
    // What macOS and Tracktion leave behind stays unlisted.
    writeText (music.getChildFile ("._empty.mod").getFullPathName().toStdString(), "");
    writeText (music.getChildFile ("Imported/Edit.tracktionedit").getFullPathName().toStdString(), "<EDIT/>");

    const auto progress = scan (music);
    // Six files made above plus up to four cuts; the two files just written must not raise the
    // number.
    const auto listed = notProjects.size() + cuts.size();
    EXPECT_EQ (progress.found, (int) listed);
    ASSERT_EQ (progress.entries.size(), listed);
    int failed = 0;
    for (const auto& entry : progress.entries)
    {
        const auto file = music.getChildFile (entry.name);
        const SampleChoiceTable noChoices;
        // Reads the file directly, without scan or database, to learn what the scan ought to
        // report. An empty error means that it was readable.
        const auto expected = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {}).error;
        const bool cut = std::find (cuts.begin(), cuts.end(), entry.name.toStdString()) != cuts.end();
        // Only a cut module may turn out readable. For the other files an empty error is caught by
        // the check further down.
        if (cut && expected.empty())
        {
            EXPECT_EQ (entry.state, State::done) << entry.name;
            continue;
        }
        ++failed;
        EXPECT_EQ (entry.state, State::failed) << entry.name;
        EXPECT_FALSE (expected.empty()) << entry.name;
        EXPECT_EQ (entry.detail.toStdString(), expected) << entry.name;
        EXPECT_EQ (logCount ("Scan | not readable | " + file.getFullPathName() + " | "), 1) << entry.name;
    }
    EXPECT_EQ (progress.failedFiles, failed);
    EXPECT_EQ (progress.unreadable.size(), (size_t) failed);
    EXPECT_EQ (entryNamed (progress, "._empty.mod"), nullptr);
    EXPECT_EQ (entryNamed (progress, "Imported/Edit.tracktionedit"), nullptr);

    // Given alone or in a list, such a file is listed the same way.
    const auto single = scan (music.getChildFile ("empty.mod"));
    ASSERT_EQ (single.entries.size(), 1u);
    EXPECT_EQ (single.entries[0].state, State::failed);
    const auto given = scan (juce::File(), { .files = { music.getChildFile ("Song.dp"), music.getChildFile ("._empty.mod") } });
    // Two files were given, but the helper file is dropped from a list as it is from a walk.
    ASSERT_EQ (given.entries.size(), 1u);
    EXPECT_EQ (given.entries[0].state, State::failed);
}

// A full database must be told apart from other write errors, and a project already stored must
// not be counted among the lost ones.
TEST_F (ScanLibrary, ALibraryThatIsFullCountsTheProjectsItCouldNotStore)
{
    writeDawProject (music.getChildFile ("a.dawproject"));
    ASSERT_EQ (scan (music).written, 1);
    // A track name of 30000 letters makes sure that the new projects need room beyond what is free
    // in the pages already there.
    for (const auto* name : { "b.dawproject", "c.dawproject" })
        writeDawProject (music.getChildFile (name), std::string (30000, 'k') + name);

    // The writer may use no page more than it has: SQLite's own "database or disk is full".
    writeNow ([] (TonvikDatabase& db) { return db.execute ("PRAGMA max_page_count = 1") ? juce::String() : db.lastError; });
    const auto progress = scan (music);
    // Raised again at once, before any check, so that later writes have room again.
    writeNow ([] (TonvikDatabase& db) { return db.execute ("PRAGMA max_page_count = 1073741823") ? juce::String() : db.lastError; });

    EXPECT_EQ (progress.written, 0);
    // The project stored earlier needs no room and counts as usual.
    EXPECT_EQ (progress.unchanged, 1);
    EXPECT_EQ (progress.notWritten, 2);
    // A part of notWritten, not an addition to it: the same 2 projects, counted by their cause.
    EXPECT_EQ (progress.notWrittenFull, 2);
    for (const auto* name : { "b.dawproject", "c.dawproject" })
    {
        const auto* entry = entryNamed (progress, name);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->state, State::failed);
        EXPECT_TRUE (TonvikDatabase::isFullError (entry->detail)) << entry->detail;
    }
    // The counter-check: a write refused for another reason is not taken for a full library.
    EXPECT_FALSE (TonvikDatabase::isFullError ("abgebrochen"));
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), 1);
}

// Both scans decide that all files are new before either has stored one, so the writer has to
// notice the second copy of a project and count it as unchanged.
TEST_F (ScanLibrary, TwoScansOfOneFolderStoreEachProjectOnceAndCountTheOthersAsUnchanged)
{
    constexpr int projects = 6;
    for (int i = 0; i < projects; ++i)
        writeDawProject (music.getChildFile ("p" + juce::String (i) + ".dawproject"), "Keys " + std::to_string (i));

    // Both scans read every file before the writer takes the first, as two scans that started
    // together on a busy library do.
    juce::WaitableEvent release;
    library->writeQueue()->post ([&] (TonvikDatabase&)
                                 {
                                     release.wait (20000);
                                     return juce::String();
                                 },
                                 {}, WriteQueue::Safety::Rebuildable);
    FolderScan first (music, library->databaseFile(), *library->writeQueue(), false, true, {}, {}, {});
    FolderScan second (music, library->databaseFile(), *library->writeQueue(), false, true, {}, {}, {});
    first.start();
    second.start();
    // Waiting for both lists to be complete makes sure that neither scan could have seen the
    // other's rows while reading.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return first.progress().entries.size() == (size_t) projects
                                                  && second.progress().entries.size() == (size_t) projects; }));
    juce::Thread::sleep (50);
    release.signal();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return first.finished() && second.finished(); }, 30000));

    const auto one = first.progress(), two = second.progress();
    for (const auto& progress : { one, two })
    {
        EXPECT_FALSE (progress.failed);
        EXPECT_EQ (progress.failedFiles, 0);
        EXPECT_EQ (progress.notWritten, 0);
        // Done or skipped depends on which scan's write came first, so only a failure is ruled
        // out.
        for (const auto& entry : progress.entries)
            EXPECT_NE (entry.state, State::failed) << entry.name << ": " << entry.detail;
    }
    // Twelve entries make 6 written and 6 unchanged in total. How the two scans share them is left
    // to chance, so only the sums are checked.
    EXPECT_EQ (one.written + two.written, projects);
    EXPECT_EQ (one.unchanged + two.unchanged, projects);
    EXPECT_EQ (number ("SELECT count(*) FROM projects"), projects);
    // Together with the row count this shows that no two projects share a uid.
    EXPECT_EQ (number ("SELECT count(DISTINCT uid) FROM projects"), projects);
    EXPECT_EQ (logCount ("Scan | sound features not written"), 0);
}
