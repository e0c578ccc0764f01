/*
 * Reads the instruments and effects of the stored projects with one joined query, stepping the
 * statement by hand so that a cancel can stop it between two rows.
 */
#include "MusicDna/Reading/DnaDevicesRead.h"

#include "Library/Database/QueryHelpers.h"

juce::String readDnaDevices (TonvikDatabase& database, std::vector<DnaDeviceRow>& rows, const std::function<bool()>& cancelled)
{
    rows.clear();
    TonvikDatabase::Statement statement (
        database, "SELECT d.project_id,d.role,d.plugin_id,d.name_key,d.name,d.format,d.vendor,p.source_format "
                  "FROM project_devices d JOIN projects p ON p.id=d.project_id "
                  "WHERE d.role IN ('instrument','audioFX') ORDER BY d.project_id,d.position");
    auto* const stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    using QueryHelpers::bytes;
    for (;;)
    {
        if (cancelled())
            return {};
        const int rc = sqlite3_step (stmt);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return TonvikRead::stepError (stmt);
        // The values fill the fields of DnaDeviceRow in declaration order, so the SELECT list and
        // the struct must change together.
        rows.push_back ({ sqlite3_column_int64 (stmt, 0), bytes (stmt, 1), bytes (stmt, 2), bytes (stmt, 3), bytes (stmt, 4),
                          bytes (stmt, 5), bytes (stmt, 6), bytes (stmt, 7) });
    }
}
