/*
 * Effect racks are followed along two paths: auditionDevices turns a session that has been read
 * into a list of devices, and readAuditionPluginStates takes the raw bytes and returns each
 * plugin's settings or the reason why there are none. Both lists run in the same order, which lets
 * an index stand for the same effect in each. sessionWithRacks feeds two of the tests, so
 * inserting an effect there shifts the indexes both rely on.
 */
#include "Core/Formats/Audition/AuditionDevices.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Formats/Audition/SessionFixtures.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "Core/PluginStates/VstPreset.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::sesx;

// The id as the session writes it. Its four words joined without blanks are the class id below,
// which ends up in the device's plugin id and in the preset.
const std::string vst3Id = "3:56535458 41627364 656C6179 00000000";
const std::string vst3Class = "5653545841627364656C617900000000";
// Laid out like the id above but with another first word, which is enough to leave the device
// without a plugin id.
const std::string unknownShape = "3:12345678 41627364 656C6179 00000000";
const std::string builtinId = "8D8F24A1-5C7A-4F5B-9E2B-37C3A5C9D001";

std::string base64 (const Bytes& bytes)
{
    std::string text;
    tonvik::appendBase64 (text, bytes.data(), bytes.size());
    return text;
}

/** A component state behind Audition's 16-byte head: its byte count (plus `lengthError`), then zero. */
Bytes headed (const Bytes& component, std::int64_t lengthError = 0)
{
    Bytes out;
    // The sum is made in signed numbers so that the error may also be negative. For the 9 bytes of
    // "component" an error of 1 writes 10, one more than really follows.
    appendLe (out, static_cast<std::uint64_t> (static_cast<std::int64_t> (component.size()) + lengthError), 8);
    appendLe (out, 0, 8);
    appendBytes (out, component);
    return out;
}

// The three codes are written as decimal numbers with single blanks between them.
std::string auComponentId (const char* type, const char* subtype, const char* maker)
{
    return "4:" + std::to_string (fourCc (type)) + " " + std::to_string (fourCc (subtype)) + " " + std::to_string (fourCc (maker));
}

// Eight effects, in list order: 0 and 1 share slot 0 of the first track, 2 to 6 sit in its slots 3
// to 7, and 7 is alone on the second track, whose rack is switched off. From index 2 on, each has
// its own reason to yield no settings: built in, a wrong byte count, text that is not Base64, a
// preset for other codes than the id names, no state at all, and an id of unknown shape.
Bytes sessionWithRacks()
{
    Session session;
    const auto preset = bytesOf (auPresetXml (fourCc ("aufx"), fourCc ("dely"), fourCc ("appl")));
    session.tracks = audioTrack ("1", rack (slot ("0", rackComponent ("Delay", vst3Id, base64 (headed (bytesOf ("component"))))
                                                           + rackComponent ("Echo", auComponentId ("aufx", "dely", "appl"), base64 (preset)))
                                           + slot ("3", rackComponent ("Reverb", builtinId))
                                           + slot ("4", rackComponent ("Short", vst3Id, base64 (headed (bytesOf ("component"), 1))))
                                           + slot ("5", rackComponent ("Broken", vst3Id, "AB!D"))
                                           + slot ("6", rackComponent ("Other AU", auComponentId ("aufx", "rvrb", "appl"), base64 (preset)))
                                           + slot ("7", rackComponent ("Empty", vst3Id))))
                   + audioTrack ("2", rack (slot ("0", rackComponent ("Odd", unknownShape, base64 (headed (bytesOf ("x"))))), "false"));
    return bytes (session);
}

// An effect whose settings cannot be used still gives a device, even when its plugin id stays
// empty.
TEST (AuditionDevices, EveryEffectIsADeviceOnItsTrack)
{
    const auto data = sessionWithRacks();
    const auto read = tonvik::readAuditionSession (data.data(), data.size());
    ASSERT_TRUE (read.session);
    auto session = *read.session;
    // An effect without track, slot or power state, added by hand as the ninth.
    session.effects.push_back ({ std::nullopt, std::nullopt, std::nullopt, "Echo", "builtin", "builtin:cooledit:Delay\\Echo", "" });
    const auto devices = tonvik::auditionDevices (session);
    ASSERT_EQ (devices.size(), 9u);
    tonvik::ProjectDevice first;
    first.trackDawId = "audition_track_0";
    first.slot = 0;
    first.format = "vst3";
    first.role = "audioFX";
    first.enabled = true;
    first.name = "Delay";
    first.pluginId = "vst3:" + vst3Class;
    // The whole device is compared, so fields not set above must still have their default values.
    EXPECT_EQ (devices[0], first);
    EXPECT_EQ (devices[1].pluginId, "au:aufx:dely:appl");
    EXPECT_EQ (devices[2].format, "builtin");
    EXPECT_EQ (devices[7].trackDawId, "audition_track_1");
    EXPECT_EQ (devices[7].enabled, false);
    EXPECT_EQ (devices[7].pluginId, "");
    // trackDawId is an optional, so this asks whether it is set, not what it holds.
    EXPECT_FALSE (devices[8].trackDawId);
    EXPECT_FALSE (devices[8].slot);
    EXPECT_FALSE (devices[8].enabled);
    EXPECT_EQ (devices[8].format, "builtin");
}

// Devices of tracks come first, then those of the buses in file order. A device on a bus or the
// master names its channel and has no track id.
TEST (AuditionDevices, BusAndMasterEffectsSitOnTheirChannel)
{
    Session session;
    session.tracks = audioTrack ("1", rack (slot ("0", rackComponent ("Delay", builtinId))))
                   + busTrack ("5", named ("Vocals") + rack (slot ("0", rackComponent ("Hard Limiter", builtinId))
                                                            + slot ("1", rackComponent ("Gate", vst3Id, base64 (headed (bytesOf ("g"))))), "false"))
                   + busTrack ("6", named ("Master") + rack (slot ("2", rackComponent ("Loudness", builtinId))), "masterTrack");
    const auto data = bytes (session);
    const auto read = tonvik::readAuditionSession (data.data(), data.size());
    ASSERT_TRUE (read.session);
    const auto devices = tonvik::auditionDevices (*read.session);
    const std::tuple<std::string, std::string, std::int32_t> expected[] {
        { "Delay", "", 0 }, { "Hard Limiter", "Vocals", 0 }, { "Gate", "Vocals", 1 }, { "Loudness", "Master", 2 } };
    // The count has to match before the loop, which uses one index for both lists.
    ASSERT_EQ (devices.size(), std::size (expected));
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const auto& [name, channel, slotIndex] = expected[i];
        EXPECT_EQ (devices[i].name, name);
        EXPECT_EQ (devices[i].channel, channel) << name;
        EXPECT_EQ (devices[i].slot, slotIndex) << name;
        // The expected channel is empty only for the track's effect, so exactly that one must have
        // a track id.
        EXPECT_EQ (devices[i].trackDawId.has_value(), channel.empty()) << name;
    }
    EXPECT_EQ (devices[1].enabled, false) << "a switched-off rack switches off the bus's effects";

    // The export's states follow the devices one for one; a bus's plugin is on no track.
    const auto states = tonvik::readAuditionPluginStates (data.data(), data.size());
    ASSERT_EQ (states.size(), devices.size());
    EXPECT_EQ (states[2].deviceName, "Gate");
    // Gate has a valid id and a correct head, so its place on a bus is the only thing that keeps
    // its settings out.
    EXPECT_EQ (states[2].reason, tonvik::notOnSingleTrackReason);
}

// The first two states carry settings and the other six only a reason. An empty reason marks
// success.
TEST (AuditionDevices, PluginStatesCarryVst3AndAudioUnitSettings)
{
    const auto data = sessionWithRacks();
    const auto states = tonvik::readAuditionPluginStates (data.data(), data.size());
    // One fewer than in the device test, which adds an effect by hand.
    ASSERT_EQ (states.size(), 8u);

    const auto& vst3 = states[0];
    EXPECT_EQ (vst3.reason, "");
    EXPECT_EQ (vst3.trackKey, "audition_track_0");
    EXPECT_EQ (vst3.trackIndex, 0);
    EXPECT_EQ (vst3.format, "vst3");
    EXPECT_EQ (vst3.stateKind, "vstpreset");
    EXPECT_EQ (vst3.pluginId, "vst3:" + vst3Class);
    EXPECT_EQ (vst3.deviceName, "Delay");
    tonvik::VstPreset preset;
    // The state is read back as a preset instead of being compared byte by byte, so the test
    // checks class and component without fixing the container's layout.
    ASSERT_TRUE (tonvik::readVstPreset (vst3.stateBytes.data(), vst3.stateBytes.size(), preset));
    EXPECT_EQ (preset.classId, vst3Class);
    EXPECT_EQ (preset.component, bytesOf ("component")) << "the head is not part of the preset";
    EXPECT_FALSE (preset.hasController);

    const auto& au = states[1];
    EXPECT_EQ (au.reason, "");
    EXPECT_EQ (au.format, "au");
    EXPECT_EQ (au.stateKind, "aupreset");
    // The id is compared through its codes, not as plain text.
    EXPECT_TRUE (tonvik::auCodesMatch ("au:aufx:dely:appl", au.pluginId)) << au.pluginId;
    EXPECT_EQ (au.role, "audioFX");
    // An Audio Unit preset is passed on unchanged, with no head to strip.
    EXPECT_EQ (std::string (au.stateBytes.begin(), au.stateBytes.end()), auPresetXml (fourCc ("aufx"), fourCc ("dely"), fourCc ("appl")));

    // Index 3 claims 10 bytes where 9 follow, and index 5 names "rvrb" while its preset says
    // "dely": both are mismatches. Text that does not decode, at index 4, counts as missing, the
    // same as no text at index 6.
    const std::pair<std::size_t, std::string_view> reasons[] {
        { 2, tonvik::formatNotSupportedReason },  { 3, tonvik::settingsMismatchReason }, { 4, tonvik::settingsMissingReason },
        { 5, tonvik::settingsMismatchReason },    { 6, tonvik::settingsMissingReason },  { 7, tonvik::invalidIdentifierReason },
    };
    for (const auto& [index, reason] : reasons)
    {
        EXPECT_EQ (states[index].reason, reason) << states[index].deviceName;
        EXPECT_TRUE (states[index].stateBytes.empty()) << states[index].deviceName;
    }
    // trackIndex holds the slot number: the fourth state sits in slot 4.
    EXPECT_EQ (states[3].trackIndex, 4) << "each state keeps its slot";
    EXPECT_EQ (states[7].trackKey, "audition_track_1");
}

// A binary session, an XML session without a sample rate and no data each give an empty list, not
// a list of reasons.
TEST (AuditionDevices, OnlyXmlSessionsGivePluginStates)
{
    const auto binary = ses::file ({ ses::header (44100), ses::trackEffects ({ "Effects\\Echo" }) });
    EXPECT_TRUE (tonvik::readAuditionPluginStates (binary.data(), binary.size()).empty());
    const auto text = bytesOf ("<sesx><session/></sesx>");
    EXPECT_TRUE (tonvik::readAuditionPluginStates (text.data(), text.size()).empty());
    EXPECT_TRUE (tonvik::readAuditionPluginStates (nullptr, 0).empty());
}
} // namespace
