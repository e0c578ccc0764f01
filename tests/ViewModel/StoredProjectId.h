#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <sqlite3.h>

namespace tonvik::test
{
/** The library id of the project with that uid; 0 when there is none. */
inline long long projectIdOf (TonvikDatabase& database, const juce::String& uid)
{
    TonvikDatabase::Statement query (database, "SELECT id FROM projects WHERE uid = ?1");
    if (query.stmt == nullptr)
        return 0;
    sqlite3_bind_text (query.stmt, 1, uid.toRawUTF8(), -1, SQLITE_TRANSIENT);
    return sqlite3_step (query.stmt) == SQLITE_ROW ? sqlite3_column_int64 (query.stmt, 0) : 0;
}
} // namespace tonvik::test
