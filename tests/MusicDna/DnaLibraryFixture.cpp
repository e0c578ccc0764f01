/*
 * Builds small projects, stores them in a new library file and watches or disturbs what a
 * connection does with it. SetUp opens the writer first, store then writes each project in a
 * transaction, and reader opens a second connection to the same file. Refusals and QueryCount hook
 * into SQLite with a pointer to themselves, so they must stay in place while active and be
 * destroyed before their connection.
 */
#include "DnaLibraryFixture.h"

#include "Library/Writing/ProjectWriter.h"
#include "Support/TestSupport.h"

#include <sqlite3.h>

namespace tonvik::test
{
// The path doubles as checksum, so projects at different paths also differ in checksum. The track
// id "t1" is the one arrangementClip refers to.
Project dnaProject (const std::string& path)
{
    Project project;
    project.path = path;
    project.sourceFormat = "dawproject";
    project.sourceChecksum = path;
    project.sourceModified = 1700000000000;
    project.sourceSize = 1;
    auto& track = project.tracks.emplace_back();
    track.dawId = "t1";
    return project;
}

Clip arrangementClip (std::string time, std::string duration, std::string unit)
{
    Clip clip;
    clip.trackDawId = "t1";
    clip.time = std::move (time);
    clip.duration = std::move (duration);
    clip.timeUnit = std::move (unit);
    return clip;
}

void DnaLibraryFixture::SetUp()
{
    file = juce::File (freshFolder ("dna").string()).getChildFile ("tonvik.db");
    ASSERT_TRUE (writer.open (file, TonvikDatabase::Role::Writer)) << writer.lastError;
}

std::int64_t DnaLibraryFixture::store (const Project& project)
{
    // Takes the write lock at the start rather than at the first write.
    EXPECT_TRUE (writer.execute ("BEGIN IMMEDIATE")) << writer.lastError;
    ProjectWriter::Result result;
    const auto error = ProjectWriter::write (writer, project, result);
    // The transaction is ended before the error is reported, so a failed write leaves no
    // half-stored project. The checks are EXPECT, as ASSERT can't be used in a function that
    // returns a value.
    EXPECT_TRUE (writer.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK"));
    EXPECT_TRUE (error.isEmpty()) << error << " writing " << project.path;
    return result.projectId;
}

TonvikDatabase& DnaLibraryFixture::reader()
{
    if (readerConnection == nullptr)
    {
        readerConnection = std::make_unique<TonvikDatabase>();
        EXPECT_TRUE (readerConnection->open (file, TonvikDatabase::Role::Reader)) << readerConnection->lastError;
    }
    return *readerConnection;
}

Refusals::Refusals (TonvikDatabase& db) : database (db)
{
    // SQLite asks the authorizer while it prepares a statement, so `table` and the counts must be
    // set before that. With `begins` at 1, the first BEGIN is denied and lowers it to 0, and the
    // next one passes. ROLLBACK matches neither verb and is let through.
    sqlite3_set_authorizer (database.getHandle(), [] (void* context, int action, const char* first, const char*, const char*,
                                                      const char*) -> int
    {
        auto& refusals = *static_cast<Refusals*> (context);
        if (action == SQLITE_READ && first != nullptr && refusals.table == first)
            return SQLITE_DENY;
        if (action == SQLITE_TRANSACTION && first != nullptr)
        {
            const juce::String verb (first);
            auto* count = verb.equalsIgnoreCase ("BEGIN")    ? &refusals.begins
                          : verb.equalsIgnoreCase ("COMMIT") ? &refusals.commits
                                                             : nullptr;
            if (count != nullptr && *count > 0)
            {
                --*count;
                return SQLITE_DENY;
            }
        }
        return SQLITE_OK;
    }, this);
}

Refusals::~Refusals()
{
    sqlite3_set_authorizer (database.getHandle(), nullptr, nullptr);
}

QueryCount::QueryCount (TonvikDatabase& db) : database (db)
{
    // Called as a statement starts to run, not when it is prepared, so a statement run twice
    // counts twice. The prefix test also leaves out forms such as BEGIN IMMEDIATE.
    sqlite3_trace_v2 (database.getHandle(), SQLITE_TRACE_STMT, [] (unsigned, void* context, void* statement, void*) -> int
    {
        const juce::String sql (sqlite3_sql (static_cast<sqlite3_stmt*> (statement)));
        if (! sql.startsWithIgnoreCase ("BEGIN") && ! sql.startsWithIgnoreCase ("COMMIT"))
            ++static_cast<QueryCount*> (context)->queries;
        return 0;
    }, this);
}

QueryCount::~QueryCount()
{
    sqlite3_trace_v2 (database.getHandle(), 0, nullptr, nullptr);
}
} // namespace tonvik::test
