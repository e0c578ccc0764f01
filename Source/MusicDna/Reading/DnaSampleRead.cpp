/*
 * Collects the external sample paths of the listed projects with one prepared statement that is
 * bound, read and reset once per project. Each key loses its prefix; what remains is either kept
 * as a distinct full path or only counted as partial.
 */
#include "MusicDna/Reading/DnaSampleRead.h"

#include "Library/Database/QueryHelpers.h"

#include <set>

namespace
{
constexpr std::string_view externalPrefix = "ext:";

bool isAsciiLetter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

bool isFullSamplePath (std::string_view path)
{
    if (path.starts_with ('/') || path.starts_with ("\\\\"))
        return true;
    // "C:\a" and "C:/a" are full; "C:a" is not, because without the separator it depends on the
    // drive's current folder.
    return path.size() >= 3 && isAsciiLetter (path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

juce::String readDnaSamples (TonvikDatabase& database, const std::vector<std::int64_t>& projectIds,
                             DnaSamplesByProject& samples, const std::function<bool()>& cancel)
{
    samples.clear();
    if (projectIds.empty())
        return {};

    TonvikDatabase::Statement statement (database, "SELECT sample_key FROM samples WHERE project_id=?1 AND sample_key LIKE 'ext:%'");
    auto* const stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    for (const auto id : projectIds)
    {
        if (cancel())
            return {};
        sqlite3_bind_int64 (stmt, 1, id);
        // The entry is created before any row is read, so a project without external samples still
        // gets an empty one.
        auto& entry = samples[id];
        std::set<std::string> paths;
        const auto error = QueryHelpers::eachRow (stmt, [&]
        {
            auto path = QueryHelpers::bytes (stmt, 0).substr (externalPrefix.size());
            if (isFullSamplePath (path))
                paths.insert (std::move (path));
            else
                ++entry.partialPathCount;
        });
        if (error.isNotEmpty())
            return error;
        // SQLite refuses to bind a new id to a statement that has been stepped and not reset.
        statement.reset();
        entry.paths.assign (std::make_move_iterator (paths.begin()), std::make_move_iterator (paths.end()));
    }
    return {};
}
