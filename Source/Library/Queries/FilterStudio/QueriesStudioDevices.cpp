/*
 * Copies the project_devices table into memory in a single pass, turning NULL columns that matter
 * into marker values in SQL and back into unset fields while reading.
 */
#include "Library/Queries/FilterStudio/QueriesStudioDevices.h"

#include "Library/Database/QueryHelpers.h"

#include <sqlite3.h>

namespace TonvikStudioQueries
{
juce::String loadStudioDevices (TonvikDatabase& database, std::vector<StudioDeviceRow>& rows)
{
    rows.clear();

    TonvikDatabase::Statement statement (database, "SELECT project_id,format,COALESCE(role,''),COALESCE(enabled,-1),name,"
                                                   "plugin_id,vendor,file_name FROM project_devices");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    const auto error = QueryHelpers::eachRow (stmt, [&]
    {
        StudioDeviceRow row;
        row.projectId = sqlite3_column_int64 (stmt, 0);
        auto& device = row.device;
        device.format = QueryHelpers::bytes (stmt, 1);
        // NULL and an empty role both arrive as '' and leave the field at its default.
        if (auto role = QueryHelpers::bytes (stmt, 2); ! role.empty())
            device.role = std::move (role);
        // NULL arrives as -1 and leaves the flag at its default; 0 means false and 1 or more true.
        if (const auto enabled = sqlite3_column_int (stmt, 3); enabled >= 0)
            device.enabled = enabled != 0;
        device.name = QueryHelpers::bytes (stmt, 4);
        device.pluginId = QueryHelpers::bytes (stmt, 5);
        device.vendor = QueryHelpers::bytes (stmt, 6);
        device.fileName = QueryHelpers::bytes (stmt, 7);
        rows.push_back (std::move (row));
    });
    // The step's own error text is replaced by this fixed one, while a failed prepare above
    // returns the connection's text.
    return error.isEmpty() ? juce::String() : juce::String ("could not read project devices");
}
} // namespace TonvikStudioQueries
