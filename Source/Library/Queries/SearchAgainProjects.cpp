/*
 * Selects project paths with one statement whose EXISTS tests are joined by OR. A project that
 * meets several tests, or one test through many samples, therefore still gives a single row.
 */
#include "Library/Queries/SearchAgainProjects.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace SearchAgainProjects
{
juce::String load (TonvikDatabase& database, bool includeUnresolved, juce::StringArray& paths)
{
    paths.clear();
    // ?1 switches the first two tests on or off; the others apply regardless. In the last one a
    // choice with an empty scope answers only missing samples whose lookup_scope is empty too,
    // while a choice scoped to the project's uid answers them whatever their lookup_scope is. The
    // outer join keeps projects that have no user data row.
    TonvikDatabase::Statement select (
        database,
        "SELECT p.path FROM projects p LEFT JOIN user_project_data u ON u.project_uid = p.uid "
        "WHERE p.available = 1 AND u.removed_at IS NULL AND ("
        " (?1 AND EXISTS (SELECT 1 FROM missing_samples m WHERE m.project_id = p.id))"
        " OR (?1 AND EXISTS (SELECT 1 FROM sample_refs r WHERE r.project_id = p.id AND r.state IN "
        "     ('nicht_gefunden', 'mehrdeutig', 'nicht_zugaenglich', 'kopf_nicht_lesbar')))"
        " OR EXISTS (SELECT 1 FROM samples s WHERE s.project_id = p.id AND s.sample_folder IS NOT NULL)"
        " OR EXISTS (SELECT 1 FROM missing_samples m WHERE m.project_id = p.id AND m.folder_matches IS NOT NULL)"
        " OR EXISTS (SELECT 1 FROM samples s WHERE s.project_id = p.id AND s.choice_id IS NOT NULL)"
        " OR EXISTS (SELECT 1 FROM missing_samples m WHERE m.project_id = p.id AND m.choice_id IS NOT NULL)"
        " OR EXISTS (SELECT 1 FROM missing_samples m JOIN user_sample_choices c"
        "     ON c.lookup_path = m.lookup_path AND c.lookup_size = m.lookup_size"
        "     WHERE m.project_id = p.id AND ((c.scope = '' AND m.lookup_scope = '') OR c.scope = p.uid))"
        ") ORDER BY p.path");
    if (select.stmt == nullptr)
        return database.lastError;
    if (! StatementBind::integer (select.stmt, 1, includeUnresolved ? 1 : 0))
        return TonvikRead::stepError (select.stmt);

    auto error = QueryHelpers::eachRow (select.stmt, [&] { paths.add (TonvikRead::string (select.stmt, 0)); });
    // Rows read before the failure are dropped, so a caller does not take a partial list for the
    // whole.
    if (error.isNotEmpty())
        paths.clear();
    return error;
}
} // namespace SearchAgainProjects
