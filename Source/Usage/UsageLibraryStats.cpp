/*
 * Runs one grouped query and gathers its rows into a map from source format to count. An error at
 * any step discards the rows read so far, so a caller never gets partial numbers.
 */
#include "Usage/UsageLibraryStats.h"

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace UsageLibraryStats
{
std::optional<UsageReport::ProjectCounts> read (TonvikDatabase& database)
{
    // NOT EXISTS also keeps projects that have no user_project_data row at all; a join would need
    // extra care for them.
    TonvikDatabase::Statement select (
        database, "SELECT p.source_format, count(*) FROM projects p WHERE p.available = 1 AND NOT EXISTS "
                  "(SELECT 1 FROM user_project_data u WHERE u.project_uid = p.uid AND u.removed_at IS NOT NULL) "
                  "GROUP BY p.source_format");
    if (select.stmt == nullptr)
    {
        juce::Logger::writeToLog ("Usage | library numbers not readable | " + database.lastError);
        return std::nullopt;
    }

    UsageReport::ProjectCounts counts;
    for (;;)
    {
        const int rc = sqlite3_step (select.stmt);
        // Without matching projects the first step ends here with an empty map, which is distinct
        // from nullopt.
        if (rc == SQLITE_DONE)
            return counts;
        if (rc != SQLITE_ROW)
        {
            juce::Logger::writeToLog ("Usage | library numbers not readable | " + TonvikRead::stepError (select.stmt));
            return std::nullopt;
        }
        counts[TonvikRead::string (select.stmt, 0)] += sqlite3_column_int64 (select.stmt, 1);
    }
}
} // namespace UsageLibraryStats
