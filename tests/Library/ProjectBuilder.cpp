/*
 * Builds small projects in memory and writes them to a database opened anew for a test. The free
 * functions return plain values, which tests combine and adjust before handing the project to the
 * fixture. SetUp opens the database, and `write` runs ProjectWriter between a BEGIN and a COMMIT
 * or ROLLBACK, leaving what it assigned in `result`. The query helpers rest on one another, number
 * on text and text on rows, so NULL travels through them as an empty optional.
 */
#include "ProjectBuilder.h"

#include "LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Places/TonvikRead.h"
#include "Library/Writing/ContentHash.h"

#include <sqlite3.h>

namespace tonvik::test
{
Note note (std::string time, std::string duration, std::string key)
{
    Note n;
    n.time = std::move (time);
    n.duration = std::move (duration);
    n.key = std::move (key);
    return n;
}

TempoChange tempoChange (std::string time)
{
    TempoChange change;
    change.time = std::move (time);
    change.kind = "tempo";
    change.tempo = "120";
    change.form = "jump";
    change.origin = "dawproject";
    return change;
}

Track track (std::string dawId, std::optional<std::string> name)
{
    Track t;
    t.dawId = std::move (dawId);
    t.name = std::move (name);
    return t;
}

Clip notesClip (std::string trackDawId, std::optional<std::string> contentId, std::vector<Note> notes, std::string time)
{
    Clip clip;
    clip.trackDawId = std::move (trackDawId);
    clip.time.emplace (std::move (time));
    // Fixed length; a test that needs another one overwrites it on the returned clip.
    clip.duration.emplace ("4");
    Content content;
    content.kind = ContentKind::notes;
    content.dawId = std::move (contentId);
    content.notes = std::move (notes);
    clip.contents.push_back (std::move (content));
    return clip;
}

Clip audioClip (std::string trackDawId, std::optional<std::string> contentId, std::string audioPath)
{
    Clip clip;
    clip.trackDawId = std::move (trackDawId);
    clip.time.emplace ("0");
    clip.duration.emplace ("4");
    Content content;
    content.kind = ContentKind::audio;
    content.dawId = std::move (contentId);
    content.audioPath = std::move (audioPath);
    clip.contents.push_back (std::move (content));
    return clip;
}

Clip sceneClip (std::string trackDawId, std::string sceneDawId, std::optional<std::string> slotDawId,
                std::vector<Note> notes)
{
    // Time "0" and the fixed length are inherited from the arrangement clip; the placement and the
    // two ids below turn it into a scene clip.
    auto clip = notesClip (std::move (trackDawId), std::nullopt, std::move (notes));
    clip.placement = Placement::scene;
    clip.sceneDawId = std::move (sceneDawId);
    clip.slotDawId = std::move (slotDawId);
    return clip;
}

void nestTooDeep (Clip& clip)
{
    Clip* deepest = &clip;
    // One clip is added per round, so a limit of 3 would give a chain of three clips below `clip`.
    for (int level = 1; level <= maxClipNesting; ++level)
    {
        deepest->innerClips.emplace_back().placement = Placement::inner;
        // Fetched after the insertion, since growing a vector may move its elements. Later rounds
        // grow only the new clip's own vector, so the pointer stays good until it is replaced.
        deepest = &deepest->innerClips.back();
    }
}

ClipAnalysis knownAnalysis()
{
    ClipAnalysis analysis;
    analysis.noteCount = Value<std::int64_t>::of (0, Origin::computed);
    analysis.pitchLow = Value<std::int32_t>::of (60, Origin::computed);
    analysis.pitchHigh = Value<std::int32_t>::of (64, Origin::computed);
    analysis.key = Value<std::string>::of ("C major", Origin::computed);
    analysis.keyFits = Value<std::int64_t>::of (1, Origin::computed);
    analysis.fingerprint = Value<std::string>::of ("fa1-1", Origin::computed);
    analysis.usedTicks = Value<std::int64_t>::of (3840, Origin::computed);
    // An empty list that is known differs from Value::none, which holds a reason in place of a
    // value.
    analysis.usedNotes = Value<std::vector<UsedNote>>::of ({}, Origin::computed);
    analysis.usedExpressions = Value<UsedExpressions>::of ({}, Origin::computed);
    analysis.similarity = Value<SimilarityFeatures>::of ({}, Origin::computed);
    analysis.labels = Value<std::vector<LabelFound>>::of ({}, Origin::computed);
    return analysis;
}

Project project (std::string path, std::string checksum)
{
    Project p;
    p.path = std::move (path);
    p.sourceFormat = "dawproject";
    p.sourceChecksum = std::move (checksum);
    p.sourceModified = 1700000000000;
    p.sourceSize = 1234;
    p.tracks.push_back (track ("t1", "Bass"));
    return p;
}

void LibraryFixture::SetUp()
{
    file = juce::File (freshFolder ("library").string()).getChildFile ("tonvik.db");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a closed
    // database.
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
}

juce::String LibraryFixture::write (const Project& p, const PackedProject* packed)
{
    // IMMEDIATE takes SQLite's write lock at once, so a competing writer shows up here and not
    // halfway through the write.
    if (! db.execute ("BEGIN IMMEDIATE"))
        return db.lastError;
    const auto error = ProjectWriter::write (db, p, result, nullptr, packed);
    // An empty string means success. Both branches end the transaction, so the next write on this
    // connection can begin its own.
    db.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK");
    return error;
}

void LibraryFixture::exec (const std::string& sql)
{
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE (db.execute (juce::String::fromUTF8 (sql.c_str()))) << db.lastError;
}

std::vector<Row> LibraryFixture::rows (const std::string& sql)
{
    std::vector<Row> all;
    TonvikDatabase::Statement statement (db, juce::String::fromUTF8 (sql.c_str()));
    // ASSERT cannot be used in a function that returns a value, hence EXPECT followed by a return
    // of its own.
    EXPECT_NE (statement.stmt, nullptr) << db.lastError << " in " << sql;
    if (statement.stmt == nullptr)
        return all;
    while (sqlite3_step (statement.stmt) == SQLITE_ROW)
    {
        // Cells are kept as strings of their own, because the next step invalidates SQLite's
        // column text.
        Row row;
        for (int c = 0; c < sqlite3_column_count (statement.stmt); ++c)
            row.push_back (TonvikRead::text (statement.stmt, c));
        all.push_back (std::move (row));
    }
    return all;
}

std::optional<std::string> LibraryFixture::text (const std::string& sql)
{
    const auto all = rows (sql);
    // None covers three cases: no row, a row without columns, and NULL in the first column, since
    // the cell is itself an optional.
    return all.empty() || all.front().empty() ? std::nullopt : all.front().front();
}

long long LibraryFixture::number (const std::string& sql)
{
    const auto value = text (sql);
    // -1 also results when the query itself yields -1, so use `text` where that matters. Text that
    // does not start with a number makes std::stoll throw.
    return value.has_value() ? std::stoll (*value) : -1;
}
} // namespace tonvik::test
