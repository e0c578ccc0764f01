/*
 * Supports the query tests: it writes projects, opens the reader on first use, damages stored
 * rows, builds packets and analyses, and hooks into SQLite. The hooks belong to a connection and
 * act on whatever it runs until they are taken off. StatementWatch does so in its destructor,
 * denyReading when called with an empty name.
 */
#include "QueryFixture.h"

#include "Core/MusicDna/CalcList.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Writing/PacketFrame.h"

#include <sqlite3.h>

namespace tonvik::test
{
std::int64_t QueryFixture::store (const Project& project)
{
    // An EXPECT, as ASSERT can't be used in a function that returns a value. The id comes from
    // `result`, which the write fills.
    const auto error = write (project);
    EXPECT_EQ (error, "") << project.path;
    return result.projectId;
}

TonvikQueries::ProjectViewRows QueryFixture::load (std::int64_t projectId, long long noteLimit)
{
    TonvikQueries::ProjectViewRows rows;
    EXPECT_EQ (TonvikQueries::loadProjectView (reader(), projectId, rows, noteLimit), "");
    return rows;
}

TonvikDatabase& QueryFixture::reader()
{
    // Tests whether the object exists, not whether it is open: a connection closed by a test stays
    // closed.
    if (readerConnection == nullptr)
    {
        readerConnection = std::make_unique<TonvikDatabase>();
        EXPECT_TRUE (readerConnection->open (file, TonvikDatabase::Role::Reader)) << readerConnection->lastError;
    }
    return *readerConnection;
}

void QueryFixture::damage (const std::string& table, const std::string& where, const std::string& column,
                           const std::string& valueSql)
{
    // The change is made in a temporary copy, which has none of the table's triggers or
    // constraints. The arguments go into the SQL as they are, so values need their own quotes. If
    // `where` matches nothing, the table stays as it was without an error.
    exec ("CREATE TEMP TABLE damaged AS SELECT * FROM " + table + " WHERE " + where + ";"
          "DELETE FROM " + table + " WHERE " + where + ";"
          "UPDATE temp.damaged SET " + column + " = " + valueSql + ";"
          "INSERT INTO " + table + " SELECT * FROM temp.damaged;"
          "DROP TABLE temp.damaged;");
}

std::vector<std::uint8_t> notesPacketOfFields (std::uint32_t count, const std::vector<std::string>& fields,
                                               std::size_t extraBytes)
{
    std::vector<std::uint8_t> bytes;
    // `count` is not compared with the fields, so a packet can claim more or fewer records than it
    // has.
    packet::putHeader (bytes, "TVNP", count);
    for (const auto& field : fields)
        packet::putText (bytes, field);
    bytes.insert (bytes.end(), extraBytes, 0);
    // Comes last because the checksum has to cover the fields and the extra zeros.
    packet::putChecksum (bytes);
    return bytes;
}

std::string hexOf (const std::vector<std::uint8_t>& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text = "X'";
    for (const auto b : bytes)
        text += { digits[b >> 4], digits[b & 15] };
    return text + "'";
}

UsedNote usedNote (std::int64_t time, std::int32_t key, std::int64_t duration)
{
    UsedNote n;
    n.time = time;
    n.key = key;
    n.duration = duration;
    return n;
}

ClipAnalysis analysisOf (int count, const std::string& fingerprint)
{
    auto analysis = knownAnalysis();
    std::vector<UsedNote> notes;
    // Notes start 960 apart and last 480, so none overlap. A count of 3 gives the times 0, 960,
    // 1920 and the keys 60, 61, 62.
    for (int i = 0; i < count; ++i)
        notes.push_back (usedNote (i * 960, 60 + i, 480));
    analysis.noteCount = Value<std::int64_t>::of (count, Origin::computed);
    analysis.usedNotes = Value<std::vector<UsedNote>>::of (notes, Origin::computed);
    UsedExpressions expressions;
    expressions.notes = notes;
    analysis.usedExpressions = Value<UsedExpressions>::of (expressions, Origin::computed);
    if (fingerprint.empty())
        analysis.fingerprint = Value<std::string>::none ("keine_noten");
    else
        analysis.fingerprint = Value<std::string>::of (fingerprint, Origin::computed);
    return analysis;
}

std::vector<CalcRun> currentCalcs()
{
    return calcsInCode();
}

void denyReading (TonvikDatabase& database, const std::string& table)
{
    // The callback is a plain function without captures, so the name lives in a static. It is
    // shared: a later call with another table also changes what an earlier connection denies.
    static std::string denied;
    denied = table;
    if (table.empty())
    {
        sqlite3_set_authorizer (database.getHandle(), nullptr, nullptr);
        return;
    }
    // For SQLITE_READ the first name is the table and the second the column, so any column of the
    // table is refused.
    sqlite3_set_authorizer (database.getHandle(), [] (void*, int action, const char* name, const char*, const char*, const char*)
    { return action == SQLITE_READ && name != nullptr && denied == name ? SQLITE_DENY : SQLITE_OK; }, nullptr);
}

StatementWatch::StatementWatch (TonvikDatabase& db, std::string text, int fail)
    : database (db), part (std::move (text)), failRun (fail)
{
    // SQLite keeps the address of this object, so it must stay in place while it watches. A
    // connection has one trace hook: a second watch on it replaces the first.
    sqlite3_trace_v2 (database.getHandle(), SQLITE_TRACE_STMT, &StatementWatch::onTrace, this);
}

StatementWatch::~StatementWatch()
{
    sqlite3_trace_v2 (database.getHandle(), 0, nullptr, nullptr);
}

int StatementWatch::onTrace (unsigned, void* context, void* statement, void*)
{
    auto& watch = *static_cast<StatementWatch*> (context);
    const char* sql = sqlite3_sql (static_cast<sqlite3_stmt*> (statement));
    if (sql == nullptr || std::string_view (sql).find (watch.part) == std::string_view::npos)
        return 0;
    // Counted before comparing, so runs are numbered from 1 and a `failRun` of 0 never matches.
    // The trace comes as the statement starts, so the interrupt hits that same run.
    if (++watch.runs == watch.failRun)
        sqlite3_interrupt (watch.database.getHandle());
    return 0;
}
} // namespace tonvik::test
