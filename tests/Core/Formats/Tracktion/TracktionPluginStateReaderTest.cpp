/*
 * Feeds edit text to the plugin state reader and checks that it gives one state per listed device,
 * with an empty reason where the state was read and a worded one where it was not, and an empty
 * list for input that is no edit.
 */
#include "Core/Formats/Tracktion/TracktionPluginStateReader.h"

#include "Core/PluginStates/PluginStateFixtures.h"
#include "EditFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;
using namespace tonvik::test::tracktion;

std::vector<ExportPluginState> statesOf (const std::string& text)
{
    return readTracktionPluginStates (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

TEST (TracktionPluginStateReader, AnEditFileGivesOneStatePerDeviceItsReadingLists)
{
    // Hexadecimal 4d2 is 1234, so the uid below matches the id the bank is made with, and the
    // state is expected under vst2:1234.
    const auto bank = vst2BankChunk (1234, bytesOf ("opaque"));
    // Edits write the unique id in hexadecimal.
    const std::string synth = "<PLUGIN type=\"vst\" name=\"Synth\" filename=\"/Library/Audio/Plug-Ins/VST/Synth.vst\" uid=\"4d2\" state=\""
                            + juceBase64 (bank) + "\"/>";
    // The volume plugin yields no state, so synth, reverb and rack make the three expected below.
    const auto states = statesOf (editText (tempoSequence() + track (synth + "<PLUGIN type=\"volume\"/>") + track ("<PLUGIN type=\"reverb\"/>")
                                            + "<RACKS><RACK id=\"r1\"><PLUGININSTANCE>" + synth + "</PLUGININSTANCE></RACK></RACKS>"
                                            + track ("<PLUGIN type=\"rack\" rackType=\"r1\"/>")));
    ASSERT_EQ (states.size(), 3u);
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].trackKey, "tracktion_track_0");
    EXPECT_EQ (states[0].pluginId, "vst2:1234");
    EXPECT_EQ (states[0].stateBytes, bank);
    EXPECT_EQ (states[0].fileName, "") << "the plugin's path in the edit is never taken for a binary";
    EXPECT_EQ (states[1].deviceName, "reverb");
    EXPECT_EQ (states[1].reason, "Plugin format is not supported");
    EXPECT_EQ (states[2].reason, "Plugin is in a rack or on a clip") << "the rack's plugin stands in the rack plugin's slot";

    // Well-formed XML with another root element gives an empty list, even around a track that
    // would yield a state.
    EXPECT_TRUE (statesOf ("<?xml version=\"1.0\"?><EDITCLIP>" + track (synth) + "</EDITCLIP>").empty());
    EXPECT_TRUE (statesOf ("not an edit").empty());
    EXPECT_TRUE (statesOf ("").empty());
}
} // namespace
