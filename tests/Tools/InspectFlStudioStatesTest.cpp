/*
 * Asks the inspect tool for the plugin states of each .flp file in the shared fixtures and checks
 * that the states listed carry no bytes and give a fitting reason. Intact files must exit with 0
 * and list at least one state, corrupted ones must list none. The exit codes are gathered over the
 * loop and judged together at the end.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{
using namespace tonvik::test;

TEST (InspectFlStudioStates, TheSharedProjectsHoldNoHostedPlugin)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    std::set<int> exitCodes;
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        if (file.path().extension() != ".flp")
            continue;
        const auto name = file.path().filename().string();
        SCOPED_TRACE (name);
        const auto [output, exitCode] = inspect ({ "--plugin-states", juce::String (file.path().string()) });
        // A corrupted file gives no states, and fails when it does not read as a project at all.
        if (! name.starts_with ("pyflp-corrupted"))
        {
            EXPECT_EQ (exitCode, 0);
        }
        // The output has to be JSON even when the tool exits with 1.
        const auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        const auto& states = read.value->member ("states")->items;
        EXPECT_EQ (states.empty(), name.starts_with ("pyflp-corrupted"));
        exitCodes.insert (exitCode);
        bool limiter = false;
        for (const auto& state : states)
        {
            const auto* device = tonvik::jsonString (state.member ("deviceName"));
            const auto* reason = tonvik::jsonString (state.member ("reason"));
            // Both pointers are dereferenced below, so a state without a device name or reason
            // ends the test here.
            ASSERT_TRUE (device != nullptr && reason != nullptr);
            EXPECT_EQ (tonvik::jsonInteger (state.member ("bytes")), 0);
            if (*device == "Sampler")
            {
                EXPECT_EQ (*reason, "Plugin format is not supported");
            }
            if (*device == "Fruity Limiter")
            {
                limiter = true;
                EXPECT_EQ (*reason, "Plugin is not on a single track");
            }
        }
        // This checks both directions: the limiter must appear in this one file and in no other.
        EXPECT_EQ (limiter, name == "dawtool-fl-markers.flp");
    }
    EXPECT_EQ (exitCodes, (std::set<int> { 0, 1 })) << "the files with a broken header are no projects";
}
} // namespace
