#pragma once

#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tonvik::test
{
/** Runs tonvik-inspect and reads the one JSON line it prints; an exit other than the expected one,
    or output that is no JSON, fails the calling test and gives an empty value. */
inline tonvik::JsonValue inspectLine (const juce::StringArray& arguments, int expectedExit = 0)
{
    const auto [output, exitCode] = inspect (arguments);
    EXPECT_EQ (exitCode, expectedExit) << arguments.joinIntoString (" ") << ": " << output;
    auto read = tonvik::readJson (output.data(), output.size());
    EXPECT_TRUE (read.value) << read.error << ": " << output;
    return read.value ? std::move (*read.value) : tonvik::JsonValue {};
}

/** The lines of a tool's output that read as JSON; any other line is passed over. */
inline std::vector<tonvik::JsonValue> jsonLines (const std::string& output)
{
    std::vector<tonvik::JsonValue> lines;
    std::istringstream in (output);
    for (std::string line; std::getline (in, line);)
        if (auto read = tonvik::readJson (line.data(), line.size()); read.value)
            lines.push_back (std::move (*read.value));
    return lines;
}
} // namespace tonvik::test
