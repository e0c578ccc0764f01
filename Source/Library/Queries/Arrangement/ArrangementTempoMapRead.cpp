/*
 * Fills the changes through readTempoChanges, then looks in project_calcs for a tempo-verlauf row
 * at tonvik::tempoCourseCalcVersion; if that second query fails, the changes stay filled and the
 * flag stays false.
 */
#include "Library/Queries/Arrangement/ArrangementTempoMapRead.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Database/StatementBind.h"
#include "Library/Queries/Arrangement/TempoChangesQuery.h"

#include <sqlite3.h>

namespace TonvikQueries
{
juce::String readArrangementTempoMap (TonvikDatabase& database, std::int64_t projectId,
                                      std::vector<tonvik::TempoChange>& changes, bool& tempoCurrent)
{
    changes.clear();
    // Reset before the first step that can return early, so a reused variable can't keep true from
    // an earlier project.
    tempoCurrent = false;

    if (auto error = TonvikQueries::readTempoChanges (database, projectId, changes); error.isNotEmpty())
        return error;

    TonvikDatabase::Statement current (database, "SELECT 1 FROM project_calcs WHERE project_id = ?1 "
                                                 "AND calc_name = 'tempo-verlauf' AND calc_version = ?2");
    if (current.stmt == nullptr)
        return database.lastError;
    if (! StatementBind::integer (current.stmt, 1, projectId)
        || ! StatementBind::integer (current.stmt, 2, tonvik::tempoCourseCalcVersion))
        return juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));

    // A missing row is an answer, not an error: with version 3 stored and 4 expected, the step
    // gives SQLITE_DONE and the flag stays false.
    const int rc = sqlite3_step (current.stmt);
    if (rc == SQLITE_ROW)
        tempoCurrent = true;
    else if (rc != SQLITE_DONE)
        return juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));
    return {};
}
} // namespace TonvikQueries
