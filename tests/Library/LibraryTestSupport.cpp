#include "LibraryTestSupport.h"

#include "Library/Database/FoldedTrigramTokenizer.h"
#include "Library/Database/TonvikSchema.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>
#include <sqlite3.h>

namespace tonvik::test
{
RawDb::RawDb (const juce::File& file, bool readOnly)
{
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, flags, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << file.getFullPathName() << ": " << sqlite3_errmsg (db);
    const auto error = FoldedTrigramTokenizer::registerWith (db);
    EXPECT_TRUE (error.isEmpty()) << error;
    sqlite3_busy_timeout (db, 5000);
    exec ("PRAGMA foreign_keys=ON");
}

RawDb::~RawDb()
{
    sqlite3_close_v2 (db);
}

std::string RawDb::exec (const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec (db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    std::string error = message != nullptr ? message : "?";
    sqlite3_free (message);
    return error;
}

std::optional<std::string> RawDb::text (const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2 (db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg (db);
        return result;
    }
    if (sqlite3_step (stmt) == SQLITE_ROW && sqlite3_column_type (stmt, 0) != SQLITE_NULL)
        result = reinterpret_cast<const char*> (sqlite3_column_text (stmt, 0));
    sqlite3_finalize (stmt);
    return result;
}

long long RawDb::number (const std::string& sql)
{
    const auto value = text (sql);
    return value.has_value() ? std::stoll (*value) : -1;
}

void makeLibraryAt (const juce::File& file, int version)
{
    file.getParentDirectory().createDirectory();
    RawDb raw (file);
    ASSERT_EQ (raw.exec ("PRAGMA journal_mode=WAL"), "");
    for (int step = 0; step < version; ++step)
        for (const auto* sql : TonvikSchema::stepSql (step))
            ASSERT_EQ (raw.exec (sql), "") << "step " << step;
    ASSERT_EQ (raw.exec ("PRAGMA user_version = " + std::to_string (version)), "");
}

void damageAnIndex (const juce::File& file)
{
    RawDb raw (file);
    ASSERT_EQ (raw.exec ("INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('/a', 1, 'ok', 'm');"
                         "PRAGMA writable_schema = ON;"
                         "UPDATE sqlite_schema SET sql = 'CREATE INDEX idx_import_log_path ON import_log (message, attempted_at)'"
                         " WHERE name = 'idx_import_log_path';"),
               "");
}

juce::String fileDigest (const juce::File& file)
{
    return juce::SHA256 (file).toHexString();
}
} // namespace tonvik::test
