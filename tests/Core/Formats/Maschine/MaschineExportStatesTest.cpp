/*
 * Takes plugin states out of the raw bytes of a Maschine project and checks that unreadable input
 * gives an empty list. Both tests put a VST3 preset into the first sound of the song project,
 * write the project to bytes and read these back.
 */
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineExportStates.h"
#include "Core/PluginStates/PluginStateFixtures.h"

#include <gtest/gtest.h>

using namespace maschinebytes;

namespace
{
TEST (MaschineExportStates, AProjectGivesItsPluginsSettings)
{
    tonvik::test::Vst3File preset;
    preset.component = tonvik::test::bytesOf ("component");
    preset.controller = tonvik::test::bytesOf ("controller");
    const auto vst3 = preset.build();

    auto project = songProject();
    Plugin instrument;
    instrument.identifier = "Acme:VST3:INSTR:" + preset.classId;
    instrument.name = "Synth";
    instrument.slot = 1666;
    instrument.state = vst3;
    project.sounds[0].plugins = { instrument };

    const auto bytes = file (project);
    const auto states = tonvik::readMaschinePluginStates (bytes.data(), bytes.size());
    ASSERT_EQ (states.size(), 1u);
    // An empty reason means that the state could be taken.
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].pluginId, "vst3:" + preset.classId);
    EXPECT_EQ (states[0].stateKind, "vstpreset");
    EXPECT_EQ (states[0].stateBytes, vst3) << "the saved preset is taken as it is";
    EXPECT_EQ (states[0].trackKey, "maschine_track_0");
}

TEST (MaschineExportStates, BytesThatAreNoProjectGiveNothing)
{
    tonvik::test::Vst3File preset;
    preset.component = tonvik::test::bytesOf ("component");
    auto project = songProject();
    Plugin instrument;
    instrument.identifier = "Acme:VST3:INSTR:" + preset.classId;
    instrument.slot = 1666;
    instrument.state = preset.build();
    project.sounds[0].plugins = { instrument };
    auto bytes = file (project);
    // The whole file must give its state first; otherwise the empty results below would prove
    // nothing about the cut.
    ASSERT_EQ (tonvik::readMaschinePluginStates (bytes.data(), bytes.size()).size(), 1u);

    bytes.resize (bytes.size() / 2);
    EXPECT_TRUE (tonvik::readMaschinePluginStates (bytes.data(), bytes.size()).empty());
    const ByteList text { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'j', 'e', 'c', 't' };
    EXPECT_TRUE (tonvik::readMaschinePluginStates (text.data(), text.size()).empty());
    // A null pointer with size 0 is allowed input.
    EXPECT_TRUE (tonvik::readMaschinePluginStates (nullptr, 0).empty());
}
} // namespace
