/*
 * Gives each test a fresh library file with an open writer connection, and fills and reads it with
 * plain SQL. addProject and addSample build their inserts with quoted, run them through exec and
 * return the new row id, while number is built on text.
 */
#include "UserDataFixture.h"

#include "Library/Places/TonvikRead.h"
#include "Support/TestSupport.h"

#include <sqlite3.h>

namespace tonvik::test
{
// Doubles each single quote, so that "it's" becomes 'it''s'. Without that the literal would end at
// the quote inside the text.
std::string quoted (const std::string& text)
{
    std::string result = "'";
    for (const char c : text)
    {
        result += c;
        if (c == '\'')
            result += '\'';
    }
    return result + "'";
}

void UserDataDb::SetUp()
{
    file = juce::File (freshFolder ("library").string()).getChildFile ("tonvik.db");
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
}

std::int64_t UserDataDb::addProject (const std::string& uid, const std::string& path, const std::string& format,
                                         bool available)
{
    exec ("INSERT INTO projects (uid, path, available, source_format, source_checksum, source_modified, source_size, "
          "tempo_automated, time_sig_automated, imported_at, import_findings) VALUES ("
          + quoted (uid) + ", " + quoted (path) + ", " + (available ? "1" : "0") + ", " + quoted (format)
          + ", 'c', 100, 200, 0, 0, 1, '[]')");
    return db.lastInsertRowId();
}

std::int64_t UserDataDb::addSample (std::int64_t projectId, const std::string& path, const std::string& sampleKey)
{
    // A path without a slash is its own file name; "/s/kick.wav" gives "kick.wav".
    const auto slash = path.find_last_of ('/');
    const auto name = slash == std::string::npos ? path : path.substr (slash + 1);
    exec ("INSERT INTO samples (project_id, path, file_name, sample_key) VALUES (" + std::to_string (projectId) + ", "
          + quoted (path) + ", " + quoted (name) + ", " + quoted (sampleKey) + ")");
    return db.lastInsertRowId();
}

void UserDataDb::exec (const std::string& sql)
{
    ASSERT_TRUE (db.execute (sql)) << db.lastError;
}

std::optional<std::string> UserDataDb::text (const std::string& sql)
{
    TonvikDatabase::Statement select (db, sql);
    if (select.stmt == nullptr)
    {
        ADD_FAILURE() << db.lastError;
        return std::nullopt;
    }
    // A step that fails ends here as well, just as if there were no row.
    if (sqlite3_step (select.stmt) != SQLITE_ROW)
        return std::nullopt;
    return TonvikRead::text (select.stmt, 0);
}

long long UserDataDb::number (const std::string& sql)
{
    const auto value = text (sql);
    // The text must begin with a number, since std::stoll throws otherwise.
    return value.has_value() ? std::stoll (*value) : -1;
}

void UserDataDb::failSteps (bool fail)
{
    // SQLite calls the handler after every instruction of its virtual machine, and a result other
    // than 0 interrupts the statement. An interval of 0 takes the handler away again.
    if (fail)
        sqlite3_progress_handler (db.getHandle(), 1, [] (void*) { return 1; }, nullptr);
    else
        sqlite3_progress_handler (db.getHandle(), 0, nullptr, nullptr);
}
} // namespace tonvik::test
