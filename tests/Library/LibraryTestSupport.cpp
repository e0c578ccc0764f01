/*
 * Builds, damages and inspects SQLite files for the library tests, through connections that bypass
 * the library classes. Some helpers leave a log or journal beside a library that does not belong
 * to its contents; where a killed process is needed, a forked child writes and ends with _exit,
 * and the parent checks its exit status before it moves files. The helpers use ASSERT macros,
 * which end only the helper itself, so the calling test runs on after a failed setup.
 */
#include "LibraryTestSupport.h"

#include "Library/Database/FoldedTrigramTokenizer.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Database/TonvikSchema.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tonvik::test
{
RawDb::RawDb (const juce::File& file, bool readOnly)
{
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // ASSERT macros cannot be used in a constructor, so a failed open is recorded and the code
    // goes on; SQLite normally hands out a handle even then, which sqlite3_errmsg and the
    // destructor need.
    if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, flags, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << file.getFullPathName() << ": " << sqlite3_errmsg (db);
    const auto error = FoldedTrigramTokenizer::registerWith (db);
    EXPECT_TRUE (error.isEmpty()) << error;
    sqlite3_busy_timeout (db, 5000);
    // SQLite keeps this setting per connection, so it has to be made here for each RawDb.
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
    // A NULL column gives a null pointer, which a std::string must not be built from, so the type
    // is asked first. The text is copied before sqlite3_finalize ends its lifetime.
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
    // Version n means that steps 0 to n - 1 have run: version 1 runs step 0 alone. The number is
    // written to the file after the last step.
    for (int step = 0; step < version; ++step)
        for (const auto* sql : TonvikSchema::stepSql (step))
            ASSERT_EQ (raw.exec (sql), "") << "step " << step;
    ASSERT_EQ (raw.exec ("PRAGMA user_version = " + std::to_string (version)), "");
}

void damageAnIndex (const juce::File& file)
{
    RawDb raw (file);
    // The row goes in first, while the index still has its real definition, so that its entry
    // holds the old columns. Only the definition's text is changed afterwards; without a row there
    // would be no entry to contradict it.
    ASSERT_EQ (raw.exec ("INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('/a', 1, 'ok', 'm');"
                         "PRAGMA writable_schema = ON;"
                         "UPDATE sqlite_schema SET sql = 'CREATE INDEX idx_import_log_path ON import_log (message, attempted_at)'"
                         " WHERE name = 'idx_import_log_path';"),
               "");
}

void makeForeignFile (const juce::File& file, int version)
{
    file.getParentDirectory().createDirectory();
    RawDb raw (file);
    ASSERT_EQ (raw.exec ("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT); INSERT INTO moz_places (url) VALUES ('https://a.example');"
                         "PRAGMA user_version = " + std::to_string (version)),
               "");
}

void putForeignLogBeside (const juce::File& library)
{
    const auto other = library.getSiblingFile ("other-program.db");
    RawDb raw (other);
    // The TRUNCATE checkpoint empties the log once the table is in the file, and automatic
    // checkpoints are then off. Setting user_version changes just the first page, so the log ends
    // up with that one page.
    ASSERT_EQ (raw.exec ("PRAGMA journal_mode=WAL; CREATE TABLE t (x); PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0;"
                         "PRAGMA user_version=5"),
               "");
    // Copied while the other connection is open: closing it would take the log into its file.
    ASSERT_TRUE (other.getSiblingFile ("other-program.db-wal").copyFileTo (library.getSiblingFile (library.getFileName() + "-wal")));
}

void putForeignJournalBeside (const juce::File& library)
{
    const auto other = library.getSiblingFile ("other-program.db");
    {
        // The block closes this connection before the fork, since an SQLite connection must not be
        // carried into a child process.
        RawDb raw (other);
        ASSERT_EQ (raw.exec ("PRAGMA journal_mode=DELETE; CREATE TABLE t (x); WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL "
                             "SELECT i + 1 FROM n WHERE i < 1200) INSERT INTO t SELECT randomblob (1000) FROM n"),
                   "");
    }
    // A child changes every page with too small a cache to hold them, so that the journal is
    // written and synced, and ends inside the transaction, as a killed process does.
    const pid_t child = fork();
    if (child == 0)
    {
        sqlite3* db = nullptr;
        sqlite3_open (other.getFullPathName().toRawUTF8(), &db);
        const int rc = sqlite3_exec (db, "PRAGMA cache_size=1; BEGIN; UPDATE t SET x = randomblob (1000);", nullptr, nullptr, nullptr);
        // _exit runs no destructors or exit handlers, neither for the child's connection nor for
        // what it inherited from the test, so the transaction stays open and its journal on disk.
        _exit (rc == SQLITE_OK ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    const auto journal = other.getSiblingFile ("other-program.db-journal");
    ASSERT_GT (journal.getSize(), library.getSize());
    // The journal is moved before anything opens the other database again, which would play it
    // back and remove it.
    ASSERT_TRUE (journal.moveFileTo (library.getSiblingFile (library.getFileName() + "-journal")));
}

void restoreCopyBesideItsLaterLog (const juce::File& library)
{
    std::string first, later;
    for (int i = 0; i < 3000; ++i)
        first += "INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('/p/" + std::to_string (i) + "', 1, 'ok', 'm');";
    for (int i = 0; i < 3000; ++i)
        later += "INSERT INTO import_log (project_path, attempted_at, outcome, message) VALUES ('/q/" + std::to_string (i) + "', 1, 'ok', 'm');";
    // The pattern matches the numbers that begin with 1, so 1 + 10 + 100 + 1000 = 1111 of the 3000
    // checkpointed rows are deleted again, in the log only.
    later += "DELETE FROM import_log WHERE project_path LIKE '/p/1%';";
    restoreCopyBesideItsLaterWrites (library, first, later);
}

void restoreCopyBesideItsLaterWrites (const juce::File& library, const std::string& checkpointed, const std::string& logged)
{
    const auto copy = library.getSiblingFile ("copy-before.db");
    // Only the main file is copied, so writes still waiting in a log of the library would be
    // missing from the copy.
    ASSERT_TRUE (library.copyFileTo (copy));

    // A child writes as a scan would and ends without closing, as a killed one does.
    const pid_t child = fork();
    if (child == 0)
    {
        sqlite3* db = nullptr;
        sqlite3_open (library.getFullPathName().toRawUTF8(), &db);
        // The first transaction is checkpointed into the file and the second stays in the log, as
        // automatic checkpoints are off. Both texts must end with a semicolon, because COMMIT is
        // appended directly, and the library must already be in WAL mode for a log to arise.
        const auto sql = "PRAGMA wal_autocheckpoint=0; BEGIN;" + checkpointed + "COMMIT; PRAGMA wal_checkpoint(PASSIVE); BEGIN;" + logged
                       + "COMMIT;";
        const int rc = sqlite3_exec (db, sql.c_str(), nullptr, nullptr, nullptr);
        _exit (rc == SQLITE_OK ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    ASSERT_TRUE (TonvikDatabase::logHoldsFrames (library));
    // The older copy takes the library's name, and the log, found by that name, now stands beside
    // a file it was not written for.
    ASSERT_TRUE (copy.moveFileTo (library));
}

juce::String fileDigest (const juce::File& file)
{
    return juce::SHA256 (file).toHexString();
}
} // namespace tonvik::test
