#pragma once

#include "ProjectBuilder.h"

#include "Core/Analysis/Notes/UsedNote.h"
#include "Library/Queries/Project/ProjectViewRows.h"

#include <memory>
#include <string>
#include <vector>

/** A library filled through the project writer, read back through a reader connection as
    the program reads it. */
namespace tonvik::test
{
class QueryFixture : public LibraryFixture
{
protected:
    /** Writes the project and gives its row id; fails the test on an error. */
    std::int64_t store (const Project& project);

    /** The project page of the project, read through the reader; fails the test on an error. */
    TonvikQueries::ProjectViewRows load (std::int64_t projectId, long long noteLimit = 24000);

    /** A reader connection on the library, opened on first use. */
    TonvikDatabase& reader();

    /** Rewrites one column of the rows of an insert-only table that `where` selects, as
        damage from outside the program would: the rows are taken out and put back. */
    void damage (const std::string& table, const std::string& where, const std::string& column,
                 const std::string& valueSql);

    std::unique_ptr<TonvikDatabase> readerConnection;
};

/** The bytes as an SQL blob literal. */
std::string hexOf (const std::vector<std::uint8_t>& bytes);

/** A notes packet of `count` records made of raw text fields, `extraBytes` zeros after them and
    a checksum that matches: for records a writer would never make. */
std::vector<std::uint8_t> notesPacketOfFields (std::uint32_t count, const std::vector<std::string>& fields,
                                               std::size_t extraBytes = 0);

/** A sounding note. */
UsedNote usedNote (std::int64_t time, std::int32_t key, std::int64_t duration);

/** An analysis with `count` sounding notes of key 60 upwards, known values, and the
    fingerprint given (none when empty). */
ClipAnalysis analysisOf (int count, const std::string& fingerprint = {});

/** The calculations of a project whose fingerprints count. */
std::vector<CalcRun> currentCalcs();

/** Makes every statement of the connection that reads `table` fail to prepare, as
    "access to ... is prohibited"; an empty name lifts it. */
void denyReading (TonvikDatabase& database, const std::string& table);

/** Watches the statements a connection runs whose text contains `part`: counts how often
    one starts, and makes the run numbered `failRun` (from 1; 0 none) fail as interrupted. */
class StatementWatch
{
public:
    StatementWatch (TonvikDatabase& database, std::string part, int failRun = 0);
    ~StatementWatch();

    int runs = 0;

private:
    static int onTrace (unsigned type, void* context, void* statement, void* sql);

    TonvikDatabase& database;
    std::string part;
    int failRun;
};
} // namespace tonvik::test
