#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace
{
using namespace tonvik::test;

TEST (InspectCubaseStates, TheSharedProjectsListTheirPluginsOnNoTrackYet)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        if (file.path().extension() != ".cpr")
            continue;
        const auto name = file.path().filename().string();
        SCOPED_TRACE (name);
        const auto [output, exitCode] = inspect ({ "--plugin-states", juce::String (file.path().string()) });
        const bool truncated = name.starts_with ("fgimian-Truncated");
        EXPECT_EQ (exitCode, truncated ? 1 : 0);

        const auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        EXPECT_EQ (*tonvik::jsonString (read.value->member ("format")), "cubase");
        const auto& states = read.value->member ("states")->items;
        const bool none = truncated || name.find ("SX3") != std::string::npos;
        EXPECT_EQ (states.size(), none ? 0u : 9u);
        for (const auto& state : states)
        {
            EXPECT_EQ (*tonvik::jsonString (state.member ("reason")), "Plugin is not on a single track");
            EXPECT_EQ (tonvik::jsonInteger (state.member ("bytes")), 0);
        }
    }
}

TEST (InspectCubaseStates, TheSharedProjectsStayPendingUntilTheArchiveWalkLands)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    juce::StringArray files;
    for (const auto& file : std::filesystem::directory_iterator (folder))
        if (file.path().extension() == ".cpr")
            files.add (juce::String (file.path().string()));
    ASSERT_FALSE (files.isEmpty());

    const auto [output, exitCode] = inspect (files);
    EXPECT_EQ (exitCode, 1);
    std::istringstream lines (output);
    int count = 0;
    for (std::string line; std::getline (lines, line); ++count)
    {
        const auto read = tonvik::readJson (line.data(), line.size());
        ASSERT_TRUE (read.value) << read.error << ": " << line;
        EXPECT_EQ (*tonvik::jsonString (read.value->member ("error")), "Leser fuer cubase fehlt noch") << line;
    }
    EXPECT_EQ (count, files.size());

    const auto [scanned, scanExit] = runTool (TONVIK_SCAN, { juce::String (folder.string()) });
    auto last = juce::String (scanned).trim().fromLastOccurrenceOf ("\n", false, false);
    const auto summary = tonvik::readJson (last.toRawUTF8(), last.getNumBytesAsUTF8());
    ASSERT_TRUE (summary.value) << scanned;
    EXPECT_EQ (tonvik::jsonInteger (summary.value->member ("read")), 0);
    EXPECT_EQ (tonvik::jsonInteger (summary.value->member ("failed")), files.size());
}
} // namespace
