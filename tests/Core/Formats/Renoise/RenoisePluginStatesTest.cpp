/*
 * Checks that plugin states are drawn out of a song archive: decoded bytes where the chunk is
 * usable, a reason text where it is not. The helpers build plugin elements with base64 chunks,
 * pack the song text as an archive and read the states back. An unusable device is reported rather
 * than skipped, so results are matched by position, while input that is no song gives an empty
 * list.
 */
#include "Core/Formats/Renoise/RenoisePluginStates.h"

#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "SongFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

std::string base64Of (const Bytes& bytes)
{
    std::string text;
    appendBase64 (text, bytes.data(), bytes.size());
    return text;
}

/** A plugin element with its type, identifier, name and the chunk part a test gives. */
std::string plugin (const std::string& tag, const std::string& type, const std::string& id, const std::string& chunk)
{
    return element (tag, element ("PluginType", type) + element ("PluginIdentifier", id) + element ("PluginDisplayName", "Maker: Lead")
                             + chunk);
}

std::vector<ExportPluginState> statesOf (const SongSpec& spec)
{
    // The archive needs a name of its own, because the reader gets a bare pointer into it that
    // must stay valid during the call.
    const auto bytes = xrnsOf (songText (spec));
    return readRenoisePluginStates (bytes.data(), bytes.size());
}

TEST (RenoisePluginStates, Vst3AndAudioUnitChunksBecomeStates)
{
    Vst3File preset;
    preset.component = bytesOf ("component");
    const auto text = base64Of (preset.build());
    const auto au = base64Of (bytesOf (auPresetXml (fourCc ("aufx"), fourCc ("abcd"), fourCc ("Wxyz"))));

    SongSpec spec;
    // The instrument's plugin, played by the song's one track, with its chunk as element text.
    spec.instruments = element ("Instruments", element ("Instrument", element ("PluginGenerator",
                                                   plugin ("PluginDevice", "VST3", preset.classId, element ("ParameterChunk", text)))));
    // This cell and the sequence entry tie the instrument to a track: track 0 plays instrument 00
    // in a pattern that the sequence uses, hence the expected key renoise_track_0.
    spec.patterns = pattern ("4", patternTrack (line ("0", noteColumn ("C-4", "00"))));
    spec.sequence = sequence (entry ("0"));
    const auto effects = plugin ("AudioPluginDevice", "VST3", preset.classId, element ("ParameterChunk", element ("Value", text)))
                       + plugin ("AudioPluginDevice", "AU", "aufx abcd Wxyz", element ("ParameterChunk", au))
                       + plugin ("AudioPluginDevice", "VST", "1234", element ("ParameterChunk", text))
                       + plugin ("AudioPluginDevice", "VST3", preset.classId, "")
                       + plugin ("AudioPluginDevice", "VST3", preset.classId, element ("ParameterChunk", "not base64!"))
                       + plugin ("AudioPluginDevice", "AU", "aufx abcd Wxyz", element ("ParameterChunk", ""))
                       + plugin ("AudioPluginDevice", "LADSPA", "x", element ("ParameterChunk", text));
    spec.tracks = element ("Tracks", sequencerTrack ("Track 01", element ("FilterDevices", element ("Devices", effects)))
                                         + element ("SequencerMasterTrack", element ("Name", "Master")));

    const auto states = statesOf (spec);
    // The instrument's plugin comes first, then the effects in chain order, and an empty reason
    // marks a decoded chunk. A missing chunk, text that is no base64 and an empty chunk share one
    // reason. The VST device fails on its identifier and the LADSPA one on its format, though both
    // carry the chunk text that works elsewhere.
    const std::vector<std::string> reasons { "", "", "", "Plugin identifier is invalid", "Plugin settings are missing",
                                             "Plugin settings are missing", "Plugin settings are missing", "Plugin format is not supported" };
    // The loop indexes reasons by the number of states, so a differing size has to stop the test
    // here.
    ASSERT_EQ (states.size(), reasons.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ (states[i].reason, reasons[i]) << "device " << i;

    EXPECT_EQ (states[0].role, "instrument");
    EXPECT_EQ (states[0].trackKey, "renoise_track_0");
    EXPECT_EQ (states[0].pluginId, "vst3:" + preset.classId);
    // The whole preset file comes back byte for byte, not just the component inside it.
    EXPECT_EQ (states[0].stateBytes, preset.build());
    EXPECT_EQ (states[1].stateBytes, states[0].stateBytes) << "the chunk's Value text serves as well";
    // Here trackIndex is the device's place in the effect chain, not a track number: both effects
    // sit on the same track and have 0 and 1. The instrument's plugin does not count in it.
    EXPECT_EQ (states[1].trackIndex, 0);
    EXPECT_EQ (states[2].stateKind, "aupreset");
    EXPECT_EQ (states[2].role, "audioFX");
    EXPECT_EQ (states[2].trackIndex, 1);
}

TEST (RenoisePluginStates, SongsThatDoNotReadGiveNothing)
{
    const Bytes notASong = bytesOf ("PK not a song");
    EXPECT_TRUE (readRenoisePluginStates (notASong.data(), notASong.size()).empty());
    EXPECT_TRUE (readRenoisePluginStates (nullptr, 0).empty());
}

TEST (RenoisePluginStates, TheSharedSongsHoldNoPlugins)
{
    TONVIK_REQUIRE_FIXTURES (folder, "renoise-xrns");
    // The count guards the loop, which would check nothing and pass in a folder without songs. The
    // expected 5 has to change with the number of .xrns files there.
    int songs = 0;
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        if (file.path().extension() != ".xrns")
            continue;
        ++songs;
        const auto bytes = readBytes (file.path());
        EXPECT_TRUE (readRenoisePluginStates (bytes.data(), bytes.size()).empty()) << file.path();
    }
    EXPECT_EQ (songs, 5);
}
} // namespace
