/*
 * Checks how readInOneState wraps a piece of work in one SQLite transaction: its result is the
 * work's own text, empty on success, or the database error when the begin or both commits fail.
 * Refusals makes a set number of begins or commits fail, and inTransaction asks the connection
 * itself whether a transaction is still open afterwards.
 */
#include "MusicDna/DnaLibraryFixture.h"

#include "MusicDna/Reading/DnaProjectRead.h"

#include <sqlite3.h>

namespace tonvik::test
{
namespace
{
using ReadInOneState = DnaLibraryFixture;

bool inTransaction (TonvikDatabase& database)
{
    // SQLite switches autocommit off from BEGIN until the commit or rollback, so 0 means that a
    // transaction is open.
    return sqlite3_get_autocommit (database.getHandle()) == 0;
}

TEST_F (ReadInOneState, TheWorkRunsInsideOneTransaction)
{
    auto& db = reader();
    bool inside = false;
    EXPECT_EQ (readInOneState (db, [&] { inside = inTransaction (db); return juce::String(); }), "");
    EXPECT_TRUE (inside);
    EXPECT_FALSE (inTransaction (db));

    EXPECT_EQ (readInOneState (db, [] { return juce::String ("Abfrage abgebrochen"); }), "Abfrage abgebrochen");
    EXPECT_FALSE (inTransaction (db)) << "closed after a failed work too";
}

TEST_F (ReadInOneState, AFailedBeginRunsNoWork)
{
    auto& db = reader();
    Refusals refusals (db);
    refusals.begins = 1;
    bool ran = false;
    const auto error = readInOneState (db, [&] { ran = true; return juce::String(); });
    EXPECT_FALSE (ran);
    EXPECT_TRUE (error.contains ("not authorized")) << error;
}

TEST_F (ReadInOneState, TheCommitIsTriedTwice)
{
    auto& db = reader();
    Refusals refusals (db);

    refusals.commits = 1;
    EXPECT_EQ (readInOneState (db, [] { return juce::String(); }), "") << "the second commit succeeded";
    EXPECT_FALSE (inTransaction (db));
    refusals.commits = 1;
    EXPECT_EQ (readInOneState (db, [] { return juce::String ("kaputt"); }), "kaputt") << "the work's text is kept";
    EXPECT_FALSE (inTransaction (db));

    refusals.commits = 2;
    const auto error = readInOneState (db, [] { return juce::String(); });
    EXPECT_TRUE (error.contains ("not authorized")) << "both failed after a successful work: " << error;
    // Two refused commits leave the transaction open. With both refusals used up this COMMIT
    // succeeds, and the next readInOneState can begin again on the same connection.
    EXPECT_TRUE (db.execute ("COMMIT"));

    refusals.commits = 2;
    EXPECT_EQ (readInOneState (db, [] { return juce::String ("kaputt"); }), "kaputt") << "the work's own text wins";
}
} // namespace
} // namespace tonvik::test
