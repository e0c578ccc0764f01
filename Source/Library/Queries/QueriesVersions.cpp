/*
 * Reads the projects that are not removed and the content hashes of their clips in two passes. The
 * first pass creates one input per project and remembers its position; the second uses that
 * position to add each hash to the right input. The public variants differ only in who holds the
 * transaction that makes both passes see the same state.
 */
#include "Library/Queries/QueriesVersions.h"

#include "Core/Music/ProjectKeys.h"
#include "Library/Database/QueryHelpers.h"

#include <sqlite3.h>

namespace TonvikVersionQueries
{
juce::String loadVersionInputRows (TonvikDatabase& database, Loaded& loaded)
{
    loaded.inputs = {};
    loaded.uids = {};

    // Maps a project id to its index in inputs. An index stays right while the vector grows,
    // whereas a pointer to an element would not.
    std::unordered_map<std::int64_t, std::size_t> positions;
    {
        TonvikDatabase::Statement projects (database, R"sql(SELECT p.id, p.uid, p.path, p.source_checksum
FROM projects p LEFT JOIN user_project_data u ON u.project_uid = p.uid
WHERE u.removed_at IS NULL)sql");
        auto* stmt = projects.stmt;
        if (stmt == nullptr)
            return database.lastError;

        auto error = QueryHelpers::eachRow (stmt, [&]
        {
            tonvik::VersionInput input;
            input.id = sqlite3_column_int64 (stmt, 0);
            const auto path = QueryHelpers::bytes (stmt, 2);
            auto keys = tonvik::projectKeys (path);
            input.folder = tonvik::folderOfPath (path);
            input.checksum = QueryHelpers::bytes (stmt, 3);
            input.nameKey = std::move (keys.nameKey);
            input.songKey = std::move (keys.songKey);

            // Taken before the push_back below, so the size is the index the new input gets: 0 for
            // the first.
            positions[input.id] = loaded.inputs.size();
            loaded.uids[input.id] = TonvikRead::string (stmt, 1);
            loaded.inputs.push_back (std::move (input));
        });
        if (error.isNotEmpty())
            return error;
    }

    TonvikDatabase::Statement hashes (database, "SELECT project_id, content_hash FROM clips WHERE content_hash IS NOT NULL");
    auto* stmt = hashes.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&]
    {
        // The query also returns clips of removed projects; those have no position and are
        // skipped. Equal hashes within a project are kept, one per clip.
        if (const auto found = positions.find (sqlite3_column_int64 (stmt, 0)); found != positions.end())
            loaded.inputs[found->second].clipHashes.push_back (QueryHelpers::bytes (stmt, 1));
    });
}

juce::String loadVersionInputs (TonvikDatabase& database, Loaded& loaded)
{
    if (! database.execute ("BEGIN"))
        return database.lastError;
    auto error = loadVersionInputRows (database, loaded);
    // Runs after a failed read too, so the connection is not left inside the transaction.
    database.execute ("COMMIT");
    return error;
}
} // namespace TonvikVersionQueries
