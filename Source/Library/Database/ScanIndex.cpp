/*
 * Answers the questions a scan asks about stored projects and sets their available flag.
 * allProjects reads the whole list and judges each project's recorded calculations through
 * calcsCurrent, while storedAt and isStored look up a single row. storedMeanwhile touches no
 * database: it compares the row that storedAt found with the stamp and id the caller holds. The
 * reading functions clear `error` first and set it when the database fails, so an empty result
 * with an empty `error` is a real answer.
 */
#include "Library/Database/ScanIndex.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace ScanIndex
{
namespace
{
    // Splits at each comma: "a@1,b@2" gives "a@1" and "b@2". An empty text gives no entries, while
    // a trailing comma gives an empty last one. The views point into `text`, which must outlive
    // them.
    std::vector<std::string_view> entriesOf (std::string_view text)
    {
        std::vector<std::string_view> entries;
        if (text.empty())
            return entries;
        for (std::size_t start = 0;;)
        {
            const auto comma = text.find (',', start);
            entries.push_back (text.substr (start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos)
                return entries;
            start = comma + 1;
        }
    }

    juce::File fileOf (const juce::String& path)
    {
        // Only the scan writes project paths, always absolute; anything else names no file.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }
} // namespace

// Whole entries are compared, so "x@1" is not found in "x@12". Entries the format does not ask
// for, older versions and duplicates do no harm; a format that requires nothing is current even
// with no entry recorded.
bool calcsCurrent (std::string_view recordedCalcs, std::string_view sourceFormat)
{
    const auto entries = entriesOf (recordedCalcs);
    const auto recorded = [&entries] (const std::string& entry)
    { return std::find (entries.begin(), entries.end(), entry) != entries.end(); };

    for (const auto& calc : tonvik::calcsForFormat (sourceFormat))
    {
        std::string version (1, '@');
        version += std::to_string (calc.version);
        if (recorded (calc.name + version))
            continue;
        // The unknown entry must carry the tempo course's own current version, so raising that
        // version makes both outcomes due again.
        if (calc.name == tonvik::tempoCourseCalcName && recorded (std::string (tonvik::tempoCourseUnknownCalcName) + version))
            continue;
        return false;
    }
    return true;
}

std::vector<KnownProject> allProjects (TonvikDatabase& database, juce::String& error)
{
    error = {};
    std::vector<KnownProject> projects;

    // The LEFT JOIN keeps projects that have no user data; their removed_at is NULL, which reads
    // as not removed.
    TonvikDatabase::Statement select (database,
                                      "SELECT p.id, p.path, p.available, p.source_modified, p.source_size, "
                                      "u.removed_at IS NOT NULL, "
                                      "(SELECT group_concat (c.calc_name || '@' || c.calc_version, ',') "
                                      " FROM project_calcs c WHERE c.project_id = p.id), "
                                      "p.uid, p.source_format "
                                      "FROM projects p LEFT JOIN user_project_data u ON u.project_uid = p.uid");
    if (select.stmt == nullptr)
    {
        error = database.lastError;
        return {};
    }

    auto* stmt = select.stmt;
    error = QueryHelpers::eachRow (stmt, [&]
    {
        KnownProject project;
        // The column numbers follow the order of the SELECT list above, so a column added in its
        // middle shifts every number after it.
        project.id = sqlite3_column_int64 (stmt, 0);
        project.path = fileOf (TonvikRead::string (stmt, 1));
        project.available = sqlite3_column_int64 (stmt, 2) != 0;
        project.sourceModified = sqlite3_column_int64 (stmt, 3);
        project.sourceSize = sqlite3_column_int64 (stmt, 4);
        project.removed = sqlite3_column_int (stmt, 5) != 0;
        project.uid = TonvikRead::string (stmt, 7);
        // For a project without recorded calculations group_concat gives NULL, which becomes an
        // empty text and so matches no required calculation.
        project.calcsCurrent = calcsCurrent (TonvikRead::text (stmt, 6).value_or (std::string()),
                                             TonvikRead::text (stmt, 8).value_or (std::string()));
        projects.push_back (std::move (project));
    });
    // Rows read before a failure are dropped, so that a partial list cannot pass for the whole
    // library.
    if (error.isNotEmpty())
        return {};
    return projects;
}

std::optional<StoredRow> storedAt (TonvikDatabase& database, const std::string& path, juce::String& error)
{
    error = {};
    TonvikDatabase::Statement select (database, "SELECT id, uid, source_modified, source_size FROM projects WHERE path = ?1");
    if (select.stmt == nullptr || ! StatementBind::text (select.stmt, 1, path))
    {
        error = database.lastError;
        return std::nullopt;
    }
    const auto step = sqlite3_step (select.stmt);
    // No row under this path is an answer, not a failure: `error` stays empty.
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
    {
        error = TonvikRead::stepError (select.stmt);
        return std::nullopt;
    }
    StoredRow row;
    row.id = sqlite3_column_int64 (select.stmt, 0);
    row.uid = TonvikRead::text (select.stmt, 1).value_or (std::string());
    row.sourceModified = sqlite3_column_int64 (select.stmt, 2);
    row.sourceSize = sqlite3_column_int64 (select.stmt, 3);
    return row;
}

bool isStored (TonvikDatabase& database, std::int64_t id, juce::String& error)
{
    error = {};
    TonvikDatabase::Statement select (database, "SELECT 1 FROM projects WHERE id = ?1");
    if (select.stmt == nullptr || ! StatementBind::integer (select.stmt, 1, id))
    {
        error = database.lastError;
        return false;
    }
    const auto step = sqlite3_step (select.stmt);
    // A row and the end of the rows both answer the question; any other code means it could not be
    // answered, and false then comes with `error` set.
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        error = TonvikRead::stepError (select.stmt);
    return step == SQLITE_ROW;
}

bool storedMeanwhile (const std::optional<StoredRow>& stored, std::int64_t sourceModified, std::int64_t sourceSize,
                      std::int64_t knownId)
{
    // With knownId 0, a row of id 7 with the same stamp counts as stored meanwhile; with knownId 7
    // it is the caller's own row and does not.
    return stored.has_value() && stored->id != knownId && stored->sourceModified == sourceModified
        && stored->sourceSize == sourceSize;
}

juce::String setAvailable (TonvikDatabase& database, const std::vector<std::int64_t>& ids, bool available)
{
    TonvikDatabase::Statement update (database, "UPDATE projects SET available = ?1 WHERE id = ?2");
    if (update.stmt == nullptr)
        return database.lastError;

    // One prepared statement serves all ids. An id without a row changes nothing and still ends in
    // SQLITE_DONE, so it is not reported.
    for (const auto id : ids)
    {
        if (! StatementBind::integer (update.stmt, 1, available ? 1 : 0) || ! StatementBind::integer (update.stmt, 2, id)
            || sqlite3_step (update.stmt) != SQLITE_DONE)
            return TonvikRead::stepError (update.stmt);
        // SQLite refuses new values on a stepped statement until it is reset. This reset clears
        // the bindings as well, which is why the flag is bound again for each id.
        update.reset();
    }
    return {};
}
} // namespace ScanIndex
