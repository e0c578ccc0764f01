/*
 * Moves playback settings between Row values and the database, with one SQL statement per call.
 * Reading steps through the project's rows and appends to the caller's vector; the two writing
 * calls bind a SqlRow in a chain, run it and hand back its error text. An absent optional and a
 * NULL column stand for each other, so "not set" stays distinct from 0 or false.
 */
#include "Library/Writing/UserTrackSettings.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/SqlRow.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace UserTrackSettings
{
juce::String load (TonvikDatabase& database, const juce::String& uid, std::vector<Row>& rows)
{
    TonvikDatabase::Statement select (database, "SELECT track_daw_id, volume, muted, solo, instrument_kind, "
                                                "instrument_program FROM user_track_settings WHERE project_uid = ?1");
    if (select.stmt == nullptr)
        return database.lastError;
    if (! StatementBind::text (select.stmt, 1, uid))
        return TonvikRead::stepError (select.stmt);

    auto* stmt = select.stmt;
    // Marks where this call's own rows begin. If 3 rows were given and the read fails after adding
    // 2, the vector is cut back to 3.
    const auto given = rows.size();
    auto error = QueryHelpers::eachRow (stmt, [&]
    {
        Row row;
        row.trackDawId = TonvikRead::text (stmt, 0).value_or (std::string());
        // SQLite reads a NULL column as 0.0, so without this test a track with no stored volume
        // would come back with volume 0.
        if (! TonvikRead::isNull (stmt, 1))
            row.volume = sqlite3_column_double (stmt, 1);
        if (! TonvikRead::isNull (stmt, 2))
            row.muted = sqlite3_column_int64 (stmt, 2) != 0;
        if (! TonvikRead::isNull (stmt, 3))
            row.solo = sqlite3_column_int64 (stmt, 3) != 0;
        row.instrumentKind = TonvikRead::text (stmt, 4);
        if (! TonvikRead::isNull (stmt, 5))
            row.instrumentProgram = sqlite3_column_int (stmt, 5);
        rows.push_back (std::move (row));
    });

    // A read that breaks off must not pass for the project's whole settings.
    if (error.isNotEmpty())
        rows.resize (given);
    return error;
}

juce::String save (TonvikDatabase& database, const juce::String& uid, const Row& row, std::int64_t now)
{
    SqlRow insert (database, "INSERT OR REPLACE INTO user_track_settings (project_uid, track_daw_id, volume, muted, "
                             "solo, instrument_kind, instrument_program, updated_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.text (uid.toStdString()).text (row.trackDawId);
    if (row.volume.has_value())
        insert.real (*row.volume);
    else
        insert.null();
    // The order matters: muted fills ?4 and solo ?5.
    for (const auto& flag : { row.muted, row.solo })
    {
        if (flag.has_value())
            insert.integer (*flag ? 1 : 0);
        else
            insert.null();
    }
    insert.text (row.instrumentKind);
    if (row.instrumentProgram.has_value())
        insert.integer (*row.instrumentProgram);
    else
        insert.null();
    insert.integer (now).run();
    return insert.why;
}

juce::String clearInstruments (TonvikDatabase& database, const juce::String& uid, std::int64_t now)
{
    // Rows whose kind is already NULL do not match, so their updated_at stays too. The uid is
    // bound first because it is ?1, although ?2 stands earlier in the text.
    SqlRow update (database, "UPDATE user_track_settings SET instrument_kind = NULL, instrument_program = NULL, "
                             "updated_at = ?2 WHERE project_uid = ?1 AND instrument_kind IS NOT NULL");
    update.text (uid.toStdString()).integer (now).run();
    return update.why;
}
} // namespace UserTrackSettings
