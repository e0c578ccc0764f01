/*
 * Checks the plugin states that readSonarPluginStates exports from a project: the file kind and
 * plugin id for each format, or the reason why no state can be given. statesOf wraps one plugin in
 * a "Vocal" strip and runs the whole path from written bytes to result. A table covers the
 * outcomes, and a second test examines the exported bytes themselves.
 */
#include "Core/Formats/Sonar/SonarPluginStates.h"

#include "Core/Formats/Sonar/SonarWriter.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <gtest/gtest.h>

namespace
{
namespace w = tonvik::test::sonar;
using w::Bytes;
using tonvik::ExportPluginState;

std::vector<ExportPluginState> statesOf (const w::Plugin& plugin)
{
    auto project = w::vocalAndKeys();
    project.strips = { { "Vocal", 7, { plugin }, {}, {} } };
    const auto bytes = w::write (project);
    return tonvik::readSonarPluginStates (bytes.data(), bytes.size());
}

// Bytes 8 to 15 hold their own index, which makes their order visible in the id text. In the
// expected text the first three groups are byte-swapped: 01 EF CD AB becomes ABCDEF01, 82 91
// becomes 9182 and EB FA becomes FAEB. The last eight bytes keep their order.
std::vector<std::uint8_t> vst3ClassId()
{
    std::vector<std::uint8_t> id { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA };
    for (std::uint8_t b = 8; b < 16; ++b)
        id.push_back (b);
    return id;
}

TEST (SonarPluginStates, StripPluginsByFormatAndState)
{
    const Bytes opaque (40, 0x5A);
    const auto unknownId = std::vector<std::uint8_t> (16, 0x33);
    // An empty reason goes with a state kind and a plugin id. A set reason goes with both of them
    // empty.
    struct Case
    {
        const char* name;
        w::Plugin plugin;
        std::string reason, stateKind, pluginId;
    };
    // The 1.5 row must report missing settings rather than export the two good values. The unknown
    // plugin does carry a state, yet its format decides the reason.
    const std::vector<Case> cases {
        { "VST2 parameter program", { w::vst2ClassId (1, 2), "Synth", 0, w::programList (2, { 0.0f, 0.5f, 1.0f }) }, "", "fxp", "vst2:65538" },
        { "VST2 value past 1", { w::vst2ClassId (1, 2), "Synth", 0, w::programList (2, { 0.0f, 1.5f, 1.0f }) },
          std::string (tonvik::settingsMissingReason), "", "" },
        { "VST2 chunk", { w::vst2ClassId (1, 2), "Synth", 0, w::stateAround (opaque, false) }, "", "fxb", "vst2:65538" },
        { "VST2 without state", { w::vst2ClassId (1, 2), "Synth", 0, {} }, std::string (tonvik::settingsMissingReason), "", "" },
        { "VST3 component", { vst3ClassId(), "Reverb", 0, w::stateAround (opaque, true) }, "", "vstpreset",
          "vst3:ABCDEF019182FAEB08090A0B0C0D0E0F" },
        { "VST3 without state", { vst3ClassId(), "Reverb", 0, Bytes (59, 0) }, std::string (tonvik::settingsMissingReason), "", "" },
        { "unknown", { unknownId, "Thing", 0, w::stateAround (opaque, true) }, std::string (tonvik::formatNotSupportedReason), "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto states = statesOf (c.plugin);
        // A plugin without a usable state still gives one entry, so that its reason can be shown.
        ASSERT_EQ (states.size(), 1u);
        EXPECT_EQ (states[0].trackKey, "sonar_track_1");
        EXPECT_EQ (states[0].reason, c.reason);
        EXPECT_EQ (states[0].stateKind, c.stateKind);
        EXPECT_EQ (states[0].pluginId, c.pluginId);
    }
}

TEST (SonarPluginStates, ProgramHoldsTheFirstProgramNamedAfterTheDevice)
{
    const auto states = statesOf ({ w::vst2ClassId (1, 2), "Synth", 0, w::programList (2, { 0.0f, 0.5f, 1.0f }) });
    ASSERT_EQ (states.size(), 1u);
    std::vector<std::uint8_t> expected;
    // The values are passed as IEEE 754 bit patterns: 0x3F000000 is 0.5 and 0x3F800000 is 1.0.
    // 65538 is the number made from vst2ClassId (1, 2).
    ASSERT_TRUE (tonvik::writeVstParameterProgram (65538, 1, "Synth", std::vector<std::uint32_t> { 0, 0x3F000000, 0x3F800000 }, expected));
    EXPECT_EQ (states[0].stateBytes, expected);

    const Bytes opaque (40, 0x5A);
    const auto vst3 = statesOf ({ vst3ClassId(), "Reverb", 0, w::stateAround (opaque, true) });
    ASSERT_EQ (vst3.size(), 1u);
    // The preset is parsed again instead of being compared byte by byte. Its component must be
    // exactly the 40 opaque bytes, without anything of the wrapping that stateAround put around
    // them.
    tonvik::VstPreset preset;
    ASSERT_TRUE (tonvik::readVstPreset (vst3[0].stateBytes.data(), vst3[0].stateBytes.size(), preset));
    EXPECT_EQ (preset.component, opaque);
    EXPECT_FALSE (preset.hasController);
}

// Input that isn't a project gives an empty list, not an entry with a reason. A null pointer with
// size 0 is accepted in the same way.
TEST (SonarPluginStates, NotAProject)
{
    const Bytes text { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'j', 'e', 'c', 't' };
    EXPECT_TRUE (tonvik::readSonarPluginStates (text.data(), text.size()).empty());
    EXPECT_TRUE (tonvik::readSonarPluginStates (nullptr, 0).empty());
}
} // namespace
