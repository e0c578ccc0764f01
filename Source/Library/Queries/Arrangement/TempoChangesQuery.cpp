/*
 * Reads one project's stored tempo and time-signature changes into the caller's list, with
 * QueryHelpers::eachRowOf running the statement and the callback turning each row into one entry.
 */
#include "Library/Queries/Arrangement/TempoChangesQuery.h"

#include "Library/Database/QueryHelpers.h"

#include <sqlite3.h>

namespace TonvikQueries
{
juce::String readTempoChanges (TonvikDatabase& database, long long projectId, std::vector<tonvik::TempoChange>& changes)
{
    changes.clear();

    return QueryHelpers::eachRowOf (database,
                                    "SELECT time, kind, tempo, form, numerator, denominator, origin "
                                    "FROM project_tempo_changes WHERE project_id=?1 ORDER BY position",
                                    projectId, [&] (sqlite3_stmt* stmt)
    {
        // Column numbers count the SELECT list from 0, so a column added in the middle shifts the
        // later reads. The object is moved away below, hence a fresh one per row.
        tonvik::TempoChange change;
        change.time = TonvikRead::text (stmt, 0);
        change.kind = TonvikRead::text (stmt, 1);
        change.tempo = TonvikRead::text (stmt, 2);
        change.form = TonvikRead::text (stmt, 3);
        change.numerator = sqlite3_column_int (stmt, 4);
        change.denominator = sqlite3_column_int (stmt, 5);
        change.origin = QueryHelpers::bytes (stmt, 6);
        changes.push_back (std::move (change));
    });
}
} // namespace TonvikQueries
