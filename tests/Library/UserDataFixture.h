#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik::test
{
/** A current library file with its writer connection, and plain-SQL helpers that put in
    the rows a project reading would have written. */
struct UserDataDb : ::testing::Test
{
    void SetUp() override;

    /** A projects row with the columns the user-data tables look at; returns its id. */
    std::int64_t addProject (const std::string& uid, const std::string& path, const std::string& format = "reaper",
                             bool available = true);

    /** A samples row of the project; returns its id. */
    std::int64_t addSample (std::int64_t projectId, const std::string& path, const std::string& sampleKey);

    /** Runs statements on the writer and fails the test on an error. */
    void exec (const std::string& sql);

    /** The first column of the first row; none for NULL or no row. */
    std::optional<std::string> text (const std::string& sql);

    /** The first column of the first row as a number; -1 when there is none. */
    long long number (const std::string& sql);

    /** Makes every following step of the connection fail as interrupted, until it is
        called again with false. */
    void failSteps (bool fail);

    juce::File file;
    TonvikDatabase db;
};

/** SQL quoting of a text for the helpers. */
std::string quoted (const std::string& text);
} // namespace tonvik::test
