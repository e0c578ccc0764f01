#pragma once

#include "Core/Model/Project.h"
#include "Library/Database/TonvikDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/** A fresh library written through the project writer and read on a reader connection, as
    the Music DNA readers see it. */
namespace tonvik::test
{
/** A project at the path with one track "t1" and nothing in it. */
Project dnaProject (const std::string& path);

/** An arrangement clip on "t1" from `time` for `duration`, in `unit`. */
Clip arrangementClip (std::string time, std::string duration, std::string unit = "beats");

class DnaLibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    /** Writes the project in a transaction of its own and gives its id; fails the test on an
        error. */
    std::int64_t store (const Project& project);

    /** A reader connection, opened on first use. */
    TonvikDatabase& reader();

    juce::File file;
    TonvikDatabase writer;
    std::unique_ptr<TonvikDatabase> readerConnection;
};

/** Makes every statement of the connection that reads `table` fail to prepare ("access to
    ... is prohibited"), and every BEGIN or COMMIT ("not authorized") as long as the matching
    count is above 0 (each refusal lowers it). Lifted by destroying it. */
class Refusals
{
public:
    explicit Refusals (TonvikDatabase& database);
    ~Refusals();

    std::string table;
    int begins = 0;
    int commits = 0;

private:
    TonvikDatabase& database;
};

/** Counts the statements a connection starts that are not BEGIN or COMMIT. */
class QueryCount
{
public:
    explicit QueryCount (TonvikDatabase& database);
    ~QueryCount();

    int queries = 0;

private:
    TonvikDatabase& database;
};
} // namespace tonvik::test
