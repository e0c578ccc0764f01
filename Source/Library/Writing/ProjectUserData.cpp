/*
 * Keeps what the user has set for a project in its `user_project_data` row, keyed by project uid,
 * and deletes removed projects for good. Most setters build an upsert, run it and then drop the
 * row if it no longer holds anything, so a missing row and an all-default row mean the same.
 * Removal is two-step: a project is first marked with `removed_at`, and only a marked one can be
 * purged. Functions return an empty string on success and an error text otherwise.
 */
#include "Library/Writing/ProjectUserData.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/SqlRow.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <functional>

namespace ProjectUserData
{
namespace
{
    /** One insert that, for a uid that already has a row, updates only `updates`. */
    juce::String upsertSql (const juce::String& columns, const char* values, const juce::String& updates)
    {
        // `?1` is the uid, so `values` starts at `?2`. With columns "updated_at, favorite" and
        // values "?2, ?3" the insert names three columns and binds three values. The texts are
        // joined into the SQL unescaped, so pass only fixed column names here and bind user input.
        return juce::String ("INSERT INTO user_project_data (project_uid, ") + columns + ") VALUES (?1, " + values
               + ") ON CONFLICT (project_uid) DO UPDATE SET " + updates;
    }

    // Expects a row with its values already bound. If the write fails, the erase is not attempted
    // and the write's error is returned.
    juce::String thenErase (TonvikDatabase& database, SqlRow& row, const juce::String& uid)
    {
        if (! row.run())
            return row.why;
        return eraseIfEmpty (database, uid);
    }

    std::string utf8 (const juce::String& text)
    {
        return text.toStdString();
    }

    /** Inserts or updates one column and updated_at, then erases an empty row. */
    juce::String setColumn (TonvikDatabase& database, const juce::String& uid, const juce::String& column,
                            std::int64_t now, const std::function<void (SqlRow&)>& bindValue)
    {
        SqlRow row (database, upsertSql ("updated_at, " + column, "?2, ?3",
                                         column + " = excluded." + column + ", updated_at = excluded.updated_at"));
        // Values bind in placeholder order: uid, time, then the one value that `bindValue` must
        // add as `?3`.
        row.text (utf8 (uid)).integer (now);
        bindValue (row);
        return thenErase (database, row, uid);
    }
} // namespace

juce::String setFavorite (TonvikDatabase& database, const juce::String& uid, bool favorite, std::int64_t now)
{
    // Stored as 0 or 1 because `eraseIfEmpty` compares the flag with 0; clearing the last setting
    // therefore also deletes the row.
    return setColumn (database, uid, "favorite", now, [favorite] (SqlRow& row) { row.integer (favorite ? 1 : 0); });
}

juce::String setMasterPath (TonvikDatabase& database, const juce::String& uid, const juce::String& path,
                            std::int64_t now)
{
    // The schema refuses an empty master path; none is NULL.
    return setColumn (database, uid, "master_path", now, [&path] (SqlRow& row)
                      { path.isEmpty() ? row.null() : row.text (utf8 (path)); });
}

// No year stores NULL, which clears an earlier one and lets the row count as empty again.
juce::String setUserYear (TonvikDatabase& database, const juce::String& uid, std::optional<std::int32_t> year,
                          std::int64_t now)
{
    return setColumn (database, uid, "user_year", now, [year] (SqlRow& row)
                      { year.has_value() ? row.integer (*year) : row.null(); });
}

juce::String setDnaExcluded (TonvikDatabase& database, const juce::String& uid, bool excluded, std::int64_t now)
{
    return setColumn (database, uid, "dna_excluded", now, [excluded] (SqlRow& row) { row.integer (excluded ? 1 : 0); });
}

// Needs no erase afterwards: `last_opened_at` is now set, so the row cannot be empty.
juce::String markOpened (TonvikDatabase& database, const juce::String& uid, std::int64_t now)
{
    SqlRow row (database, upsertSql ("updated_at, last_opened_at", "?2, ?2",
                                     "last_opened_at = excluded.last_opened_at, updated_at = excluded.updated_at"));
    row.text (utf8 (uid)).integer (now).run();
    return row.why;
}

juce::String rename (TonvikDatabase& database, const juce::String& uid, const juce::String& name, std::int64_t now)
{
    // The NULL for `removed_at` applies only to a new row. On conflict that column is not updated,
    // so renaming a removed project leaves it removed.
    SqlRow row (database, upsertSql ("display_name, removed_at, updated_at", "?2, NULL, ?3",
                                     "display_name = excluded.display_name, updated_at = excluded.updated_at"));
    row.text (utf8 (uid));
    // A name of only spaces trims to nothing and is stored as NULL, which clears the display name.
    const auto trimmed = name.trim();
    if (trimmed.isEmpty())
        row.null();
    else
        row.text (utf8 (trimmed));
    row.integer (now);
    return thenErase (database, row, uid);
}

juce::String remove (TonvikDatabase& database, const juce::String& uid, std::int64_t now)
{
    // On conflict the display name is left alone, so it is still there after `restore`.
    SqlRow row (database, upsertSql ("display_name, removed_at, updated_at", "NULL, ?2, ?2",
                                     "removed_at = excluded.removed_at, updated_at = excluded.updated_at"));
    row.text (utf8 (uid)).integer (now).run();
    return row.why;
}

juce::String restore (TonvikDatabase& database, const juce::String& uid, std::int64_t now)
{
    // A plain UPDATE, since a project without a row has no mark to clear; it then changes nothing
    // and reports no error.
    SqlRow row (database, "UPDATE user_project_data SET removed_at = NULL, updated_at = ?2 WHERE project_uid = ?1");
    row.text (utf8 (uid)).integer (now);
    return thenErase (database, row, uid);
}

juce::String eraseIfEmpty (TonvikDatabase& database, const juce::String& uid)
{
    // `updated_at` is not tested, as a time alone is no user data. A new user column must be added
    // to this condition, or rows holding only that column would be deleted.
    SqlRow row (database, "DELETE FROM user_project_data WHERE project_uid = ?1 AND display_name IS NULL "
                          "AND removed_at IS NULL AND favorite = 0 AND last_opened_at IS NULL "
                          "AND master_path IS NULL AND user_year IS NULL AND dna_excluded = 0");
    row.text (utf8 (uid)).run();
    return row.why;
}

juce::String purge (TonvikDatabase& database, const juce::String& uid)
{
    // Read before the deletions, because `import_log` is keyed by path and the path is found only
    // in the `projects` row.
    std::string path;
    {
        TonvikDatabase::Statement select (database, "SELECT p.path FROM projects p "
                                                    "JOIN user_project_data u ON u.project_uid = p.uid "
                                                    "WHERE p.uid = ?1 AND u.removed_at IS NOT NULL");
        if (select.stmt == nullptr)
            return database.lastError;
        if (! StatementBind::text (select.stmt, 1, uid))
            return TonvikRead::stepError (select.stmt);

        const int rc = sqlite3_step (select.stmt);
        // Also the answer for an unknown uid, since the join needs both a `projects` row and a
        // removal mark.
        if (rc == SQLITE_DONE)
            return "Project is not removed";
        if (rc != SQLITE_ROW)
            return TonvikRead::stepError (select.stmt);
        path = TonvikRead::text (select.stmt, 0).value_or (std::string());
    }

    const auto key = utf8 (uid);
    struct Deletion
    {
        const char* sql;
        // A reference, so `key`, `path` and `embeddedPattern` must outlive the array.
        const std::string& value;
    };
    // For uid "ab1" the pattern is "emb:ab1:%". The colon after the uid keeps it from matching
    // keys of "ab12".
    const std::string embeddedPattern = "emb:" + key + ":%";
    // Each sample's tags and each clip's tags go with their rows through the schema.
    const Deletion deletions[] = {
        { "DELETE FROM user_sample_data WHERE sample_key LIKE ?1", embeddedPattern },
        { "DELETE FROM user_clip_data WHERE project_uid = ?1", key },
        { "DELETE FROM user_track_settings WHERE project_uid = ?1", key },
        { "DELETE FROM import_log WHERE project_path = ?1", path },
        { "DELETE FROM projects WHERE uid = ?1", key },
        { "DELETE FROM user_project_data WHERE project_uid = ?1", key },
    };

    // Runs in array order and stops at the first error. The `projects` row and the removal mark go
    // last, so if an earlier deletion fails, the select above still finds the project and the
    // purge can be repeated.
    for (const auto& deletion : deletions)
    {
        SqlRow row (database, deletion.sql);
        if (! row.text (deletion.value).run())
            return row.why;
    }
    return {};
}

juce::String purgeAllRemoved (TonvikDatabase& database)
{
    // The uids are collected first, so that `purge` does not delete rows from the tables the
    // select is still stepping through.
    juce::StringArray uids;
    {
        TonvikDatabase::Statement select (database, "SELECT p.uid FROM projects p "
                                                    "JOIN user_project_data u ON u.project_uid = p.uid "
                                                    "WHERE u.removed_at IS NOT NULL");
        if (select.stmt == nullptr)
            return database.lastError;

        if (auto error = QueryHelpers::eachRow (select.stmt, [&] { uids.add (TonvikRead::string (select.stmt, 0)); });
            error.isNotEmpty())
            return error;
    }

    // The first failure ends the loop, leaving the uids after it unpurged.
    for (const auto& uid : uids)
        if (auto error = purge (database, uid); error.isNotEmpty())
            return error;
    return {};
}
} // namespace ProjectUserData
