/*
 * Reads details for a chosen set of device rows. The three loaders that take device ids share
 * eachRowOfIds, which splits the ids into chunks and runs the same query for each, so sorting and
 * duplicate removal in SQL reach no further than one chunk. Whatever must hold for the whole set
 * is gathered in C++ across the chunks, as loadSoundChoices does with its maps. loadProjectUids
 * stands apart and reads the whole projects table.
 */
#include "Library/Queries/Plugins/QueriesPluginProjectList.h"

#include "Library/Database/QueryHelpers.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace TonvikPluginProjectListQueries
{
// With 1200 ids this runs three statements, of 500, 500 and 200 parameters. An id repeated within
// a chunk gives its row once, but one repeated in two chunks gives it twice. Rows handed to onRow
// before an error are not taken back.
juce::String eachRowOfIds (TonvikDatabase& database, const char* head, const char* tail,
                           const std::vector<std::int64_t>& ids, const std::function<void (sqlite3_stmt*)>& onRow)
{
    for (std::size_t start = 0; start < ids.size(); start += idsPerStatement)
    {
        const auto count = std::min (idsPerStatement, ids.size() - start);
        std::string sql (head);
        // Parameter numbers start again at ?1 in each chunk, matching the binding below: the id at
        // ids[start + i] goes to parameter i + 1.
        for (std::size_t i = 1; i <= count; ++i)
            sql += (i == 1 ? "?" : ",?") + std::to_string (i);
        sql += tail;

        TonvikDatabase::Statement statement (database, juce::String::fromUTF8 (sql.c_str()));
        auto* stmt = statement.stmt;
        if (stmt == nullptr)
            return database.lastError;
        for (std::size_t i = 0; i < count; ++i)
            sqlite3_bind_int64 (stmt, (int) i + 1, ids[start + i]);
        if (auto error = QueryHelpers::eachRow (stmt, [&] { onRow (stmt); }); error.isNotEmpty())
            return error;
    }
    return {};
}

juce::String loadDevices (TonvikDatabase& database, const std::vector<std::int64_t>& deviceIds, std::vector<Device>& devices)
{
    devices.clear();
    // The left join keeps devices without a track, whose name becomes empty through COALESCE. The
    // order holds within a chunk only, so projects may start over at a chunk border.
    return eachRowOfIds (database,
                         "SELECT d.project_id,d.track_id,COALESCE(t.name,''),d.channel,p.path,p.source_format FROM project_devices d "
                         "LEFT JOIN tracks t ON t.id=d.track_id JOIN projects p ON p.id=d.project_id WHERE d.id IN (",
                         ") ORDER BY d.project_id,d.position", deviceIds, [&] (sqlite3_stmt* stmt)
    {
        Device device;
        device.projectId = sqlite3_column_int64 (stmt, 0);
        device.trackId = QueryHelpers::optionalInt64 (stmt, 1);
        device.trackName = QueryHelpers::bytes (stmt, 2);
        device.channel = QueryHelpers::bytes (stmt, 3);
        device.path = QueryHelpers::bytes (stmt, 4);
        device.sourceFormat = QueryHelpers::bytes (stmt, 5);
        devices.push_back (std::move (device));
    });
}

juce::String loadSoundChoices (TonvikDatabase& database, const std::vector<std::int64_t>& deviceIds, std::vector<SoundChoice>& choices)
{
    choices.clear();
    // Per plugin, the votes of each (name, maker) pair; rows without id keep their first.
    std::map<std::pair<std::string, std::string>, std::map<std::pair<std::string, std::string>, int>> votes;
    // Keyed by format, name, maker and id, which also gives the order in which these rows are
    // added at the end.
    std::map<std::tuple<std::string, std::string, std::string, std::string>, SoundChoice> unnamed;
    const auto error = eachRowOfIds (
        database,
        "SELECT d.format,d.plugin_id,d.name,d.vendor FROM project_devices d"
        " JOIN projects p ON p.id = d.project_id JOIN tracks t ON t.id = d.track_id LEFT JOIN user_project_data u ON u.project_uid = p.uid"
        " WHERE p.available = 1 AND u.removed_at IS NULL AND d.role = 'instrument' AND d.format IN ('vst3','clap','au')"
        " AND d.id IN (",
        ") ORDER BY d.plugin_id,d.name,d.vendor", deviceIds, [&] (sqlite3_stmt* stmt)
    {
        SoundChoice choice { QueryHelpers::bytes (stmt, 0), QueryHelpers::bytes (stmt, 1), QueryHelpers::bytes (stmt, 2),
                             QueryHelpers::bytes (stmt, 3) };
        if (! choice.pluginId.empty())
        {
            ++votes[{ choice.format, choice.pluginId }][{ choice.name, choice.vendor }];
            return;
        }
        // The key is built from copies of the fields before try_emplace moves the choice into the
        // map. If the key is already there, the first entry stays.
        unnamed.try_emplace ({ choice.format, choice.name, choice.vendor, choice.pluginId }, std::move (choice));
    });
    // `choices` is filled only after this point, because votes from a part of the chunks could
    // name the wrong winner.
    if (error.isNotEmpty())
        return error;

    for (const auto& [key, pairs] : votes)
    {
        const std::pair<std::string, std::string>* best = nullptr;
        int most = 0;
        // The pairs come in ascending order and only a higher count replaces the best. With
        // ("Bass", "A") and ("Keys", "A") at two votes each, "Bass" stays. Each pair was counted
        // at least once, so `best` is set once the loop ends.
        for (const auto& [pair, count] : pairs)
            if (count > most)
            {
                best = &pair;
                most = count;
            }
        choices.push_back ({ key.first, key.second, best->first, best->second });
    }
    for (auto& [key, choice] : unnamed)
        choices.push_back (std::move (choice));
    return {};
}

juce::String loadSoundDeviceKinds (TonvikDatabase& database, const std::vector<std::int64_t>& deviceIds, SoundDeviceKinds& kinds)
{
    // The flags are cleared once here and afterwards only set, so the result covers all chunks in
    // whatever order their rows arrive.
    kinds = {};
    return eachRowOfIds (database, "SELECT format,role FROM project_devices WHERE id IN (", ")", deviceIds, [&] (sqlite3_stmt* stmt)
    {
        if (TonvikRead::isNull (stmt, 1))
            return;
        const auto format = QueryHelpers::bytes (stmt, 0);
        const auto role = QueryHelpers::bytes (stmt, 1);
        // The order of the tests matters: "au" is caught before the last branch, which would
        // otherwise take it as another format. An instrument in "clap" sets otherInstruments, one
        // in "vst3" passes all three tests.
        if (role == "audioFX" || role == "noteFX")
            kinds.effects = true;
        else if (role == "instrument" && format == "au")
            kinds.auInstruments = true;
        else if (role == "instrument" && format != "vst3")
            kinds.otherInstruments = true;
    });
}

juce::String loadProjectUids (TonvikDatabase& database, std::map<std::int64_t, std::string>& uids)
{
    uids.clear();
    TonvikDatabase::Statement statement (database, "SELECT id,uid FROM projects");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&] { uids[sqlite3_column_int64 (stmt, 0)] = QueryHelpers::bytes (stmt, 1); });
}
} // namespace TonvikPluginProjectListQueries
