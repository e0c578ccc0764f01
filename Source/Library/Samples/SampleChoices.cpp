/*
 * Stores, loads and deletes sample choices and finds the projects they touch. Writing goes through
 * one shared INSERT whose conflict clause decides whether a new choice replaces the stored one or
 * gives way to it; the row's id is then looked up by key. An action id ties choices together: it
 * is drawn first, stored with each choice, and later used to delete them as a group. The path
 * queries share a helper that runs one statement per choice and merges the results.
 */
#include "Library/Samples/SampleChoices.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/SqlRow.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <set>

namespace SampleChoices
{
namespace
{
    // A column without text gives an empty string, so callers cannot tell the two apart.
    std::string textOf (sqlite3_stmt* stmt, int column)
    {
        return TonvikRead::text (stmt, column).value_or (std::string());
    }

    // Shared by loadAll and forgetAction. The clause goes into the SQL as it stands, so it must be
    // fixed text; the one variable value is bound as ?1.
    juce::String loadWhere (TonvikDatabase& database, const char* whereClause, std::int64_t actionId,
                            std::vector<SampleChoice>& out)
    {
        out.clear();
        TonvikDatabase::Statement select (database, juce::String ("SELECT id, scope, lookup_path, lookup_size, chosen_path, "
                                                                  "rule, action_id FROM user_sample_choices ")
                                                        + whereClause + " ORDER BY id");
        if (select.stmt == nullptr)
            return database.lastError;
        // Without a parameter the bind is refused and changes nothing.
        StatementBind::integer (select.stmt, 1, actionId);

        auto* stmt = select.stmt;
        auto error = QueryHelpers::eachRow (stmt, [&]
        {
            // The values fill SampleChoice by position. The column list above, these indexes and
            // the order of the struct's fields must change together.
            out.push_back ({ sqlite3_column_int64 (stmt, 0), textOf (stmt, 1), textOf (stmt, 2), textOf (stmt, 3),
                             textOf (stmt, 4), textOf (stmt, 5), sqlite3_column_int64 (stmt, 6) });
        });
        if (error.isNotEmpty())
            out.clear();
        return error;
    }

    // Looks the row up by its key because SQLite's last insert id does not name the row when a
    // conflict turned the insert into an update. Finding no row is an error here, and choice.id
    // then keeps its old value.
    juce::String findId (TonvikDatabase& database, SampleChoice& choice)
    {
        TonvikDatabase::Statement select (database, "SELECT id FROM user_sample_choices "
                                                    "WHERE scope = ?1 AND lookup_path = ?2 AND lookup_size = ?3");
        if (select.stmt == nullptr)
            return database.lastError;

        if (StatementBind::text (select.stmt, 1, choice.scope) && StatementBind::text (select.stmt, 2, choice.lookupPath)
            && StatementBind::text (select.stmt, 3, choice.lookupSize) && sqlite3_step (select.stmt) == SQLITE_ROW)
        {
            choice.id = sqlite3_column_int64 (select.stmt, 0);
            return {};
        }
        return "Wahl nach dem Speichern nicht wiedergefunden: " + TonvikRead::stepError (select.stmt);
    }

    // The order of the calls is the order of ?1 to ?7 in insertSql. The current time is passed on
    // each call, but is stored only when a new row is made.
    bool insertChoice (SqlRow& insert, const SampleChoice& choice)
    {
        return insert.text (choice.scope)
            .text (choice.lookupPath)
            .text (choice.lookupSize)
            .text (choice.chosenPath)
            .text (choice.rule)
            .integer (choice.actionId)
            .integer (juce::Time::currentTimeMillis())
            .run();
    }

    // Ends after the conflict target, so each user must append DO UPDATE or DO NOTHING to complete
    // the statement.
    const char* const insertSql = "INSERT INTO user_sample_choices (scope, lookup_path, lookup_size, chosen_path, rule, "
                                  "action_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                                  "ON CONFLICT (scope, lookup_path, lookup_size) ";

    using BindChoice = std::function<bool (sqlite3_stmt*, const SampleChoice&)>;

    /** Runs the query once per choice and gathers the paths it yields, once each, sorted. */
    juce::String collectPaths (TonvikDatabase& database, const char* sql, const std::vector<SampleChoice>& choices,
                               const BindChoice& bind, juce::StringArray& paths)
    {
        paths.clear();
        TonvikDatabase::Statement select (database, sql);
        if (select.stmt == nullptr)
            return database.lastError;

        // Merges the results of all choices: if one yields a and b and the next b and c, the
        // outcome is a, b, c. The paths move to the output only after the last choice succeeded,
        // so an error on the way leaves it empty.
        std::set<juce::String> found;
        for (const auto& choice : choices)
        {
            if (! bind (select.stmt, choice))
                return TonvikRead::stepError (select.stmt);
            if (auto error = QueryHelpers::eachRow (select.stmt, [&] { found.insert (TonvikRead::string (select.stmt, 0)); });
                error.isNotEmpty())
                return error;
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the next choice depends on this.
            select.reset();
        }

        for (const auto& path : found)
            paths.add (path);
        return {};
    }
} // namespace

juce::String loadAll (TonvikDatabase& database, std::vector<SampleChoice>& choices)
{
    // An empty clause has no ?1, so the 0 is not used.
    return loadWhere (database, "", 0, choices);
}

juce::String save (TonvikDatabase& database, SampleChoice& choice)
{
    // "excluded" names the values of the insert that met the conflict. created_at is not in the
    // list and so keeps its stored value.
    SqlRow insert (database, juce::String (insertSql)
                                 + "DO UPDATE SET chosen_path = excluded.chosen_path, rule = excluded.rule, "
                                   "action_id = excluded.action_id");
    if (! insertChoice (insert, choice))
        return insert.why;
    return findId (database, choice);
}

juce::String saveFollowFind (TonvikDatabase& database, SampleChoice& choice)
{
    SqlRow insert (database, juce::String (insertSql) + "DO NOTHING");
    if (! insertChoice (insert, choice))
        return insert.why;

    // The change count tells the two outcomes apart: 1 after an insert, 0 when the key was taken.
    // It must be read before another write on this connection replaces it.
    if (database.changes() != 0)
        return findId (database, choice);
    choice.id = 0;
    return {};
}

// Only computes the id and reserves nothing; it counts as used once a choice is saved with it.
juce::String nextActionId (TonvikDatabase& database, std::int64_t& actionId)
{
    TonvikDatabase::Statement select (database, "SELECT coalesce (max (action_id), 0) FROM user_sample_choices");
    if (select.stmt == nullptr)
        return database.lastError;
    if (sqlite3_step (select.stmt) != SQLITE_ROW)
        return TonvikRead::stepError (select.stmt);

    // With 5000 stored and a clock at 4000 the result is 5001, so a clock set back cannot repeat
    // an id; with the clock at 9000 it is 9000. An empty table gives 0 + 1, and the clock decides.
    actionId = std::max<std::int64_t> (sqlite3_column_int64 (select.stmt, 0) + 1, juce::Time::currentTimeMillis());
    return {};
}

juce::String forget (TonvikDatabase& database, std::int64_t id)
{
    SqlRow row (database, "DELETE FROM user_sample_choices WHERE id = ?1");
    // The result of run is not needed, because why carries the error text.
    row.integer (id).run();
    return row.why;
}

juce::String forgetAction (TonvikDatabase& database, std::int64_t actionId, std::vector<SampleChoice>& forgotten)
{
    // Has to come before the DELETE, which leaves nothing to read. An unknown action gives an
    // empty list and no error.
    if (auto error = loadWhere (database, "WHERE action_id = ?1", actionId, forgotten); error.isNotEmpty())
        return error;

    SqlRow row (database, "DELETE FROM user_sample_choices WHERE action_id = ?1");
    if (! row.integer (actionId).run())
    {
        // The deletion failed, so these choices must not be reported as forgotten.
        forgotten.clear();
        return row.why;
    }
    return {};
}

// The look-up test finds projects where a choice could apply, and the two tests on ?4 those where
// it has already been applied. An empty ?3 opens the look-up test to every project. Keys and ids
// come from the passed records; user_sample_choices is not read.
juce::String affectedProjectPaths (TonvikDatabase& database, const std::vector<SampleChoice>& choices,
                                   juce::StringArray& paths)
{
    return collectPaths (database,
                         "SELECT p.path FROM projects p LEFT JOIN user_project_data u ON u.project_uid = p.uid "
                         "WHERE p.available = 1 AND u.removed_at IS NULL"
                         " AND (EXISTS (SELECT 1 FROM missing_samples m WHERE m.project_id = p.id"
                         "      AND m.lookup_path = ?1 AND m.lookup_size = ?2 AND (?3 = '' OR p.uid = ?3))"
                         "  OR EXISTS (SELECT 1 FROM samples s WHERE s.project_id = p.id AND s.choice_id = ?4)"
                         "  OR EXISTS (SELECT 1 FROM missing_samples m WHERE m.project_id = p.id AND m.choice_id = ?4))",
                         choices,
                         [] (sqlite3_stmt* stmt, const SampleChoice& choice)
                         {
                             // Binding stops at the first failure, and collectPaths then returns
                             // without running the query for this choice.
                             return StatementBind::text (stmt, 1, choice.lookupPath)
                                    && StatementBind::text (stmt, 2, choice.lookupSize)
                                    && StatementBind::text (stmt, 3, choice.scope)
                                    && StatementBind::integer (stmt, 4, choice.id);
                         },
                         paths);
}

// DISTINCT folds the samples that one choice placed in the same project; repeats across choices
// fall away in collectPaths. Only samples are looked at, not missing ones, and without the look-up
// key.
juce::String appliedProjectPaths (TonvikDatabase& database, const std::vector<SampleChoice>& choices,
                                  juce::StringArray& paths)
{
    return collectPaths (database,
                         "SELECT DISTINCT p.path FROM projects p JOIN samples s ON s.project_id = p.id "
                         "WHERE s.choice_id = ?1",
                         choices,
                         [] (sqlite3_stmt* stmt, const SampleChoice& choice)
                         { return StatementBind::integer (stmt, 1, choice.id); },
                         paths);
}

juce::String missingKeysOf (TonvikDatabase& database, std::int64_t projectId, std::vector<MissingKey>& keys)
{
    keys.clear();
    // Rows with a NULL lookup_path are left out, since without it no choice can be matched to
    // them.
    TonvikDatabase::Statement select (database, "SELECT id, file_name, expected_path, lookup_path, lookup_size, "
                                                "lookup_scope FROM missing_samples "
                                                "WHERE project_id = ?1 AND lookup_path IS NOT NULL ORDER BY id");
    if (select.stmt == nullptr)
        return database.lastError;
    if (! StatementBind::integer (select.stmt, 1, projectId))
        return TonvikRead::stepError (select.stmt);

    auto* stmt = select.stmt;
    auto error = QueryHelpers::eachRow (stmt, [&]
    {
        // Filled by position, so the column order must match the fields of MissingKey. A NULL in
        // the other text columns arrives as an empty string.
        keys.push_back ({ sqlite3_column_int64 (stmt, 0), textOf (stmt, 1), textOf (stmt, 2), textOf (stmt, 3),
                          textOf (stmt, 4), textOf (stmt, 5) });
    });
    if (error.isNotEmpty())
        keys.clear();
    return error;
}
} // namespace SampleChoices
