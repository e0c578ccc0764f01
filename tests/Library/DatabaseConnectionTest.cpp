/*
 * Runs a SQLite connection class and its row helpers against real database files, from opening by
 * role through statements, row writing and transactions to checkpoints, closing and stopping. The
 * opening tests each work on a path of their own, while the OpenWriter tests start with a writer
 * already open on an empty table t. Writes go through the connection under test, and their result
 * is often read back through a separate raw connection, which sees only what was committed. Many
 * error texts are compared word for word, so changing a message, the German ones included, means
 * changing it here too.
 */
#include "LibraryTestSupport.h"
#include "Support/TestSupport.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/RowBinding.h"
#include "Library/Database/RowBuffer.h"
#include "Library/Database/SqlRow.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikRead.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using tonvik::test::LogCapture;
using tonvik::test::RawDb;

namespace
{
// Only puts the path together. The file itself is not created here, which the tests of missing and
// new files depend on.
juce::File freshFile (const std::string& hint, const char* name = "tonvik.db")
{
    return juce::File (tonvik::test::freshFolder (hint).string()).getChildFile (name);
}

// Columns a and b have no declared type, so SQLite converts nothing on the way in and a value
// keeps the type it was bound with; the round trip tests rely on that. The file also carries the
// full schema, so tests can look up tables such as tracks.
struct OpenWriter : ::testing::Test
{
    void SetUp() override
    {
        file = freshFile ("conn");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a connection that did not open.
        ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
        ASSERT_TRUE (db.execute ("CREATE TABLE t (a, b)"));
    }

    // Kept beside the connection so that a test can open a second one on the same path or look at
    // the files next to it.
    juce::File file;
    TonvikDatabase db;
};
} // namespace

TEST (DatabaseOpen, ReaderOnMissingFileFailsAndCreatesNothing)
{
    const auto file = freshFile ("missing");
    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Reader));
    EXPECT_EQ (db.lastError, "sqlite_open: unable to open database file");
    EXPECT_FALSE (db.isOpen());
    // SQLite creates a missing file by default, so the reader role has to open without that.
    EXPECT_FALSE (file.exists());
}

TEST (DatabaseOpen, WriterWhoseFolderCannotBeMadeNamesTheFolder)
{
    // A plain file stands where a folder is needed, so the folder "inner" below it cannot be made,
    // whatever the permissions are.
    const auto blocker = freshFile ("blocked", "plain-file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto file = blocker.getChildFile ("inner").getChildFile ("tonvik.db");

    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Writer));
    // The message names the folder that was wanted, not the plain file that is in the way.
    EXPECT_EQ (db.lastError, "Ordner nicht anlegbar: " + file.getParentDirectory().getFullPathName());
}

TEST (DatabaseOpen, WriterOnNewFileClimbsToCurrentVersion)
{
    // The capture starts before the opening, because the lines looked for are logged while it
    // runs.
    LogCapture log;
    const auto file = freshFile ("new");
    TonvikDatabase db;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;

    EXPECT_EQ (db.schemaVersion(), 25);
    // A new file counts as version 0, so reaching 25 takes 25 steps, the same span as in the log
    // line.
    EXPECT_EQ (db.stepsClimbed, 25);
    EXPECT_TRUE (db.lastError.isEmpty());
    EXPECT_TRUE (log.contains ("Database | integrity_check before step | ms "));
    EXPECT_TRUE (log.contains ("Database | schema 0 -> 25"));
    EXPECT_FALSE (file.getSiblingFile ("backup").exists()) << "a new file gets no safety copy";

    // A second opening of a current file climbs nothing and runs no integrity check.
    db.close();
    // A capture of its own is needed, since the first one already holds the integrity_check line
    // of the climb.
    LogCapture again;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    EXPECT_EQ (db.stepsClimbed, 0);
    EXPECT_FALSE (again.contains ("integrity_check"));
}

TEST (DatabaseOpen, ReaderRefusesAnOlderFileAndLeavesItAlone)
{
    const auto file = freshFile ("old");
    tonvik::test::makeLibraryAt (file, 24);
    // Taken after the old file is built and before the opening, so a climb or any other write to
    // the file would change the digest.
    const auto before = tonvik::test::fileDigest (file);

    TonvikDatabase db;
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Reader));
    EXPECT_EQ (db.lastError, "Die Datei steht auf Fassung 24, erwartet ist 25. Der Leser faehrt keine Treppe.");
    // The same refusal as a value, so a caller can tell an older file from other failures without
    // reading the text.
    EXPECT_EQ (db.openFailure, TonvikDatabase::OpenFailure::olderVersion);
    EXPECT_EQ (tonvik::test::fileDigest (file), before);
    EXPECT_FALSE (file.getSiblingFile ("backup").exists());
}

TEST (DatabaseOpen, ReaderAndReadWriteOpenACurrentFile)
{
    const auto file = freshFile ("current");
    {
        // The block ends the writer before the other roles open. It leaves a file at version 25,
        // which the reader needs because it does not climb by itself.
        TonvikDatabase writer;
        ASSERT_TRUE (writer.open (file, TonvikDatabase::Role::Writer)) << writer.lastError;
    }
    for (auto role : { TonvikDatabase::Role::Reader, TonvikDatabase::Role::ReadWrite })
    {
        TonvikDatabase db;
        EXPECT_TRUE (db.open (file, role)) << db.lastError;
        EXPECT_EQ (db.schemaVersion(), 25);
    }

    TonvikDatabase reader;
    ASSERT_TRUE (reader.open (file, TonvikDatabase::Role::Reader));
    // app_config belongs to the schema, so the statement is valid as such and the refusal comes
    // from the read-only connection, not from a missing table.
    EXPECT_FALSE (reader.execute ("INSERT INTO app_config (key, value) VALUES ('a', 'b')"));
    EXPECT_TRUE (reader.lastError.contains ("readonly")) << reader.lastError;
}

TEST_F (OpenWriter, ExecuteReportsTheHeadOfTheStatementAndSQLitesMessage)
{
    struct Case
    {
        juce::String sql;
        juce::String expected;
    };
    // Longer than the 60 characters a message quotes: the cut falls inside the third column name,
    // after "third_colu". The short SELEKT case is quoted whole.
    const juce::String longSql = "INSERT INTO nowhere (first_column, second_column, third_column) VALUES (1, 2, 3)";
    const Case cases[] = {
        { "SELEKT 1", "SELEKT 1: near \"SELEKT\": syntax error" },
        { longSql, longSql.substring (0, 60) + ": no such table: nowhere" },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (db.execute (c.sql));
        EXPECT_EQ (db.lastError, c.expected);
        EXPECT_FALSE (db.lastWasBusy);
    }
    // substring gives fewer characters for a shorter text, so this makes sure the sample is long
    // enough to be cut at all.
    EXPECT_EQ (longSql.substring (0, 60).length(), 60);
}

TEST_F (OpenWriter, StatementsReportEmptyTextsAndMissingConnections)
{
    {
        // For a text without any SQL, SQLite reports success and hands back a null statement, so
        // the message has to come from the class itself.
        TonvikDatabase::Statement comment (db, "-- nur ein Kommentar");
        EXPECT_EQ (comment.stmt, nullptr);
        EXPECT_EQ (db.lastError, "Leere Anweisung: -- nur ein Kommentar");
    }
    {
        TonvikDatabase::Statement bad (db, "SELECT missing FROM nowhere");
        EXPECT_EQ (bad.stmt, nullptr);
        EXPECT_EQ (db.lastError, "SELECT missing FROM nowhere: no such table: nowhere");
    }
    EXPECT_EQ (db.openStatements.load(), 0) << "failed preparations are not counted";

    // Never opened, so each call takes its path without a connection: the statement quotes its
    // text, execute gives the plain message, and the calls that answer with a number give 0.
    TonvikDatabase closed;
    TonvikDatabase::Statement orphan (closed, "SELECT 1");
    EXPECT_EQ (orphan.stmt, nullptr);
    EXPECT_EQ (closed.lastError, "Anweisung ohne Verbindung: SELECT 1");
    EXPECT_FALSE (closed.execute ("SELECT 1"));
    EXPECT_EQ (closed.lastError, "Keine Verbindung");
    EXPECT_FALSE (closed.walCheckpoint ("PASSIVE"));
    EXPECT_FALSE (closed.updateStatistics());
    EXPECT_EQ (closed.lastError, "Keine Verbindung");
    EXPECT_EQ (closed.lastInsertRowId(), 0);
    EXPECT_EQ (closed.changes(), 0);
    closed.interrupt(); // harmless while closed
}

TEST_F (OpenWriter, AKeptStatementIsFoundByItsTextWhereverTheTextLies)
{
    // One buffer holds one text after another, as a freed string's place is taken again;
    // the kept statement of each text must come back, never that of the text there before.
    char buffer[32] = {};
    // Runs the text from the shared buffer. strncpy fills the rest with zeros, so a short text
    // leaves no tail of a longer one, and the last byte stays zero from the start. The answer is
    // -1 if preparing or stepping fails, a value no case expects.
    const auto stepAt = [&] (const char* text)
    {
        std::strncpy (buffer, text, sizeof (buffer) - 1);
        TonvikDatabase::Statement statement (db, buffer);
        return statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW ? sqlite3_column_int (statement.stmt, 0) : -1;
    };
    // "SELECT 1" comes back after "SELECT 2" has taken its place, and "SELECT 3" is the beginning
    // of "SELECT 30". A lookup by address alone, or by a common beginning, would return the wrong
    // number.
    const std::pair<const char*, int> cases[] = {
        { "SELECT 1", 1 }, { "SELECT 2", 2 }, { "SELECT 1", 1 }, { "SELECT 30", 30 }, { "SELECT 3", 3 }, { "SELECT 30", 30 },
    };
    for (const auto& [text, value] : cases)
    {
        EXPECT_EQ (stepAt (text), value) << text;
        const std::string elsewhere (text);
        TonvikDatabase::Statement same (db, elsewhere.c_str());
        ASSERT_NE (same.stmt, nullptr);
        ASSERT_EQ (sqlite3_step (same.stmt), SQLITE_ROW);
        EXPECT_EQ (sqlite3_column_int (same.stmt, 0), value) << text << " at another place";
    }
}

TEST_F (OpenWriter, SqlRowWritesOneRowPerRunAndBindsFromTheFirstParameterAgain)
{
    SqlRow row (db, "INSERT INTO t (a, b) VALUES (?1, ?2)");
    ASSERT_TRUE (row.why.isEmpty());
    EXPECT_TRUE (row.integer (1).text (std::string ("eins")).run()) << row.why;
    // run has put the index back, so the next value goes to ?1 again. Without that the second row
    // would bind past ?2 and be refused.
    EXPECT_EQ (row.nextIndex, 0);
    EXPECT_TRUE (row.integer (2).text ("zwei").run()) << row.why;
    EXPECT_EQ (db.lastInsertRowId(), 2);
    // changes counts the rows of the latest insert alone, so it is 1 although two rows are in the
    // table.
    EXPECT_EQ (db.changes(), 1);

    RawDb raw (file);
    EXPECT_EQ (raw.text ("SELECT group_concat (a || '=' || b, ',') FROM t"), "1=eins,2=zwei");
}

TEST_F (OpenWriter, SqlRowBindsATextInPlaceWithAllItsBytes)
{
    // The length is given because a string made from the bare literal would end at the zero byte:
    // 2 + 1 + 5 bytes make 8.
    const std::string value ("in\0place", 8);
    SqlRow row (db, "INSERT INTO t (a, b) VALUES (?1, ?2)");
    // value is a named string that outlives the run, so both views still point at valid bytes when
    // the row is stepped.
    EXPECT_TRUE (row.textInPlace (value).textInPlace (std::string_view (value).substr (0, 2)).run()) << row.why;

    RawDb raw (file);
    // length of a text stops at the first zero byte, so only the cast to BLOB counts all 8 bytes.
    EXPECT_EQ (raw.number ("SELECT length (CAST (a AS BLOB)) FROM t"), 8);
    EXPECT_EQ (raw.text ("SELECT b FROM t"), "in");
}

TEST_F (OpenWriter, SqlRowKeepsItsFirstFailureAndDoesNotStep)
{
    SqlRow row (db, "INSERT INTO t (a) VALUES (?1)");
    // The statement has one parameter, so the second integer is refused. The text after it must
    // neither bind nor replace the first message.
    row.integer (1).integer (2).text ("drei");
    EXPECT_EQ (row.why, "bind integer: column index out of range");
    EXPECT_EQ (row.nextIndex, 1) << "a refused bind and the binds after it do not move the index";
    // The value 1 was bound without trouble, so stepping here would write a row; the count below
    // shows that none was.
    EXPECT_FALSE (row.run());
    EXPECT_EQ (row.why, "bind integer: column index out of range");

    RawDb raw (file);
    EXPECT_EQ (raw.number ("SELECT count(*) FROM t"), 0);

    // A failed preparation is the first failure as well: why holds it from construction on, and
    // run refuses.
    SqlRow unprepared (db, "INSERT INTO nowhere VALUES (?1)");
    EXPECT_EQ (unprepared.why, "INSERT INTO nowhere VALUES (?1): no such table: nowhere");
    EXPECT_FALSE (unprepared.integer (1).run());
}

TEST_F (OpenWriter, SqlRowReportsARowThatIsNotWritten)
{
    ASSERT_TRUE (db.execute ("CREATE TABLE u (k TEXT PRIMARY KEY)"));
    SqlRow row (db, "INSERT INTO u (k) VALUES (?1)");
    EXPECT_TRUE (row.text ("a").run());
    // The second "a" binds well and fails only at the step, hence the prefix about the row and not
    // one about a bind.
    EXPECT_FALSE (row.text ("a").run());
    EXPECT_EQ (row.why, "Zeile nicht geschrieben: UNIQUE constraint failed: u.k");
}

TEST_F (OpenWriter, AKeptTablesRowsGoInWithOneStatementInOrderOrNotAtAll)
{
    // insertSql grows by one group of placeholders per row. The text of a RowsInsert stays the
    // same for any number of rows, since they all arrive through the single parameter ?1.
    EXPECT_EQ (RowBinding::insertSql ("t", { "a", "b" }, 2), "INSERT INTO t (a, b) VALUES (?, ?), (?, ?)");
    EXPECT_EQ (RowBinding::insertSql ("t", { "a", "b" }), "INSERT INTO t (a, b) VALUES (?, ?)");
    EXPECT_EQ (RowBinding::RowsInsert ("t", { "a", "b" }).text(), "INSERT INTO t (a, b) SELECT c0, c1 FROM kept_rows (?1)");

    int statements = 0;
    // SQLite calls the hook as a statement starts to run, so the counter shows how many statements
    // a write takes. The lambda captures nothing because it is passed as a C function pointer; the
    // counter reaches it through the context argument.
    sqlite3_trace_v2 (db.getHandle(), SQLITE_TRACE_STMT,
                      [] (unsigned, void* counted, void*, void*)
                      {
                          ++*static_cast<int*> (counted);
                          return 0;
                      },
                      &statements);

    const RowBinding::RowsInsert insert ("t", { "a", "b" });
    for (const std::size_t rows : { 1, 1000 })
    {
        SCOPED_TRACE (rows);
        ASSERT_TRUE (db.execute ("DELETE FROM t"));
        RowBuffer buffer;
        for (std::size_t i = 0; i < rows; ++i)
            buffer.integer ((std::int64_t) i).text ("r");
        // The DELETE above was counted too, so the counter starts again right before the write.
        statements = 0;
        EXPECT_EQ (buffer.writeAndClear (db, insert), "");
        EXPECT_EQ (statements, 1);
        EXPECT_TRUE (buffer.empty());

        RawDb raw (file);
        EXPECT_EQ (raw.number ("SELECT count(*) FROM t"), (long long) rows);
        // Rowids run on from the smallest, so a must equal its row's distance from it: 0 for the
        // first row, 999 for the last of 1000. One row out of place makes the count differ from 0.
        EXPECT_EQ (raw.number ("SELECT count(*) FROM t WHERE a <> rowid - (SELECT min (rowid) FROM t) OR b <> 'r'"), 0) << "in order";
    }
    // The hook holds a pointer to the local counter, while the connection belongs to the fixture
    // and lives longer, so it is taken off here.
    sqlite3_trace_v2 (db.getHandle(), 0, nullptr, nullptr);

    // A refused row fails the statement, and none of the rows before it stays.
    ASSERT_TRUE (db.execute ("CREATE TABLE u (k INTEGER PRIMARY KEY)"));
    RowBuffer keys;
    // The fourth key repeats the second, so 1, 2 and 3 have gone in before the statement fails and
    // have to be undone.
    for (std::int64_t k : { 1, 2, 3, 2, 5 })
        keys.integer (k);
    EXPECT_EQ (keys.writeAndClear (db, RowBinding::RowsInsert ("u", { "k" })), "Zeile nicht geschrieben: UNIQUE constraint failed: u.k");
    // The buffer is emptied on failure as well, so a caller who wants to try again must fill it
    // anew, as happens below.
    EXPECT_TRUE (keys.empty());
    {
        RawDb raw (file);
        EXPECT_EQ (raw.number ("SELECT count(*) FROM u"), 0);
    }

    // Under an upsert clause each row meets the conflict as it would alone.
    for (std::int64_t k : { 1, 2, 1, 3 })
        keys.integer (k);
    // The second 1 meets a row that this same statement has just inserted and is skipped, which
    // leaves 1, 2 and 3.
    EXPECT_EQ (keys.writeAndClear (db, RowBinding::RowsInsert ("u", { "k" }, "ON CONFLICT (k) DO NOTHING")), "");
    RawDb raw (file);
    EXPECT_EQ (raw.number ("SELECT count(*) FROM u"), 3);
}

/** The table of kept rows is a statement's own: without rows it has none, and neither a view
    nor a trigger may read it. */
TEST_F (OpenWriter, KeptRowsAreReadOnlyByTheStatementThatIsGivenThem)
{
    // A parameter that was never bound is NULL to SQLite, and the table answers it with no rows
    // instead of an error.
    TonvikDatabase::Statement unbound (db, "SELECT count(*) FROM kept_rows (?1)");
    ASSERT_NE (unbound.stmt, nullptr) << db.lastError;
    ASSERT_EQ (sqlite3_step (unbound.stmt), SQLITE_ROW);
    EXPECT_EQ (sqlite3_column_int (unbound.stmt, 0), 0);

    EXPECT_FALSE (db.execute ("SELECT c0 FROM kept_rows"));
    EXPECT_TRUE (db.lastError.contains ("no query solution")) << db.lastError;

    // SQLite does not check the tables of a view when it is created, so this succeeds and the
    // refusal comes with the first SELECT.
    ASSERT_TRUE (db.execute ("CREATE VIEW v AS SELECT c0 FROM kept_rows (NULL)"));
    EXPECT_FALSE (db.execute ("SELECT * FROM v"));
    EXPECT_TRUE (db.lastError.contains ("unsafe use of virtual table")) << db.lastError;
}

TEST_F (OpenWriter, ValuesRoundTripExactly)
{
    const std::string withZero ("a\0b", 3);
    SqlRow row (db, "INSERT INTO t (a, b) VALUES (?1, ?2)");
    ASSERT_TRUE (row.text (withZero).null().run()) << row.why;
    // A missing optional is stored as NULL, an empty blob is not. sqlite3_bind_blob turns a null
    // data pointer into NULL, so a blob without bytes needs care in the bind.
    ASSERT_TRUE (row.text (std::optional<std::string>()).blob ({}).run()) << row.why;
    ASSERT_TRUE (row.real (0.25).blob ({ 1, 0, 2 }).run()) << row.why;

    TonvikDatabase::Statement select (db, "SELECT a, b, typeof (b), length (b) FROM t ORDER BY rowid");
    ASSERT_NE (select.stmt, nullptr);

    ASSERT_EQ (sqlite3_step (select.stmt), SQLITE_ROW);
    EXPECT_EQ (TonvikRead::text (select.stmt, 0), withZero);
    EXPECT_TRUE (TonvikRead::isNull (select.stmt, 1));
    // text tells NULL apart as nullopt, while string turns it into an empty text; a caller of
    // string who needs the difference has to ask isNull.
    EXPECT_EQ (TonvikRead::text (select.stmt, 1), std::nullopt);
    EXPECT_EQ (TonvikRead::string (select.stmt, 1), juce::String());

    ASSERT_EQ (sqlite3_step (select.stmt), SQLITE_ROW);
    EXPECT_TRUE (TonvikRead::isNull (select.stmt, 0));
    EXPECT_EQ (TonvikRead::string (select.stmt, 2), "blob") << "an empty blob stays a blob, not NULL";
    EXPECT_EQ (sqlite3_column_int (select.stmt, 3), 0);

    ASSERT_EQ (sqlite3_step (select.stmt), SQLITE_ROW);
    // 0.25 has an exact binary form, so plain equality is right here.
    EXPECT_EQ (sqlite3_column_double (select.stmt, 0), 0.25);
    EXPECT_EQ (sqlite3_column_int (select.stmt, 3), 3);

    EXPECT_EQ (sqlite3_step (select.stmt), SQLITE_DONE);
    select.reset();
    EXPECT_EQ (sqlite3_step (select.stmt), SQLITE_ROW) << "a reset statement runs again";
}

TEST_F (OpenWriter, ARowBufferStoresWhatSqlRowWouldHaveBoundInTheOrderItWasFilled)
{
    // Every kind of value, bound at once and kept for later, side by side.
    ASSERT_TRUE (db.execute ("CREATE TABLE kept (a, b)"));
    const std::string withZero ("a\0b", 3);
    const std::vector<std::uint8_t> bytes { 1, 0, 2 };
    // Taking the row as auto& lets the same calls fill a SqlRow and a RowBuffer. The cases put
    // close neighbours side by side: a missing text, an empty text and a null pointer, and an
    // empty and a filled blob.
    const auto fill = [&] (auto& row, std::size_t i)
    {
        switch (i % 6)
        {
            case 0: row.text (withZero).null(); break;
            case 1: row.text (std::optional<std::string>()).blob ({}); break;
            case 2: row.real (0.25).blob (bytes); break;
            case 3: row.integer ((std::int64_t) i).text ("plain"); break;
            case 4: row.text (std::optional<std::string> ("")).integer (-1); break;
            default: row.textInPlace (std::string_view ("view")).text (static_cast<const char*> (nullptr)); break;
        }
    };

    // Not a multiple of 6: eleven full rounds and then rows 66 to 70, so the buffer ends in the
    // middle of a round.
    constexpr std::size_t count = 71;
    SqlRow bound (db, "INSERT INTO t (a, b) VALUES (?1, ?2)");
    RowBuffer buffer;
    for (std::size_t i = 0; i < count; ++i)
    {
        fill (bound, i);
        ASSERT_TRUE (bound.run()) << bound.why;
        fill (buffer, i);
    }
    // Counts single values and not rows: 71 rows of two columns make 142.
    EXPECT_EQ (buffer.values(), 2 * count);
    const RowBinding::RowsInsert kept ("kept", { "a", "b" });
    ASSERT_EQ (buffer.writeAndClear (db, kept), "");
    EXPECT_TRUE (buffer.empty());

    // Writes each row as type and bytes. hex alone gives the same empty text for NULL, an empty
    // text and an empty blob, so typeof is needed to keep them apart.
    const auto dump = [this] (const char* table)
    {
        std::vector<std::string> rows;
        TonvikDatabase::Statement select (db, juce::String ("SELECT typeof (a), hex (a), typeof (b), hex (b) FROM ") + table
                                                  + " ORDER BY rowid");
        while (sqlite3_step (select.stmt) == SQLITE_ROW)
        {
            std::string line;
            for (int column = 0; column < 4; ++column)
                line += TonvikRead::text (select.stmt, column).value_or ("-") + " ";
            rows.push_back (line);
        }
        return rows;
    };
    const auto expected = dump ("t");
    ASSERT_EQ (expected.size(), count);
    EXPECT_EQ (dump ("kept"), expected);
    EXPECT_EQ (expected[1], "null  blob  ") << "an empty blob stays a blob";
}

TEST_F (OpenWriter, StepErrorFallsBackWhenSQLiteSaysNothing)
{
    // The argument is the lowest 64-bit integer, which has no positive counterpart in 64 bits. The
    // statement prepares well and fails at the step.
    TonvikDatabase::Statement bad (db, "SELECT abs (-9223372036854775807 - 1)");
    ASSERT_NE (bad.stmt, nullptr);
    EXPECT_EQ (sqlite3_step (bad.stmt), SQLITE_ERROR);
    EXPECT_EQ (TonvikRead::stepError (bad.stmt), "integer overflow");
}

TEST_F (OpenWriter, TransactionsCommitOrRollBack)
{
    EXPECT_TRUE (db.inTransaction ([&] { return db.execute ("INSERT INTO t VALUES (1, 1)"); }));
    // The insert itself succeeds; it is the answer false that rolls it back, so only the first row
    // is counted.
    EXPECT_FALSE (db.inTransaction ([&] { db.execute ("INSERT INTO t VALUES (2, 2)"); return false; }));
    RawDb raw (file);
    EXPECT_EQ (raw.number ("SELECT count(*) FROM t"), 1);
}

TEST_F (OpenWriter, LooksUpColumnsAndObjects)
{
    EXPECT_TRUE (db.hasColumn ("tracks", "volume"));
    EXPECT_FALSE (db.hasColumn ("tracks", "loudness"));
    EXPECT_TRUE (db.hasObject ("index", "idx_contents_project"));
    // Type and name must both match: the index exists, but not as a table.
    EXPECT_FALSE (db.hasObject ("table", "idx_contents_project"));
}

TEST_F (OpenWriter, ACheckpointOtherThanTruncateOrRestartIsPassive)
{
    // An old read snapshot holds the log: a passive checkpoint gives up at once, where a
    // full one would wait for the reader.
    RawDb reader (file, true);
    sqlite3_stmt* snapshot = nullptr;
    ASSERT_EQ (sqlite3_prepare_v2 (reader.db, "SELECT * FROM t", -1, &snapshot, nullptr), SQLITE_OK);
    // BEGIN alone takes no snapshot, the first read does, so the step has to come before the
    // insert below. The open transaction then holds the snapshot, even though t is still empty.
    ASSERT_EQ (reader.exec ("BEGIN"), "");
    sqlite3_step (snapshot);

    ASSERT_TRUE (db.execute ("INSERT INTO t VALUES (1, 1)"));
    // A marker text: a checkpoint that could not finish answers false but is no error, so it must
    // leave lastError as it was.
    db.lastError = "unberuehrt";
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (db.walCheckpoint ("FULL"));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 2000u);
    EXPECT_EQ (db.lastError, "unberuehrt");

    // With the transaction ended the snapshot is gone, and both checkpoints can finish.
    sqlite3_finalize (snapshot);
    reader.exec ("COMMIT");
    EXPECT_TRUE (db.walCheckpoint ("PASSIVE"));
    EXPECT_TRUE (db.walCheckpoint ("TRUNCATE"));
    // Truncating cuts the log file to zero bytes, while a passive checkpoint leaves its length, so
    // this shows that TRUNCATE is passed on as such.
    EXPECT_EQ (file.getSiblingFile ("tonvik.db-wal").getSize(), 0);
}

TEST_F (OpenWriter, ClosingWithAStatementStillPreparedLogsItAndCloses)
{
    LogCapture log;
    {
        TonvikDatabase::Statement lingering (db, "SELECT 1");
        ASSERT_NE (lingering.stmt, nullptr);
        EXPECT_EQ (db.openStatements.load(), 1);
        // sqlite3_close_v2 accepts a connection with statements left and keeps it alive inside
        // SQLite until the last one is finalized, so lingering may still end after this.
        db.close();
        EXPECT_FALSE (db.isOpen());
        EXPECT_TRUE (log.contains ("Database | close_v2 returned 0, 1 statement(s) still open"));
    }
    EXPECT_EQ (db.openStatements.load(), 0);
    db.close();
    EXPECT_EQ (log.count ("close_v2"), 1) << "closing again does nothing";
}

TEST_F (OpenWriter, AConnectionToldToStopEndsItsStatementsAndWhatItReadCountsForNothing)
{
    // Counting through 100000 rows keeps the statement at work long enough for the stop check to
    // be asked while it runs.
    const juce::String counting = "WITH RECURSIVE c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                                  "SELECT count(*) FROM c";
    // An empty text means success, so the stopped text further down can only come from the
    // connection.
    const auto stepsAnswerNothingAmiss = [] { return juce::String(); };
    std::atomic<bool> asked { false };
    // The check refers to a local, while the connection belongs to the fixture and lives longer.
    // The empty check at the end takes it off before asked is gone.
    db.stopWhen ([&] { return asked.load(); });
    EXPECT_TRUE (db.execute (counting)) << db.lastError;
    EXPECT_EQ (QueryHelpers::inReadTransaction (db, stepsAnswerNothingAmiss), "");

    asked = true;
    EXPECT_TRUE (db.stopAsked());
    EXPECT_FALSE (db.execute (counting));
    EXPECT_TRUE (db.lastError.contains ("interrupted")) << db.lastError;
    EXPECT_EQ (QueryHelpers::inReadTransaction (db, stepsAnswerNothingAmiss), TonvikDatabase::stoppedText);

    // The check goes with the connection into its next opening, which it stops as well.
    db.close();
    EXPECT_FALSE (db.open (file, TonvikDatabase::Role::Reader));
    asked = false;
    ASSERT_TRUE (db.open (file, TonvikDatabase::Role::Reader)) << db.lastError;
    // stopWhen was not called again after the opening, so this stop shows that the check is still
    // in place.
    asked = true;
    EXPECT_FALSE (db.execute (counting));

    // asked stays true, so the statement below can run to its end only because the check is gone.
    db.stopWhen ({});
    EXPECT_FALSE (db.stopAsked());
    EXPECT_TRUE (db.execute (counting)) << db.lastError;
    EXPECT_EQ (QueryHelpers::inReadTransaction (db, stepsAnswerNothingAmiss), "");
}
