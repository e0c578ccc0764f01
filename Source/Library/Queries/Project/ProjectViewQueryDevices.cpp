/*
 * Reads the project's devices with one statement and turns each result row into a DeviceViewRow.
 * Columns are picked by number, so the SELECT list and the indices in the callback have to change
 * together.
 */
#include "Library/Queries/Project/ProjectViewQueryDevices.h"

#include "Library/Database/QueryHelpers.h"

namespace TonvikQueries
{
juce::String runProjectDevices (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
{
    // The left join keeps a device that sits on no track; columns 11 to 13 then read as NULL.
    return QueryHelpers::eachRowOf (database, R"sql(SELECT d.track_id, d.channel, d.slot, d.format, d.role, d.enabled,
       d.name, d.plugin_id, d.vendor, d.file_name, d.container, t.name, t.daw_id, t.position
FROM project_devices d LEFT JOIN tracks t ON t.id = d.track_id
WHERE d.project_id = ?1 ORDER BY d.position)sql",
                                    projectId, [&] (sqlite3_stmt* stmt)
    {
        ProjectViewRows::DeviceViewRow row;
        auto& device = row.device;
        device.channel = QueryHelpers::bytes (stmt, 1);
        device.slot = QueryHelpers::optionalInt32 (stmt, 2);
        device.format = QueryHelpers::bytes (stmt, 3);
        device.role = TonvikRead::text (stmt, 4);
        // sqlite3_column_int gives 0 for NULL, so without this test a device whose state was not
        // stored would read as switched off.
        if (! TonvikRead::isNull (stmt, 5))
            device.enabled = sqlite3_column_int (stmt, 5) != 0;
        device.name = QueryHelpers::bytes (stmt, 6);
        device.pluginId = QueryHelpers::bytes (stmt, 7);
        device.vendor = QueryHelpers::bytes (stmt, 8);
        device.fileName = QueryHelpers::bytes (stmt, 9);
        device.container = QueryHelpers::bytes (stmt, 10);

        // Tracks without a name are told apart by their DAW id, and named by their place.
        device.trackDawId = TonvikRead::text (stmt, 12);
        // Taken from the device's own column, not from the joined track.
        row.trackId = QueryHelpers::optionalInt64 (stmt, 0);
        row.trackName = TonvikRead::string (stmt, 11);
        row.trackPosition = QueryHelpers::optionalInt64 (stmt, 13);
        rows.devices.push_back (std::move (row));
    });
}
} // namespace TonvikQueries
