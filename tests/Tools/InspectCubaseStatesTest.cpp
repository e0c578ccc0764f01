/*
 * Asks the inspection for the plugin states of the shared Cubase projects, one run per file, and
 * checks how many there are and why some carry no data. File and device names decide what is
 * expected, so renaming a fixture changes the outcome.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace tonvik::test;

TEST (InspectCubaseStates, TheSharedProjectsCarryPluginSettingsFromTheirTracksAndChannels)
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
        // A truncated file ends with exit code 1 but still prints a line that parses, with the
        // format and an empty list of states.
        EXPECT_EQ (exitCode, truncated ? 1 : 0);

        const auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        EXPECT_EQ (*tonvik::jsonString (read.value->member ("format")), "cubase");
        const auto& states = read.value->member ("states")->items;
        // SX 3's plugins and the rack's instrument are on no track, so they carry nothing.
        const bool sx3 = name.find ("SX3") != std::string::npos;
        EXPECT_EQ (states.size(), truncated ? 0u : sx3 ? 7u : 9u);
        for (const auto& state : states)
        {
            const auto device = *tonvik::jsonString (state.member ("deviceName"));
            SCOPED_TRACE (device);
            const auto reason = *tonvik::jsonString (state.member ("reason"));
            if (sx3 || device == "Hive")
                EXPECT_EQ (reason, "Plugin is not on a single track");
            else
                EXPECT_TRUE (tonvik::jsonString (state.member ("trackKey"))->starts_with ("cubase_")) << reason;
            // The reason is either empty or one of two known texts, so a new reason in the tool
            // has to be added here.
            EXPECT_TRUE (reason.empty() || reason == "Plugin format is not supported" || reason == "Plugin is not on a single track") << reason;
            // An empty reason and a byte count above 0 go together. A missing count compares as
            // not above 0 and so needs a reason.
            EXPECT_EQ (reason.empty(), tonvik::jsonInteger (state.member ("bytes")) > 0);
        }
    }
}
} // namespace
