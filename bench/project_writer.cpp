// What storing a project costs: a generated project of 200 tracks, 5,000 clips and 200,000
// notes written by ProjectWriter in one transaction, against bare SQLite inserts of the same
// rows (packets and content hashes made beforehand) in one transaction. Reported: both times
// and their ratio.

#include "Library/Writing/ContentHash.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/ProjectWriter.h"

#include "BenchGoals.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace
{
// 200 x 25 x 40 gives the 200,000 notes named in the report. clipsPerTrack is also the inner loop
// bound in bareSeconds, so both sides change together.
constexpr int trackCount = 200;
constexpr int clipsPerTrack = 25;
constexpr int notesPerClip = 40;

// Fills just one content per clip, which PreparedRows and bareSeconds rely on when they read
// contents[0]. Clips are appended track by track, an order bareSeconds depends on as well.
tonvik::Project generatedProject()
{
    tonvik::Project project;
    project.path = "/bench/generated.dawproject";
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::string (64, 'a');
    project.title = "Generated";

    for (int t = 0; t < trackCount; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = "Track " + std::to_string (t);
        track.volume = "0.8";
        track.pan = "0.5";

        for (int c = 0; c < clipsPerTrack; ++c)
        {
            auto& clip = project.clips.emplace_back();
            clip.trackDawId = track.dawId;
            clip.name = "Clip " + std::to_string (c);
            clip.time.emplace (std::to_string (c * 16));
            clip.duration.emplace ("16");
            auto& content = clip.contents.emplace_back();
            // Track and clip number together keep the id unique within the project: clip 7 of
            // track 3 gets "n3-7".
            content.dawId = "n" + std::to_string (t) + "-" + std::to_string (c);
            for (int n = 0; n < notesPerClip; ++n)
            {
                auto& note = content.notes.emplace_back();
                // std::to_string writes six decimals, so note 39 starts at "9.750000". The notes
                // are the same in every clip; names, times and ids are what tells clips apart.
                note.time = std::to_string (n * 0.25);
                note.duration = "0.25";
                note.key = std::to_string (36 + (n * 7) % 48);
                note.vel = "0.8";
            }
        }
    }
    // bareSeconds stores these two names as literals in its closing SQL, so a change here has to
    // be repeated there.
    project.calcs = { { "notenzahl", 1 }, { "fingerabdruck", 1 } };
    return project;
}

// A database in a folder of its own. Each timing makes a new one, so neither side meets rows, or a
// file already grown, from an earlier run.
struct Library
{
    Library()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-writer", "");
        writer.open (folder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer);
    }

    ~Library()
    {
        // Closed first, so that the folder is not deleted while the database in it is still open.
        writer.close();
        folder.deleteRecursively();
    }

    juce::File folder;
    TonvikDatabase writer;
};

// Both sides are timed through this function, so they pay for the same BEGIN and COMMIT. IMMEDIATE
// takes the write lock at the start and not at the first insert. A body that returns false is
// rolled back and then ends the run with an exception.
template <typename Body>
double timedTransaction (TonvikDatabase& db, Body&& body)
{
    const auto started = std::chrono::steady_clock::now();
    db.execute ("BEGIN IMMEDIATE");
    const bool ok = body();
    db.execute (ok ? "COMMIT" : "ROLLBACK");
    // Taken after COMMIT, because that is where SQLite finishes writing the transaction to disk, a
    // real part of the cost of storing.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (! ok)
        throw std::runtime_error ("benchmark write failed: " + db.lastError.toStdString());
    return elapsed.count();
}

double writerSeconds (const tonvik::Project& project)
{
    // Opened before the clock starts and closed after it stops, so setting up and deleting the
    // database are not measured.
    Library library;
    ProjectWriter::Result result;
    // The writer reports failure as a message, so an empty one is what lets the transaction
    // commit.
    return timedTransaction (library.writer, [&] { return ProjectWriter::write (library.writer, project, result).isEmpty(); });
}

/** The rows the writer makes for this project, with everything computed up front. */
struct PreparedRows
{
    // Packets and hashes are kept in the order of project.clips, so one index finds a clip and
    // both of its values.
    explicit PreparedRows (const tonvik::Project& project)
    {
        for (const auto& clip : project.clips)
        {
            auto& packet = packets.emplace_back();
            tonvik::packNotes (clip.contents[0].notes, packet);
            auto& hash = hashes.emplace_back();
            tonvik::contentHash (clip, hash);
        }
    }

    // Bound without a copy in bareSeconds, so this object must stay alive and unchanged while the
    // inserts run.
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::string> hashes;
};

// One prepared statement used again for row after row, which spares parsing the SQL each time.
// Setters return the object so that binding and running read as one expression.
struct Insert
{
    Insert (sqlite3* db, const char* sql) { sqlite3_prepare_v2 (db, sql, -1, &stmt, nullptr); }
    ~Insert() { sqlite3_finalize (stmt); }

    Insert& text (int index, const std::string& value)
    {
        // SQLITE_STATIC tells SQLite not to copy the text, so the string must live until run() has
        // stepped the statement. Parameter numbers start at 1.
        sqlite3_bind_text (stmt, index, value.data(), (int) value.size(), SQLITE_STATIC);
        return *this;
    }

    Insert& integer (int index, sqlite3_int64 value)
    {
        sqlite3_bind_int64 (stmt, index, value);
        return *this;
    }

    bool run()
    {
        const bool done = sqlite3_step (stmt) == SQLITE_DONE;
        // Makes the statement ready for its next row. A reset keeps the bound values, so a
        // parameter that is not bound again would repeat the previous row's value.
        sqlite3_reset (stmt);
        return done;
    }

    sqlite3_stmt* stmt = nullptr;
};

double bareSeconds (const tonvik::Project& project, const PreparedRows& prepared)
{
    Library library;
    auto* db = library.writer.getHandle();
    // The Insert objects live inside this lambda and are finalised when it returns, before
    // timedTransaction commits.
    return timedTransaction (library.writer, [&]
    {
        Insert projectRow (db, "INSERT INTO projects (uid, path, available, source_format, source_checksum, source_modified, "
                               "source_size, title, tempo_automated, time_sig_automated, imported_at, import_findings) "
                               "VALUES ('u', ?1, 1, 'dawproject', ?2, 0, 0, 'Generated', 0, 0, 0, '[]')");
        if (! projectRow.text (1, project.path).text (2, project.sourceChecksum).run())
            return false;
        // Read straight after the insert, since the next insert on this connection replaces it.
        // The closing SQL writes the project id as a literal 1, which holds because this is the
        // first project in a new database.
        const auto projectId = sqlite3_last_insert_rowid (db);

        // The three statements are prepared once, ahead of the loops, so parsing does not grow
        // with the number of rows.
        Insert tracks (db, "INSERT INTO tracks (project_id, daw_id, position, name, volume, pan) VALUES (?1, ?2, ?3, ?4, 0.8, 0.5)");
        Insert clips (db, "INSERT INTO clips (project_id, track_id, placement, arrangement_index, use_key_raw, use_ordinal, "
                          "content_hash, name, time, duration) VALUES (?1, ?2, 'arrangement', ?3, ?4, 1, ?5, ?6, ?7, '16')");
        Insert contents (db, "INSERT INTO contents (project_id, clip_id, position, daw_id, kind, notes_pack, note_count_raw) "
                             "VALUES (?1, ?2, 0, ?3, 'notes', ?4, ?5)");

        // Runs on across tracks and is not reset: clip 7 of track 3 is 3 * 25 + 7 = 82. This finds
        // the right clip because the project lists its clips track by track.
        std::size_t clipIndex = 0;
        for (std::size_t t = 0; t < project.tracks.size(); ++t)
        {
            const auto& track = project.tracks[t];
            if (! tracks.integer (1, projectId).text (2, track.dawId).integer (3, (sqlite3_int64) t).text (4, *track.name).run())
                return false;
            const auto trackId = sqlite3_last_insert_rowid (db);

            for (int c = 0; c < clipsPerTrack; ++c, ++clipIndex)
            {
                const auto& clip = project.clips[clipIndex];
                const auto& content = clip.contents[0];
                // Gives "notes:n3-7" for clip 7 of track 3. The local keeps the text alive while
                // the statement points at it.
                const auto key = "notes:" + *content.dawId;
                if (! clips.integer (1, projectId).integer (2, trackId).integer (3, c).text (4, key)
                          .text (5, prepared.hashes[clipIndex]).text (6, *clip.name).text (7, *clip.time).run())
                    return false;
                const auto clipId = sqlite3_last_insert_rowid (db);

                const auto& packet = prepared.packets[clipIndex];
                // Insert has setters for text and integers alone, so the packet is bound on the
                // statement itself. It has to come before the chain below, which ends by running
                // the insert.
                sqlite3_bind_blob (contents.stmt, 4, packet.data(), (int) packet.size(), SQLITE_STATIC);
                if (! contents.integer (1, projectId).integer (2, clipId).text (3, *content.dawId)
                          .integer (5, (sqlite3_int64) content.notes.size()).run())
                    return false;
            }
        }

        // Every statement that touches the word index flushes it, so the documents go in as
        // one statement per kind, as anyone writing bare SQL for speed would do.
        return sqlite3_exec (db, "INSERT INTO search_documents (project_id, kind, ref_id, name) "
                                 "SELECT id, 'project', id, title FROM projects;"
                                 "INSERT INTO search_documents (project_id, kind, ref_id, name) "
                                 "SELECT project_id, 'track', id, name FROM tracks ORDER BY id;"
                                 "INSERT INTO search_documents (project_id, kind, ref_id, name) "
                                 "SELECT project_id, 'clip', id, name FROM clips ORDER BY id;"
                                 "INSERT INTO project_analysis (project_id, song_key_reason, declared_key_reason, "
                                 "date_in_file_reason, bar_offset_reason) VALUES (1, 'x', 'x', 'x', 'x');"
                                 "INSERT INTO project_calcs VALUES (1, 'notenzahl', 1, 0), (1, 'fingerabdruck', 1, 0), "
                                 "(1, 'tempo-verlauf-unbekannt', 3, 0);"
                                 "INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('p', 0, 'ok', 'neu')",
                             nullptr, nullptr, nullptr)
               == SQLITE_OK;
    });
}

void BM_ProjectWriterAgainstBareInserts (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI framework;
    // The project and its prepared rows are made once, outside the loop, so packing and hashing
    // for the bare side are in neither time.
    const auto project = generatedProject();
    const PreparedRows prepared (project);
    double written = 0, bare = 0;
    for (auto _ : state)
    {
        written = writerSeconds (project);
        bare = bareSeconds (project, prepared);
        // The benchmark's own time is the writer's alone; the bare inserts show up in the
        // counters.
        state.SetIterationTime (written);
    }
    // The counters and the report take the values of the last iteration, not a mean over the five.
    // A writer time of 900 ms against 600 ms bare gives a ratio of 1.5.
    state.counters["writer_ms"] = written * 1000.0;
    state.counters["bare_ms"] = bare * 1000.0;
    state.counters["ratio"] = written / bare;
    tonvik::bench::reportFigure ("project of 200,000 notes, against bare inserts", written / bare, "x");
}
} // namespace

// Manual time is needed because an iteration also opens and deletes two databases and runs the
// bare inserts.
BENCHMARK (BM_ProjectWriterAgainstBareInserts)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
