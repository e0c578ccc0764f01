/*
 * Queues a row of user-data jobs behind one that sleeps, lets the library go out of scope while
 * they wait, and then reads the database file directly. The closing brace of the inner block is
 * the quit, so the results can only be checked after it. The jobs build on each other, so the
 * final rows also show that they ran in the order in which they were posted.
 */
#include "LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Places/ImportFolders.h"
#include "Library/Writing/ProjectRelocate.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Samples/SampleChoices.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/UserTrackSettings.h"

#include <gtest/gtest.h>

// The user's decisions are posted as user-data jobs; a quit while they still wait behind
// other work must write every one of them.
TEST (UserDataJobs, DecisionsWaitingAtQuitAreStillWritten)
{
    TonvikPaths paths (juce::File (tonvik::test::freshFolder ("quit").string()).getChildFile ("Tonvik"));
    // The file and the failure counter stand outside the block because they are needed after the
    // library is gone. The callbacks hold a reference to the counter and can still run while the
    // library closes.
    juce::File file;
    std::atomic<int> failures { 0 };
    {
        TonvikLibrary library (paths);
        ASSERT_EQ (library.open(), "");
        file = library.databaseFile();
        auto& queue = *library.writeQueue();

        const auto post = [&] (WriteQueue::Job job)
        {
            queue.post (std::move (job), [&failures] (bool ok, const juce::String&) { if (! ok) ++failures; },
                        WriteQueue::Safety::UserData);
        };

        // Sets up two projects: u1 receives the decisions, u2 is removed and purged. A job reports
        // success with an empty string, otherwise with the text of the error.
        post ([] (TonvikDatabase& db)
              {
                  return db.execute ("INSERT INTO projects (uid, path, available, source_format, source_checksum, "
                                     "source_modified, source_size, tempo_automated, time_sig_automated, imported_at, "
                                     "import_findings) VALUES ('u1', '/Old/a.als', 1, 'ableton', 'c', 1, 1, 0, 0, 1, '[]'),"
                                     " ('u2', '/Old/b.als', 1, 'ableton', 'c', 1, 1, 0, 0, 1, '[]')")
                             ? juce::String() : db.lastError;
              });
        // Holds the queue so that everything after it still waits when the program quits.
        post ([] (TonvikDatabase&) { juce::Thread::sleep (300); return juce::String(); });

        post ([] (TonvikDatabase& db) { return ProjectUserData::setFavorite (db, "u1", true, 10); });
        post ([] (TonvikDatabase& db) { return ProjectUserData::rename (db, "u1", "Demo", 11); });
        post ([] (TonvikDatabase& db) { return ProjectUserData::remove (db, "u2", 12); });
        post ([] (TonvikDatabase& db) { return ProjectUserData::purge (db, "u2"); });
        post ([] (TonvikDatabase& db)
              { return UserTrackSettings::save (db, "u1", UserTrackSettings::Row { "t1", 0.5, true, {}, {}, {} }, 13); });
        // Enters the old folder on purpose, so that the relocation at the end has a folder entry
        // to move to "/New".
        post ([] (TonvikDatabase& db) { return ImportFolders::addOrTouch (db, juce::File ("/Old"), 14); });
        post ([] (TonvikDatabase& db)
              {
                  SampleChoice choice { 0, "", "kick.wav", "10", "/Lib/kick.wav", SampleChoice::byHand, 0 };
                  // The action id is fetched in the same job that saves the choice, so no other
                  // job of the queue comes between the two steps.
                  if (auto error = SampleChoices::nextActionId (db, choice.actionId); error.isNotEmpty())
                      return error;
                  return SampleChoices::save (db, choice);
              });
        // Comes last because it rewrites what the jobs before it left: the path of u1 and the
        // import folder. The chosen sample lies under "/Lib" and keeps its path.
        post ([] (TonvikDatabase& db)
              {
                  ProjectRelocate::Result result;
                  return ProjectRelocate::run (db, "/Old", "/New", "", result);
              });

        // Eight jobs follow the sleeping one. Without this check the test could pass with a queue
        // that was already empty at the quit.
        ASSERT_GT (queue.pending(), 5) << "the decisions must still be waiting";
    }

    EXPECT_EQ (failures.load(), 0);
    tonvik::test::RawDb raw (file, true);
    EXPECT_EQ (raw.text ("SELECT display_name || favorite FROM user_project_data"), "Demo1");
    // Joins all rows into one text, so a u2 that was not purged would show up here.
    EXPECT_EQ (raw.text ("SELECT group_concat (uid || path) FROM projects"), "u1/New/a.als");
    // The three columns run together: "t1", 0.5 and 1 give "t10.51".
    EXPECT_EQ (raw.text ("SELECT track_daw_id || volume || muted FROM user_track_settings"), "t10.51");
    EXPECT_EQ (raw.text ("SELECT path FROM import_folders"), "/New");
    EXPECT_EQ (raw.text ("SELECT chosen_path FROM user_sample_choices"), "/Lib/kick.wav");
}
