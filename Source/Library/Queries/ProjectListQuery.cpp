/*
 * Reads the library's projects in pages, each page starting after the last row of the one before.
 * projectListSql completes a fixed SELECT with the filters, keyset condition and order of a
 * request; listProjects binds the values, runs the text and turns each row into a ProjectRow. The
 * two whole-library loads share loadProjects, which calls listProjects inside one read transaction
 * until a short page comes back, carrying the last path and id forward. The SELECT's column order,
 * the positions in readRow and the parameter numbers must stay in step.
 */
#include "Library/Queries/ProjectListQuery.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"

namespace TonvikQueries
{
namespace
{
    // readRow addresses these 28 columns by position, so a column inserted in the middle shifts
    // every later number there. WHERE 1 = 1 closes the text so that projectListSql can append each
    // condition with a leading AND.
    const char* const listBaseSql = R"sql(SELECT p.id, p.uid, p.path, p.title, u.display_name, p.available,
       p.imported_at, u.removed_at, u.favorite, u.last_opened_at,
       (SELECT count(*) FROM clips c WHERE c.project_id = p.id AND c.placement <> 'inner'),
       p.source_modified, p.tempo, p.tempo_automated, p.time_sig_num, p.time_sig_den, p.time_sig_automated,
       p.application_name, p.application_version,
       (SELECT count(*) FROM tracks t WHERE t.project_id = p.id),
       (SELECT count(*) FROM scenes s WHERE s.project_id = p.id),
       (SELECT count(*) FROM samples m WHERE m.project_id = p.id),
       pa.song_key, u.master_path, p.source_format, pa.declared_key,
       (SELECT count(*) FROM missing_samples x WHERE x.project_id = p.id),
       (SELECT count(*) FROM missing_samples x WHERE x.project_id = p.id
            AND NOT EXISTS (SELECT 1 FROM samples m WHERE m.project_id = p.id AND m.path = x.expected_path))
FROM projects p
LEFT JOIN user_project_data u ON u.project_uid = p.uid
LEFT JOIN project_analysis pa ON pa.project_id = p.id
WHERE 1 = 1)sql";

    // The numbers are zero-based positions in listBaseSql and do not follow the order of the
    // fields: the clip count is column 10, the source format column 24.
    ProjectRow readRow (sqlite3_stmt* stmt)
    {
        using TonvikRead::string;
        const auto flag = [stmt] (int column) { return sqlite3_column_int (stmt, column) != 0; };
        const auto number = [stmt] (int column) { return (std::int64_t) sqlite3_column_int64 (stmt, column); };

        ProjectRow row;
        row.id = number (0);
        row.uid = string (stmt, 1);
        row.path = string (stmt, 2);
        row.sourceFormat = string (stmt, 24);
        row.title = string (stmt, 3);
        row.displayName = string (stmt, 4);
        row.available = flag (5);
        row.importedAt = number (6);
        row.removedAt = number (7);
        row.favorite = flag (8);
        row.lastOpenedAt = number (9);
        row.sourceModified = number (11);
        row.tempo = string (stmt, 12);
        row.tempoAutomated = flag (13);
        row.timeSigNum = string (stmt, 14);
        row.timeSigDen = string (stmt, 15);
        row.timeSigAutomated = flag (16);
        row.applicationName = string (stmt, 17);
        row.applicationVersion = string (stmt, 18);
        row.songKey = string (stmt, 22);
        row.declaredKey = string (stmt, 25);
        row.masterPath = string (stmt, 23);
        row.clipCount = number (10);
        row.trackCount = number (19);
        row.sceneCount = number (20);
        row.sampleCount = number (21);
        row.missingSampleCount = number (26);
        row.stillMissingCount = number (27);
        return row;
    }

    // The transaction spans all pages, so they read one snapshot: a project whose path changes
    // meanwhile is neither skipped nor listed twice.
    juce::String loadProjects (TonvikDatabase& database, std::vector<ProjectRow>& rows, bool removed)
    {
        rows.clear();
        return QueryHelpers::inReadTransaction (database, [&]
        {
            // The list walks every project in path order to find the removed ones, and most
            // libraries hold none; the partial index on removed_at tells that at once.
            if (removed)
            {
                // This looks at user_project_data alone, so a removal mark without a matching
                // project row passes it too; the paged list then comes back empty.
                TonvikDatabase::Statement any (database, "SELECT EXISTS (SELECT 1 FROM user_project_data WHERE removed_at IS NOT NULL)");
                if (any.stmt == nullptr)
                    return database.lastError;
                if (sqlite3_step (any.stmt) != SQLITE_ROW)
                    return TonvikRead::stepError (any.stmt);
                if (sqlite3_column_int (any.stmt, 0) == 0)
                    return juce::String();
            }

            ProjectList list;
            // A negative value adds no condition on p.available, so projects whose file was absent
            // are loaded as well.
            list.available = -1;
            list.removed = removed;
            list.sort = ProjectList::byPath;

            std::vector<ProjectRow> page;
            for (;;)
            {
                if (auto error = listProjects (database, list, page); error.isNotEmpty())
                    return error;

                // 250 projects arrive as 100, 100 and 50 rows, and the 50 end the loop. With
                // exactly 200 the second page is still full, so a third, empty page ends it.
                const bool last = page.size() < (std::size_t) projectListPageSize;
                rows.insert (rows.end(), std::make_move_iterator (page.begin()), std::make_move_iterator (page.end()));
                if (last)
                    return juce::String();

                list.firstPage = false;
                // Taken from `rows` because the strings in `page` have just been moved out. A full
                // page was appended before this point, so `rows` is not empty.
                list.afterText = rows.back().path;
                list.afterId = rows.back().id;
            }
        });
    }
} // namespace

juce::String loadAllProjects (TonvikDatabase& database, std::vector<ProjectRow>& rows)
{
    return loadProjects (database, rows, false);
}

juce::String loadRemovedProjects (TonvikDatabase& database, std::vector<ProjectRow>& rows)
{
    return loadProjects (database, rows, true);
}

juce::String projectListSql (ProjectList::Sort sort, bool untitled, int available, bool removed)
{
    juce::String sql (listBaseSql);
    if (available >= 0)
        sql << " AND p.available = ?1";
    // A project without user data gets a NULL removed_at from the LEFT JOIN and so counts as not
    // removed.
    sql << " AND u.removed_at " << (removed ? "IS NOT NULL" : "IS NULL");

    // The keyset condition alone hides behind "?2 = 1 OR", so every page would walk the index
    // from its start; the bound on the first sort column, which the keyset implies, lets the
    // page begin where the last one ended. Every stored text is at least '' and every number
    // at least the smallest 64-bit integer, so on the first page the bound keeps every row.
    const char* const smallest = "-9223372036854775808";
    // Say "Demo" is the title of ids 4 and 9 and a page ends at id 4. The bound title >= 'Demo'
    // still admits both; the pair comparison then drops 4 and keeps 9. Untitled projects have only
    // the id to order by, so their branch leaves ?4 out.
    if (sort == ProjectList::byTitle && ! untitled)
        sql << " AND p.title IS NOT NULL AND p.title >= (CASE WHEN ?2 = 1 THEN '' ELSE ?4 END)"
               " AND (?2 = 1 OR (p.title, p.id) > (?4, ?3)) ORDER BY p.title, p.id";
    else if (sort == ProjectList::byTitle)
        sql << " AND p.title IS NULL AND p.id >= (CASE WHEN ?2 = 1 THEN " << smallest << " ELSE ?3 END)"
               " AND (?2 = 1 OR p.id > ?3) ORDER BY p.id";
    else if (sort == ProjectList::byImportTime)
        sql << " AND p.imported_at >= (CASE WHEN ?2 = 1 THEN " << smallest << " ELSE ?5 END)"
               " AND (?2 = 1 OR (p.imported_at, p.id) > (?5, ?3)) ORDER BY p.imported_at, p.id";
    else
        sql << " AND p.path >= (CASE WHEN ?2 = 1 THEN '' ELSE ?4 END)"
               " AND (?2 = 1 OR (p.path, p.id) > (?4, ?3)) ORDER BY p.path, p.id";

    // ?6 is in every text, which makes SQLite accept indexes 1 to 6 even where a lower number,
    // such as ?1 or ?5, does not occur.
    return sql << " LIMIT ?6";
}

juce::String listProjects (TonvikDatabase& database, const ProjectList& list, std::vector<ProjectRow>& rows)
{
    rows.clear();
    TonvikDatabase::Statement statement (database, projectListSql (list.sort, list.untitled, list.available, list.removed));
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    // Every parameter is bound, also those the chosen order leaves out of the text.
    sqlite3_bind_int64 (stmt, 1, list.available);
    sqlite3_bind_int64 (stmt, 2, list.firstPage ? 1 : 0);
    sqlite3_bind_int64 (stmt, 3, list.afterId);
    StatementBind::text (stmt, 4, list.afterText);
    sqlite3_bind_int64 (stmt, 5, list.afterImportedAt);
    sqlite3_bind_int64 (stmt, 6, projectListPageSize);

    return QueryHelpers::eachRow (stmt, [&] { rows.push_back (readRow (stmt)); });
}
} // namespace TonvikQueries
