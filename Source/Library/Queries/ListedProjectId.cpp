/*
 * Resolves a project's uid to its present row id with a single lookup that passes over removed
 * projects.
 */
#include "Library/Queries/ListedProjectId.h"

#include "Library/Database/StatementBind.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace TonvikQueries
{
juce::String findListedProjectId (TonvikDatabase& database, const juce::String& uid, long long& projectId)
{
    TonvikDatabase::Statement lookup (database, "SELECT p.id FROM projects p LEFT JOIN user_project_data u "
                                                "ON u.project_uid = p.uid WHERE p.uid = ?1 AND u.removed_at IS NULL");
    auto* stmt = lookup.stmt;
    if (stmt == nullptr)
        return database.lastError;
    StatementBind::text (stmt, 1, uid);
    const int rc = sqlite3_step (stmt);
    // No row means either an unknown uid or a removed project; the message is the same for both.
    if (rc == SQLITE_DONE)
        return "Project no longer in library: " + uid;
    if (rc != SQLITE_ROW)
        return TonvikRead::stepError (stmt);
    // Written only on success, so every error path leaves the caller's value untouched.
    projectId = sqlite3_column_int64 (stmt, 0);
    return {};
}
} // namespace TonvikQueries
