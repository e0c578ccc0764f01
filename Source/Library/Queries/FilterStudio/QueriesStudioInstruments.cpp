/*
 * Finds the instrument uses of one sample key with a single statement that starts from the samples
 * rows holding the key, so uses of several rows with the same key end up in one list.
 */
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"

#include <sqlite3.h>

namespace TonvikStudioQueries
{
juce::String loadInstrumentOccurrences (TonvikDatabase& database, const std::string& sampleKey,
                                        std::vector<InstrumentOccurrence>& instrumentUses)
{
    instrumentUses.clear();

    // The outer joins keep instruments without a track and projects without user data; for the
    // latter removed_at is NULL, so they count as not removed.
    TonvikDatabase::Statement statement (database, R"sql(SELECT p.id, p.uid, i.device, i.part, t.id, t.name
FROM samples s
JOIN instrument_samples i ON i.sample_id=s.id
JOIN projects p ON p.id=s.project_id
LEFT JOIN tracks t ON t.id=i.track_id
LEFT JOIN user_project_data u ON u.project_uid=p.uid
WHERE s.sample_key=?1 AND u.removed_at IS NULL
ORDER BY p.id,i.position)sql");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    StatementBind::text (stmt, 1, sampleKey);

    return QueryHelpers::eachRow (stmt, [&]
    {
        InstrumentOccurrence use;
        use.projectId = sqlite3_column_int64 (stmt, 0);
        use.projectUid = QueryHelpers::bytes (stmt, 1);
        use.device = QueryHelpers::bytes (stmt, 2);
        use.part = QueryHelpers::bytes (stmt, 3);
        // SQLite reads a NULL id as 0, which gives the documented value for an instrument on no
        // track.
        use.trackId = sqlite3_column_int64 (stmt, 4);
        use.trackName = TonvikRead::text (stmt, 5);
        instrumentUses.push_back (std::move (use));
    });
}
} // namespace TonvikStudioQueries
