/*
 * Stores one project inside the caller's transaction, either at once or partly kept in a group's
 * buffers. The write settles the uid first: a known path keeps its uid and loses its old row, a
 * new path gets a fresh uid and perhaps a source to copy user data from. Then the project row goes
 * in, then its tree, then the copied user data, and last the user's clip rows are matched against
 * the new clips. The helpers share one WriteContext, which carries uid, project id, time and
 * buffers from step to step. A non-empty text from a helper ends the write at once.
 */
#include "Library/Writing/ProjectWriter.h"

#include "Library/Writing/DeferredRows.h"
#include "Library/Writing/ProjectTree.h"
#include "Library/Queries/DerivedRows.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/RowBinding.h"
#include "Library/Database/StatementBind.h"
#include "Library/Writing/StoredValues.h"
#include "Library/Places/TonvikRead.h"
#include "Library/Writing/WriteContext.h"

#include <sqlite3.h>

#include <optional>

namespace
{
using QueryHelpers::utf8;

// A NULL column comes back as an empty string, the same as an empty text.
std::string columnText (sqlite3_stmt* stmt, int column)
{
    return TonvikRead::text (stmt, column).value_or (std::string());
}

void logImport (WriteContext& context, const char* outcome, const juce::String& message)
{
    // The line is only buffered here and reaches the database when the buffer is written out, so
    // log lines of a grouped write appear with writeGroup. It carries the project's path, not its
    // uid.
    context.deferred.importLog.text (context.project.path).integer (context.now).text (outcome).text (message.toStdString());
}

/** The project of the same checksum whose user data was touched last (ties to the smallest
    uid); empty when none was ever touched. */
juce::String findCopySource (WriteContext& context, std::string& sourceUid)
{
    // Nearly every new file has a checksum of its own, and the search below costs many times
    // this look: without a project of the same checksum there is nothing to copy from.
    {
        // The block finalises this statement before the larger query is prepared.
        TonvikDatabase::Statement same (context.database, "SELECT 1 FROM projects WHERE source_checksum = ?1 LIMIT 1");
        if (same.stmt == nullptr)
            return context.database.lastError;
        StatementBind::text (same.stmt, 1, context.project.sourceChecksum);
        const int rc = sqlite3_step (same.stmt);
        // No match is a success: the error text is empty and sourceUid stays empty, which the
        // caller reads as nothing to copy.
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return juce::String ("Kopierquelle: ") + sqlite3_errstr (rc);
    }

    // An "emb:<uid>:" key range: ':' + 1 is ';', so the range is exactly the prefix's keys.
    TonvikDatabase::Statement query (context.database, R"sql(
SELECT uid FROM (
    SELECT p.uid AS uid, MAX (
        COALESCE ((SELECT MAX (updated_at) FROM user_clip_data WHERE project_uid = p.uid), 0),
        COALESCE ((SELECT MAX (updated_at) FROM user_track_settings WHERE project_uid = p.uid), 0),
        COALESCE ((SELECT MAX (updated_at) FROM user_sample_data
                   WHERE sample_key >= 'emb:' || p.uid || ':' AND sample_key < 'emb:' || p.uid || ';'), 0)) AS touched
    FROM projects p WHERE p.source_checksum = ?1)
WHERE touched > 0 ORDER BY touched DESC, uid ASC LIMIT 1)sql");
    // A project's `touched` is the newest of three times. With clip data at 500, no track settings
    // and an embedded sample at 900 it is 900, and beats a project at 700. The COALESCE calls are
    // needed because SQLite's MAX with several arguments is NULL as soon as one of them is NULL. A
    // project without such rows gets 0 and is filtered out.
    if (query.stmt == nullptr)
        return context.database.lastError;

    StatementBind::text (query.stmt, 1, context.project.sourceChecksum);
    const int rc = sqlite3_step (query.stmt);
    if (rc == SQLITE_ROW)
        sourceUid = columnText (query.stmt, 0);
    else if (rc != SQLITE_DONE)
        return juce::String ("Kopierquelle: ") + sqlite3_errstr (rc);
    return {};
}

// Copies clip data with tags, track settings, and embedded sample data with tags from one uid to
// the other. The source's rows stay as they are, and its user_project_data row is not copied.
// updated_at comes over unchanged, so copying does not count as a new touch.
juce::String copyUserDataFrom (WriteContext& context, const std::string& sourceUid)
{
    auto& db = context.database;
    const auto& uid = context.uid;

    // Orphaned rows stay behind. There is no conflict clause, so this relies on the target uid
    // having no clip rows yet, which holds because write copies only to a uid it has just made.
    SqlRow clipRows (db, R"sql(
INSERT INTO user_clip_data (project_uid, use_key_raw, use_ordinal, rating, favourite, comment, content_hash,
                            updated_at, orphaned_at)
SELECT ?1, use_key_raw, use_ordinal, rating, favourite, comment, content_hash, updated_at, NULL
FROM user_clip_data WHERE project_uid = ?2 AND orphaned_at IS NULL)sql");
    if (! clipRows.text (uid).text (sourceUid).run())
        return clipRows.why;
    context.result.copiedClipRows = db.changes();

    // The join leaves out tags of orphaned source rows, since those rows were not copied and their
    // tags would belong to nothing.
    SqlRow clipTags (db, R"sql(
INSERT INTO clip_tags (project_uid, use_key_raw, use_ordinal, tag_id)
SELECT ?1, t.use_key_raw, t.use_ordinal, t.tag_id FROM clip_tags t
JOIN user_clip_data u ON u.project_uid = t.project_uid AND u.use_key_raw = t.use_key_raw
                      AND u.use_ordinal = t.use_ordinal
WHERE t.project_uid = ?2 AND u.orphaned_at IS NULL)sql");
    if (! clipTags.text (uid).text (sourceUid).run())
        return clipTags.why;

    SqlRow trackSettings (db, R"sql(
INSERT INTO user_track_settings (project_uid, track_daw_id, volume, muted, solo, instrument_kind, instrument_program,
                                 updated_at)
SELECT ?1, track_daw_id, volume, muted, solo, instrument_kind, instrument_program, updated_at
FROM user_track_settings WHERE project_uid = ?2
ON CONFLICT (project_uid, track_daw_id) DO NOTHING)sql");
    if (! trackSettings.text (uid).text (sourceUid).run())
        return trackSettings.why;

    // Both sample statements are prepared once and run again for each path. A source key without a
    // row selects nothing and so inserts nothing, and a row already under the new key wins.
    SqlRow sampleData (db, R"sql(
INSERT INTO user_sample_data (sample_key, rating, favourite, comment, updated_at)
SELECT ?1, rating, favourite, comment, updated_at FROM user_sample_data WHERE sample_key = ?2
ON CONFLICT (sample_key) DO NOTHING)sql");
    SqlRow sampleTags (db, R"sql(
INSERT INTO sample_tags (sample_key, tag_id) SELECT ?1, tag_id FROM sample_tags WHERE sample_key = ?2
ON CONFLICT (sample_key, tag_id) DO NOTHING)sql");

    for (const auto& path : context.embeddedSamplePaths)
    {
        // For the path "kick.wav", source uid A and new uid B, the data under "emb:A:kick.wav" is
        // copied to "emb:B:kick.wav". The layout must match the key range in findCopySource.
        const auto oldKey = "emb:" + sourceUid + ":" + path;
        const auto newKey = "emb:" + uid + ":" + path;
        if (! sampleData.text (newKey).text (oldKey).run())
            return sampleData.why;
        if (! sampleTags.text (newKey).text (oldKey).run())
            return sampleTags.why;
    }
    return {};
}

/** `userRows` is false for a new uid that took no user data: it has no user rows to mark or count. */
juce::String resolveUserData (WriteContext& context, bool userRows)
{
    auto& db = context.database;

    // The project's clips are those this write made, so their keys are known without a query;
    // they are logged in the byte order of the keys.
    for (const auto& key : context.ambiguousUseKeys)
    {
        logImport (context, "ambiguous_key", "zwei verschiedene Clips unter der Kennung " + utf8 (key));
        ++context.result.ambiguousKeys;
    }

    // Ambiguous keys are logged before this exit, so a new project without user data reports them
    // too.
    if (! userRows)
        return {};

    // A row stays attached only while its key and ordinal name a clip and every clip under
    // that key has one content; the hash the row was made with is deliberately not compared.
    SqlRow orphans (db, R"sql(
UPDATE user_clip_data SET orphaned_at =
    CASE WHEN EXISTS (SELECT 1 FROM clips c WHERE c.project_id = ?1 AND c.use_key_raw = user_clip_data.use_key_raw
                                               AND c.use_ordinal = user_clip_data.use_ordinal)
          AND (SELECT COUNT (DISTINCT c.content_hash) FROM clips c
               WHERE c.project_id = ?1 AND c.use_key_raw = user_clip_data.use_key_raw) = 1
         THEN NULL ELSE ?2 END
WHERE project_uid = ?3)sql");
    // If a key has ordinals 0 and 1 with equal hashes, the distinct count is 1 and rows for both
    // stay live; if the hashes differ it is 2 and both are orphaned. The update works both ways: a
    // row orphaned earlier becomes live again when its clip is back, and one that stays orphaned
    // gets the time of this write.
    if (! orphans.integer (context.projectId).integer (context.now).text (context.uid).run())
        return orphans.why;

    // The comparisons yield 1 or 0, so each SUM counts rows. Over no rows SUM is NULL, hence the
    // COALESCE.
    TonvikDatabase::Statement counts (db, "SELECT COALESCE (SUM (orphaned_at IS NULL), 0), "
                                          "COALESCE (SUM (orphaned_at IS NOT NULL), 0) "
                                          "FROM user_clip_data WHERE project_uid = ?1");
    if (counts.stmt == nullptr)
        return db.lastError;
    StatementBind::text (counts.stmt, 1, context.uid);
    if (sqlite3_step (counts.stmt) == SQLITE_ROW)
    {
        context.result.liveClipRows = sqlite3_column_int (counts.stmt, 0);
        context.result.orphanedClipRows = sqlite3_column_int (counts.stmt, 1);
    }
    return {};
}

juce::String insertProjectRow (WriteContext& context)
{
    const auto& project = context.project;
    // Built on the first call and kept, because the column list is the same for each project.
    static const auto rowSql = []
    {
        const auto& names = TreeRows::columns (TreeRows::projects);
        return RowBinding::insertSql ("projects", names.data(), names.size(), 1);
    }();
    std::optional<SqlRow> row;
    if (context.tree == nullptr)
        row.emplace (context.database, rowSql);
    else
    {
        // Noted so that a later write in the group, looking up the same path or checksum, can tell
        // that a matching row is still held back.
        context.tree->paths.insert (project.path);
        context.tree->checksums.insert (project.sourceChecksum);
    }
    return insertTreeRow (context.database, context.tree, TreeRows::projects, row ? &*row : nullptr, context.projectId,
                          [&] (auto& r)
                          {
                              // Values are matched to columns by position alone, so this chain
                              // must follow the order of TreeRows::projects. Two swapped text
                              // fields would be stored without an error.
                              r.text (context.uid).text (project.path).integer (project.available ? 1 : 0).text (project.sourceFormat)
                                  .text (project.sourceChecksum).integer (project.sourceModified).integer (project.sourceSize)
                                  .text (project.creator).text (project.schemaBuild).text (project.converterVersion)
                                  .text (project.applicationName).text (project.applicationVersion).text (project.title)
                                  .text (project.artist).text (project.genre).text (project.comment).text (project.tempo)
                                  .integer (project.tempoAutomated ? 1 : 0).text (project.timeSigNum).text (project.timeSigDen)
                                  .integer (project.timeSigAutomated ? 1 : 0).integer (context.now)
                                  .text (StoredValues::findingsWithDroppedValues (project));
                          });
}

/** Writes the group's kept tree rows, for a step that reads or deletes rows of the tree. */
juce::String showTree (WriteContext& context)
{
    if (context.tree == nullptr || context.tree->empty())
        return {};
    return context.tree->writeAndClear (context.database);
}
} // namespace

juce::String ProjectWriter::write (TonvikDatabase& database, const tonvik::Project& project, Result& result,
                                   DeferredRows* group, const PackedProject* packed,
                                   const std::optional<ScanIndex::StoredRow>* stored)
{
    result = {};
    // Takes the deferred rows when there is no group; they are written out at the end of this
    // call.
    DeferredRows own;
    WriteContext context (database, project, result, group != nullptr ? *group : own);
    // Without a group there is no tree buffer, and the project row is inserted directly.
    context.tree = group != nullptr ? &group->tree : nullptr;
    context.packed = packed;
    // Read once, so that the project row, the log lines and the orphan marks of this write carry
    // the same time.
    context.now = juce::Time::currentTimeMillis();

    if (project.path.empty())
        return "Das Projekt hat keinen Fundort";
    if (project.sourceChecksum.empty())
        return "Das Projekt hat keine Pruefsumme";

    // A project of the same path or checksum may be among the group's kept rows.
    if (context.tree != nullptr)
        if (auto error = context.tree->writeBeforeLookup (database, project.path, &project.sourceChecksum); error.isNotEmpty())
            return error;

    std::optional<std::int64_t> earlierId;
    // Three cases: a null pointer means the caller did not look, an empty optional means it looked
    // and found no row, and a value names the row to replace.
    if (stored != nullptr)
    {
        if (stored->has_value())
        {
            earlierId = (*stored)->id;
            context.uid = (*stored)->uid;
        }
    }
    else
    {
        TonvikDatabase::Statement earlier (database, "SELECT id, uid FROM projects WHERE path = ?1");
        if (earlier.stmt == nullptr)
            return database.lastError;
        StatementBind::text (earlier.stmt, 1, project.path);
        if (sqlite3_step (earlier.stmt) == SQLITE_ROW)
        {
            earlierId = sqlite3_column_int64 (earlier.stmt, 0);
            context.uid = columnText (earlier.stmt, 1);
        }
    }

    const bool replacing = earlierId.has_value();
    if (replacing)
    {
        if (auto error = showTree (context); error.isNotEmpty())
            return error;
        // The old uid is already in context.uid, so it outlives the row. The delete must come
        // before the insert, which uses the same path and uid.
        SqlRow remove (database, "DELETE FROM projects WHERE id = ?1");
        if (! remove.integer (*earlierId).run())
            return remove.why;
        // The largest ids may have gone with the old rows, so SQLite's next ones are lower.
        if (context.tree != nullptr)
            context.tree->forgetIds();
    }

    std::string copySource;
    if (! replacing)
    {
        // Only a new path looks for a copy source; a replaced project still has its user data
        // under the kept uid. The search runs before the project's own row is inserted.
        context.uid = uidText (juce::Uuid());
        if (auto error = findCopySource (context, copySource); error.isNotEmpty())
            return error;
    }

    if (auto error = insertProjectRow (context); error.isNotEmpty())
        return error;
    if (auto error = writeProjectTree (context); error.isNotEmpty())
        return error;

    if (! copySource.empty())
    {
        if (auto error = copyUserDataFrom (context, copySource); error.isNotEmpty())
            return error;
        result.copiedFrom = copySource;
        logImport (context, "copied_from", "eigene Angaben uebernommen von " + utf8 (copySource));
    }

    // Marking the user's clip rows reads this project's clips.
    const bool userRows = replacing || ! copySource.empty();
    if (userRows)
        if (auto error = showTree (context); error.isNotEmpty())
            return error;
    // Must follow the copy, so that copied rows whose clips are not in this project are marked as
    // well.
    if (auto error = resolveUserData (context, userRows); error.isNotEmpty())
        return error;

    logImport (context, "ok", replacing ? "ersetzt" : "neu");
    // This has to come after the last logImport, or the "ok" line would be lost with `own`. With a
    // group the rows wait for writeGroup.
    if (group == nullptr)
        if (auto error = own.writeAndClear (database); error.isNotEmpty())
            return error;
    result.projectId = context.projectId;
    result.uid = context.uid;
    return {};
}

juce::String ProjectWriter::writeGroup (TonvikDatabase& database, DeferredRows& group)
{
    // The same step a write without a group takes at its own end.
    return group.writeAndClear (database);
}

std::string ProjectWriter::uidText (const juce::Uuid& uuid)
{
    static constexpr char digits[] = "0123456789abcdef";
    const auto* bytes = uuid.getRawData();
    std::string text;
    text.reserve (36);
    for (int i = 0; i < 16; ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits: 32 digits
        // and 4 dashes make the 36 reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        // High half first: the byte 0xa7 gives 10 and 7, so "a7".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}
