/*
 * Writes projects into a fixture database and checks what happens to the user's own data around
 * them. Writing a path again replaces the project's tree but keeps its uid, so ratings, which are
 * stored by uid, clip key and ordinal, still find their clips; those that no longer do are marked
 * orphaned. A known file under a new path becomes a new project that takes over a copy of the user
 * data. Every write refills the shared result, so a test saves the uid it needs before the next
 * write. The last test sends a failing job through the write queue and compares the whole file
 * before and after.
 */
#include "Library/LibraryTestSupport.h"
#include "Library/ProjectBuilder.h"
#include "Support/MessagePump.h"

#include "Library/Database/ScanIndex.h"
#include "Library/Writing/WriteQueue.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <regex>

namespace tonvik::test
{
namespace
{
// Stands for SQL NULL in the expected rows.
constexpr auto none = std::nullopt;

// User data is inserted with plain SQL and not through the classes that normally write it, so a
// test can choose each time and each orphaned state freely.
class Writer : public LibraryFixture
{
protected:
    /** A project with one rated clip "notes:n1" (ordinal 1) and a track setting, written once. */
    Project writtenWithUserData (const std::string& path = "/music/song.dawproject")
    {
        auto p = project (path);
        p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }) };
        EXPECT_EQ (write (p), "");
        // Takes the uid from the write just above, so that write has to come first.
        rate (result.uid, "notes:n1", 1, 4, 100);
        exec ("INSERT INTO user_track_settings (project_uid, track_daw_id, volume, updated_at) VALUES ('" + result.uid
              + "', 't1', 0.5, 100)");
        return p;
    }

    // Without orphanedAt the column is NULL, which marks the row as belonging to a present clip.
    // Key and ordinal together name one use of a clip within the project.
    void rate (const std::string& uid, const std::string& key, int ordinal, int rating, long long updatedAt,
               std::optional<long long> orphanedAt = std::nullopt)
    {
        exec ("INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, rating, content_hash, updated_at, "
              "orphaned_at) VALUES ('" + uid + "', '" + key + "', " + std::to_string (ordinal) + ", "
              + std::to_string (rating) + ", 'h', " + std::to_string (updatedAt) + ", "
              + (orphanedAt ? std::to_string (*orphanedAt) : std::string ("NULL")) + ")");
    }

    // Sorted by id, so the entries appear in the order they were written.
    std::vector<Row> log() { return rows ("SELECT project_path, outcome, message FROM import_log ORDER BY id"); }
};

TEST_F (Writer, WritingTheSameFileAgainKeepsItsIdentityAndRatings)
{
    const auto p = writtenWithUserData();
    const auto uid = result.uid;
    EXPECT_EQ (result.projectId, number ("SELECT id FROM projects"));

    ASSERT_EQ (write (p), "");
    EXPECT_EQ (result.uid, uid);
    // One row with the old uid: the second write neither added a project nor gave it a new
    // identity.
    EXPECT_EQ (rows ("SELECT uid, path FROM projects"), (std::vector<Row> { { uid, p.path } }));
    EXPECT_EQ (rows ("SELECT rating, orphaned_at FROM user_clip_data"), (std::vector<Row> { { "4", none } }));
    EXPECT_EQ (result.liveClipRows, 1);
    EXPECT_EQ (result.orphanedClipRows, 0);
    EXPECT_EQ (number ("SELECT count(*) FROM clips"), 1) << "the old tree went with the old row";
    EXPECT_EQ (log(), (std::vector<Row> { { p.path, "ok", "neu" }, { p.path, "ok", "ersetzt" } }));
    // Replacing the project at its own path is not a copy, even though the content is the same.
    EXPECT_TRUE (result.copiedFrom.empty());
}

TEST_F (Writer, ARowTheCallerLookedUpIsReplacedAsTheWritersOwnLookWouldFindIt)
{
    const auto p = writtenWithUserData();
    const auto uid = result.uid;
    juce::String error;
    // A nullopt alone would not tell a failed look-up from an unknown path, so the error text is
    // checked first.
    const auto stored = ScanIndex::storedAt (db, p.path, error);
    ASSERT_EQ (error, "");
    ASSERT_TRUE (stored.has_value());

    // The writer is called directly here, so the test opens and commits the transaction itself.
    ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
    // The last argument points to an optional and so has three states: left out, the writer looks
    // for the stored row itself; pointing to a row, that one is replaced; pointing to an empty
    // optional, the caller has looked and found nothing.
    ASSERT_EQ (ProjectWriter::write (db, p, result, nullptr, nullptr, &stored), "");
    ASSERT_TRUE (db.execute ("COMMIT"));
    EXPECT_EQ (result.uid, uid);
    EXPECT_EQ (rows ("SELECT uid, path FROM projects"), (std::vector<Row> { { uid, p.path } }));
    EXPECT_EQ (rows ("SELECT rating, orphaned_at FROM user_clip_data"), (std::vector<Row> { { "4", none } }));
    EXPECT_EQ (number ("SELECT count(*) FROM clips"), 1) << "the old tree went with the old row";

    // Nothing found under a new path: a new project.
    const auto other = project ("/music/other.dawproject");
    const std::optional<ScanIndex::StoredRow> nothing;
    ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
    ASSERT_EQ (ProjectWriter::write (db, other, result, nullptr, nullptr, &nothing), "");
    ASSERT_TRUE (db.execute ("COMMIT"));
    EXPECT_NE (result.uid, uid);
    EXPECT_EQ (log().back(), (Row { other.path, "ok", "neu" }));
}

TEST_F (Writer, AProjectNeedsAPathAndAChecksum)
{
    struct Case
    {
        std::string path, checksum;
        const char* error;
    };
    // The path is checked before the checksum, so the case that lacks both names the path.
    const Case cases[] = {
        { "", "", "Das Projekt hat keinen Fundort" },
        { "", "abc", "Das Projekt hat keinen Fundort" },
        { "/music/a.dawproject", "", "Das Projekt hat keine Pruefsumme" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (write (project (c.path, c.checksum)), c.error);
        // Counts cannot be negative, so a sum of 0 means that both tables are empty: the refused
        // project is not logged either.
        EXPECT_EQ (number ("SELECT count(*) FROM projects") + number ("SELECT count(*) FROM import_log"), 0);
        EXPECT_EQ (result.projectId, 0);
        EXPECT_TRUE (result.uid.empty());
    }
}

TEST (ProjectUid, IsJucesDashedFormInLowerCase)
{
    // Every nibble value at every place, and both ends of the byte range.
    std::vector<juce::Uuid> uuids { juce::Uuid::null(), juce::Uuid ("ffffffffffffffffffffffffffffffff"),
                                    juce::Uuid ("0123456789ABCDEFfedcba9876543210") };
    // A default-constructed juce::Uuid is random, so these add fifty arbitrary values to the three
    // chosen ones.
    for (int i = 0; i < 50; ++i)
        uuids.emplace_back();
    for (const auto& uuid : uuids)
        EXPECT_EQ (ProjectWriter::uidText (uuid), uuid.toDashedString().toLowerCase().toStdString());
}

// The copy must take what belongs to present clips, tracks and embedded samples, each under the
// new uid, and leave the orphaned rating behind.
TEST_F (Writer, ACopiedFileGetsANewUidAndACopyOfTheUsersData)
{
    auto p = project ("/music/song.dawproject");
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }), audioClip ("t1", "a1", "Audio/loop.wav"),
                audioClip ("t1", "a2", "/Library/ext.wav") };
    // Marks the third clip's file as external, so its sample is not stored under a key with the
    // project's uid.
    p.clips[2].contents[0].audioExternal = "true";
    ASSERT_EQ (write (p), "");
    const auto first = result.uid;

    rate (first, "notes:n1", 1, 5, 100);
    // This rating is orphaned but has the latest time of all, 300. It and its tag must still not
    // be copied.
    rate (first, "audio:gone", 1, 2, 300, 250);
    exec ("INSERT INTO tags (id, name) VALUES (1, 'keeper')");
    exec ("INSERT INTO clip_tags VALUES ('" + first + "', 'notes:n1', 1, 1), ('" + first + "', 'audio:gone', 1, 1)");
    exec ("INSERT INTO user_track_settings (project_uid, track_daw_id, muted, updated_at) VALUES ('" + first + "', 't1', 1, 200)");
    exec ("INSERT INTO user_sample_data (sample_key, rating, updated_at) VALUES ('emb:" + first + ":Audio/loop.wav', 3, 150)");
    exec ("INSERT INTO sample_tags VALUES ('emb:" + first + ":Audio/loop.wav', 1)");

    // Only the path changes; the checksum stays, and the first project is still stored.
    p.path = "/backup/song.dawproject";
    ASSERT_EQ (write (p), "");
    const auto second = result.uid;
    EXPECT_NE (second, first);
    EXPECT_TRUE (std::regex_match (second, std::regex ("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << second;
    EXPECT_EQ (result.copiedFrom, first);
    // Two clip rows exist for the source, but only the one that is not orphaned counts as copied.
    EXPECT_EQ (result.copiedClipRows, 1);
    EXPECT_EQ (result.liveClipRows, 1);

    // Appends its own WHERE, so the statement passed in must end at the table name.
    const auto of = [&] (const std::string& sql) { return rows (sql + " WHERE project_uid = '" + second + "'"); };
    // The copied row keeps its time 100 instead of getting the time of the copy. The same holds
    // for the track setting with 200 and the sample with 150.
    EXPECT_EQ (of ("SELECT use_key_raw, rating, updated_at, orphaned_at FROM user_clip_data"),
               (std::vector<Row> { { "notes:n1", "5", "100", none } }));
    EXPECT_EQ (of ("SELECT use_key_raw, tag_id FROM clip_tags"), (std::vector<Row> { { "notes:n1", "1" } }));
    EXPECT_EQ (of ("SELECT track_daw_id, muted, updated_at FROM user_track_settings"), (std::vector<Row> { { "t1", "1", "200" } }));
    EXPECT_EQ (rows ("SELECT rating, updated_at FROM user_sample_data WHERE sample_key = 'emb:" + second + ":Audio/loop.wav'"),
               (std::vector<Row> { { "3", "150" } }));
    EXPECT_EQ (number ("SELECT count(*) FROM sample_tags WHERE sample_key = 'emb:" + second + ":Audio/loop.wav'"), 1);
    EXPECT_EQ (number ("SELECT count(*) FROM user_project_data"), 0);

    // The entry naming the source comes before the "ok" of the same write, and the copy counts as
    // new, not as replaced.
    EXPECT_EQ (log(), (std::vector<Row> { { "/music/song.dawproject", "ok", "neu" },
                                          { "/backup/song.dawproject", "copied_from", "eigene Angaben uebernommen von " + first },
                                          { "/backup/song.dawproject", "ok", "neu" } }));
}

// The source is the project with the latest time in its clip, track or sample data. The cases
// spread the times over these three tables, so leaving one of them out would change a result.
TEST_F (Writer, TheLastTouchedProjectIsTheCopySource)
{
    struct Case
    {
        const char* what;
        // A 0 means that no such row is inserted.
        long long clipTouchA, trackTouchB, sampleTouchB;
        std::string source;
    };
    // In the first case both projects were touched at 500 and "aaaa" sorts first. In the second,
    // the sample of "bbbb" at 500 beats the clip of "aaaa" at 400. In the third there is no user
    // data to copy, so the source stays empty.
    const Case cases[] = {
        { "a tie goes to the smaller uid", 500, 500, 0, "aaaa" },
        { "the later touch wins", 400, 0, 500, "bbbb" },
        { "untouched projects are never copied", 0, 0, 0, "" },
    };
    for (const auto& c : cases)
    {
        // Runs again for each case, because the cases use the same paths and uids.
        SetUp();
        auto p = project ("/a.dawproject");
        p.clips = { audioClip ("t1", "a1", "Audio/x.wav") };
        ASSERT_EQ (write (p), "");
        p.path = "/b.dawproject";
        ASSERT_EQ (write (p), "");
        // The writer gives out random uids; fixed ones make it certain which is the smaller in a
        // tie.
        exec ("UPDATE projects SET uid = CASE path WHEN '/a.dawproject' THEN 'aaaa' ELSE 'bbbb' END");

        if (c.clipTouchA > 0)
            rate ("aaaa", "audio:a1", 1, 1, c.clipTouchA);
        if (c.trackTouchB > 0)
            exec ("INSERT INTO user_track_settings (project_uid, track_daw_id, updated_at) VALUES ('bbbb', 't1', "
                  + std::to_string (c.trackTouchB) + ")");
        if (c.sampleTouchB > 0)
            exec ("INSERT INTO user_sample_data (sample_key, updated_at) VALUES ('emb:bbbb:Audio/x.wav', "
                  + std::to_string (c.sampleTouchB) + ")");
        // Another project's embedded sample must not count for "bbbb".
        exec ("INSERT INTO user_sample_data (sample_key, updated_at) VALUES ('emb:bbbbb:Audio/x.wav', 9999)");

        p.path = "/c.dawproject";
        ASSERT_EQ (write (p), "") << c.what;
        EXPECT_EQ (result.copiedFrom, c.source) << c.what;
    }
}

TEST_F (Writer, KeysOfTwoContentsAreLoggedInTheOrderOfTheirBytesWhateverOrderTheClipsCameIn)
{
    auto p = project();
    // nb has two contents (60 and 61) and so has nB (60 and 62, then 60 again), while nc is the
    // same clip twice. That makes two ambiguous keys, each logged once. In bytes "B" comes before
    // "b", so nB is logged first although nb was added first.
    p.clips = { notesClip ("t1", "nb", { note ("0", "1", "60") }), notesClip ("t1", "nb", { note ("0", "1", "61") }),
                notesClip ("t1", "nc", { note ("0", "1", "60") }), notesClip ("t1", "nc", { note ("0", "1", "60") }),
                notesClip ("t1", "nB", { note ("0", "1", "60") }), notesClip ("t1", "nB", { note ("0", "1", "62") }),
                notesClip ("t1", "nB", { note ("0", "1", "60") }) };
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (result.ambiguousKeys, 2);
    EXPECT_EQ (rows ("SELECT message FROM import_log WHERE outcome = 'ambiguous_key' ORDER BY id"),
               (std::vector<Row> { { "zwei verschiedene Clips unter der Kennung notes:nB" },
                                   { "zwei verschiedene Clips unter der Kennung notes:nb" } }));
}

TEST_F (Writer, AKeyThatNowNamesTwoContentsOrphansItsRating)
{
    auto p = project();
    // Two uses of one content at the same place; the position is part of what a clip plays.
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }), notesClip ("t1", "n1", { note ("0", "1", "60") }),
                notesClip ("t1", "n9", { note ("0", "1", "30") }) };
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (result.ambiguousKeys, 0);
    const auto uid = result.uid;
    // n1 and n9 start with live ratings, n7 with one orphaned at 50, to see all three changes in a
    // single write: live to orphaned, unchanged, and orphaned to live.
    rate (uid, "notes:n1", 1, 5, 100);
    rate (uid, "notes:n9", 1, 3, 100);
    rate (uid, "notes:n7", 1, 2, 100, 50); // orphaned before; its clip comes back below

    // Now the two n1 clips differ, 60 against 61, and it can no longer be said which of them the
    // rating meant.
    p.clips[1].contents[0].notes[0].key = "61";
    p.clips.push_back (notesClip ("t1", "n7", {}));
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (result.ambiguousKeys, 1);
    EXPECT_EQ (result.liveClipRows, 2);
    EXPECT_EQ (result.orphanedClipRows, 1);
    // The orphaned row is stamped with the same time as the import that orphaned it, so the
    // expected value can be read from the project.
    const auto now = text ("SELECT imported_at FROM projects");
    EXPECT_EQ (rows ("SELECT use_key_raw, orphaned_at FROM user_clip_data ORDER BY use_key_raw"),
               (std::vector<Row> { { "notes:n1", now }, { "notes:n7", none }, { "notes:n9", none } }));
    EXPECT_EQ (rows ("SELECT outcome, message FROM import_log WHERE outcome = 'ambiguous_key'"),
               (std::vector<Row> { { "ambiguous_key", "zwei verschiedene Clips unter der Kennung notes:n1" } }));

    // Takes the n7 clip out again, so its rating has to go from live back to orphaned.
    p.clips.pop_back();
    ASSERT_EQ (write (p), "");
    EXPECT_EQ (text ("SELECT orphaned_at IS NOT NULL FROM user_clip_data WHERE use_key_raw = 'notes:n7'"), "1")
        << "a key without a clip orphans its row";
}

/** Every row of every table, to see that a failed job left the file exactly as it was. */
std::string everyRow (const juce::File& file)
{
    // Opens the file on its own, apart from the connection that writes.
    RawDb raw (file, true);
    std::string all;
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2 (raw.db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &tables, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step (tables) == SQLITE_ROW)
        names.emplace_back (reinterpret_cast<const char*> (sqlite3_column_text (tables, 0)));
    sqlite3_finalize (tables);

    for (const auto& name : names)
    {
        sqlite3_stmt* select = nullptr;
        // When preparing fails, SQLite sets the statement to null, so there is nothing to finalize
        // before going on.
        if (sqlite3_prepare_v2 (raw.db, ("SELECT * FROM \"" + name + "\"").c_str(), -1, &select, nullptr) != SQLITE_OK)
            continue;
        all.append ("[").append (name).append ("]");
        while (sqlite3_step (select) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count (select); ++c)
            {
                // The length is asked for after the pointer and passed along, because a blob may
                // contain zero bytes that would otherwise cut it short.
                const auto* bytes = reinterpret_cast<const char*> (sqlite3_column_blob (select, c));
                all.append ("|").append (bytes ? std::string (bytes, (std::size_t) sqlite3_column_bytes (select, c)) : "NULL");
            }
        sqlite3_finalize (select);
    }
    return all;
}

TEST_F (Writer, AJobThatFailsHalfWayChangesNoRow)
{
    WriteQueue queue (db, {});
    queue.start();

    bool done = false;
    bool ok = false;
    juce::String error;
    // Posts one job and waits for its callback. The job holds p by reference, which works because
    // this function does not normally return before the job has finished.
    const auto post = [&] (const Project& p)
    {
        done = false;
        queue.post ([&p, this] (TonvikDatabase& writer) { return ProjectWriter::write (writer, p, result); },
                    [&] (bool success, const juce::String& text)
                    {
                        done = true;
                        ok = success;
                        error = text;
                    },
                    WriteQueue::Safety::Rebuildable);
        // The callback arrives while messages are being pumped, so simply blocking here would
        // never see done change.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return done; }));
    };

    auto p = project();
    p.clips = { notesClip ("t1", "n1", { note ("0", "1", "60") }), audioClip ("t1", "a1", "Audio/a.wav") };
    post (p);
    ASSERT_TRUE (ok) << error;
    const auto before = everyRow (file);
    // Makes sure the snapshot really contains the written data; two empty texts would also be
    // equal.
    ASSERT_NE (before.find ("Audio/a.wav"), std::string::npos);

    // Fails after the old row was deleted, the tree written and the samples inserted.
    auto broken = p;
    broken.title = "Changed";
    broken.clips.push_back (audioClip ("t1", "a2", "Audio/b.wav"));
    MissingSample missing;
    missing.fileName = "b.wav";
    missing.expectedPath = "/b.wav";
    // The broken project has three clips, so index 9 names none of them.
    missing.clipIndexes = { 9 };
    broken.missingSamples = { missing };
    post (broken);
    EXPECT_FALSE (ok);
    EXPECT_EQ (error, "Fehlendes Sample nennt einen Clip, den es nicht gibt: 9");
    // Two samples, a.wav and b.wav, prove that the job got past the sample step. The project id is
    // back at 0, because the row it would name was rolled back.
    EXPECT_EQ (result.samples.size(), 2u) << "the result keeps what was filled before the failure";
    EXPECT_EQ (result.projectId, 0);
    EXPECT_EQ (everyRow (file), before);
    queue.stop();
}
} // namespace
} // namespace tonvik::test
