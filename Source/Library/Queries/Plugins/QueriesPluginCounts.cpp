/*
 * Reads the lists that plugin counting works on, each with one query over the whole library. The
 * loaders can run in any order but do not filter alike: loadDevices also gives devices of removed
 * projects, which loadProjectFormats leaves out, so rows must be matched by project id.
 * loadCurrentProjectDeviceCalcs tells which projects' device rows are up to date.
 */
#include "Library/Queries/Plugins/QueriesPluginCounts.h"

#include "Library/Database/CurrentCalcVersion.h"
#include "Library/Database/QueryHelpers.h"

#include <sqlite3.h>

namespace TonvikPluginCountQueries
{
std::int32_t currentProjectDeviceCalcVersion()
{
    return currentCalcVersion ("project-devices");
}

bool isCurrentProjectDeviceCalcVersion (std::int32_t version)
{
    return version == currentProjectDeviceCalcVersion();
}

juce::String loadProjectFormats (TonvikDatabase& database, std::vector<ProjectFormat>& projects)
{
    projects.clear();
    TonvikDatabase::Statement statement (database, "SELECT p.id,p.source_format FROM projects p LEFT JOIN user_project_data u "
                                                   "ON u.project_uid=p.uid WHERE u.removed_at IS NULL");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&]
    {
        projects.push_back ({ sqlite3_column_int64 (stmt, 0), QueryHelpers::bytes (stmt, 1) });
    });
}

juce::String loadDevices (TonvikDatabase& database, std::vector<DeviceRow>& devices)
{
    devices.clear();
    // The row id settles the order within a project, so positions in the list are the same on each
    // load of unchanged data. The columns are read by number below, so a change here must be made
    // there too.
    TonvikDatabase::Statement statement (database, "SELECT id,project_id,track_id,channel,format,role,plugin_id,name_key,name,"
                                                   "vendor,file_name FROM project_devices ORDER BY project_id,id");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&]
    {
        DeviceRow row;
        row.id = sqlite3_column_int64 (stmt, 0);
        row.projectId = sqlite3_column_int64 (stmt, 1);
        // A NULL track stays absent instead of turning into track id 0.
        row.trackId = QueryHelpers::optionalInt64 (stmt, 2);
        row.channel = QueryHelpers::bytes (stmt, 3);
        auto& device = row.device;
        device.channel = row.channel;
        device.format = QueryHelpers::bytes (stmt, 4);
        // A NULL role leaves the field at its default, which keeps it apart from a stored empty
        // text.
        if (! TonvikRead::isNull (stmt, 5))
            device.role = QueryHelpers::bytes (stmt, 5);
        device.pluginId = QueryHelpers::bytes (stmt, 6);
        row.nameKey = QueryHelpers::bytes (stmt, 7);
        device.name = QueryHelpers::bytes (stmt, 8);
        device.vendor = QueryHelpers::bytes (stmt, 9);
        device.fileName = QueryHelpers::bytes (stmt, 10);
        devices.push_back (std::move (row));
    });
}

juce::String loadCurrentProjectDeviceCalcs (TonvikDatabase& database, std::set<std::int64_t>& projectIds)
{
    projectIds.clear();
    // The calculation name must stay the same text as in currentProjectDeviceCalcVersion, or rows
    // of one calculation would be compared with the version of another.
    TonvikDatabase::Statement statement (database, "SELECT project_id FROM project_calcs WHERE calc_name='project-devices' "
                                                   "AND calc_version=?1");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    sqlite3_bind_int (stmt, 1, currentProjectDeviceCalcVersion());
    return QueryHelpers::eachRow (stmt, [&] { projectIds.insert (sqlite3_column_int64 (stmt, 0)); });
}
} // namespace TonvikPluginCountQueries
