/*
 * Counts the listed projects per source format with one grouped query. A failed preparation and a
 * failed read both end in a log line and no map, so a caller can tell a failure from an empty
 * library.
 */
#include "Library/Queries/LibraryDawCounts.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace LibraryDawCounts
{
std::optional<std::map<juce::String, std::int32_t>> read (TonvikDatabase& database)
{
    const auto failed = [] (const juce::String& why) -> std::optional<std::map<juce::String, std::int32_t>>
    {
        juce::Logger::writeToLog ("Import | DAW counts not readable | " + why);
        return std::nullopt;
    };

    TonvikDatabase::Statement select (database, "SELECT p.source_format, count(*) FROM projects p "
                                                "LEFT JOIN user_project_data u ON u.project_uid = p.uid "
                                                "WHERE u.removed_at IS NULL GROUP BY p.source_format");
    if (select.stmt == nullptr)
        return failed (database.lastError);

    std::map<juce::String, std::int32_t> counts;
    auto error = QueryHelpers::eachRow (select.stmt, [&]
    {
        counts[TonvikRead::string (select.stmt, 0)] = sqlite3_column_int (select.stmt, 1);
    });
    // Rows read before the error are dropped with the map, so partial counts never reach the
    // caller.
    if (error.isNotEmpty())
        return failed (error);
    return counts;
}
} // namespace LibraryDawCounts
