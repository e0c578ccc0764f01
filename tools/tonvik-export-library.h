// What tonvik-export says about a library it cannot export from.
#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "ViewModel/PlaceholderText.h"

#include <juce_core/juce_core.h>
#include <sqlite3.h>

#include <cstring>

namespace
{
/** "PRAGMA user_version" of an SQLite file opened read-only; -1 when it cannot be read. */
int storedSchemaVersion (const juce::File& database)
{
    sqlite3* handle = nullptr;
    int version = -1;
    if (sqlite3_open_v2 (database.getFullPathName().toRawUTF8(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2 (handle, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step (statement) == SQLITE_ROW)
            version = sqlite3_column_int (statement, 0);
        sqlite3_finalize (statement);
    }
    sqlite3_close_v2 (handle);
    return version;
}

/** Why no export can be made from `database`, in the user's language, naming the file; empty
    when it opens as a library of this version. */
juce::String libraryProblem (const juce::File& database)
{
    const auto problem = [&database] (const juce::String& reason)
    {
        return withPlaceholders (TRANS ("The library LIBRARY could not be opened: REASON"),
                                 { { "LIBRARY", database.getFullPathName() }, { "REASON", reason } });
    };
    if (database.isDirectory())
        return problem (TRANS ("it is a folder"));
    if (! database.existsAsFile())
        return problem (TRANS ("the file does not exist"));

    TonvikDatabase reader;
    if (reader.open (database, TonvikDatabase::Role::Reader))
        return {};

    juce::FileInputStream in (database);
    if (! in.openedOk())
        return problem (TRANS ("the file cannot be read"));
    // Every SQLite file begins so; anything else is no library at all.
    constexpr char sqliteHeader[16] = "SQLite format 3";
    char head[16] = {};
    if (in.read (head, sizeof (head)) != (int) sizeof (head) || std::memcmp (head, sqliteHeader, sizeof (head)) != 0)
        return problem (TRANS ("the file is not a Tonvik library"));

    const auto version = storedSchemaVersion (database);
    if (version == 0)
        return problem (TRANS ("the file is not a Tonvik library"));
    if (version > 0 && version < TonvikDatabase::currentVersion)
        return problem (TRANS ("it was made by an older version of Tonvik; open it in Tonvik once to update it"));
    if (version > TonvikDatabase::currentVersion)
        return problem (TRANS ("it was made by a newer version of Tonvik"));
    return problem (TRANS ("the file is damaged"));
}
} // namespace
