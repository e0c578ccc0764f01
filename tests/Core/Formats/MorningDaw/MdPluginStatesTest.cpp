/*
 * Checks how the plugin state texts of a converted project become states ready for export. An
 * MdConversion holds devices and deviceStates as two lists matched by position, and
 * morningDawStatesOf gives each device either state bytes or a reason why there are none. A VST3
 * text is Base64 of a small container with a component and a controller part, an Audio Unit text
 * is Base64 of a preset in XML. The helpers build such containers, with faults where wanted, and
 * send one device and its text through at a time.
 */
#include "Core/Formats/MorningDaw/MdPluginStates.h"

#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "Core/PluginStates/VstPreset.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// A VST3 class identifier is 16 bytes, written here as 32 hexadecimal digits; plugin ids put
// "vst3:" in front of it.
constexpr std::string_view classId = "0123456789ABCDEF0123456789ABCDEF";

std::string base64Of (const Bytes& bytes)
{
    std::string text;
    appendBase64 (text, bytes.data(), bytes.size());
    return text;
}

// Four magic bytes, then each part behind its own length of four little-endian bytes. `mDelta`
// changes only the written controller length: with "ctl" and 1 it says 4 while 3 bytes follow.
Bytes container (const Bytes& component, const Bytes& controller, std::int64_t mDelta = 0)
{
    Bytes out = bytesOf ("RDV3");
    appendLe (out, component.size(), 4);
    appendBytes (out, component);
    appendLe (out, static_cast<std::uint64_t> (static_cast<std::int64_t> (controller.size()) + mDelta), 4);
    appendBytes (out, controller);
    return out;
}

// A device belongs either to a track, named by its id in the project tree, or to a channel such as
// the master; only one of the two is set.
ProjectDevice deviceOf (std::string format, std::string pluginId, bool onTrack = true)
{
    ProjectDevice device;
    if (onTrack)
        device.trackDawId = "md_track_0";
    else
        device.channel = "Master";
    device.format = std::move (format);
    device.pluginId = std::move (pluginId);
    device.role = "instrument";
    device.name = "Synth";
    return device;
}

ExportPluginState onlyState (const ProjectDevice& device, const std::string& text)
{
    MdConversion conversion;
    conversion.devices = { device };
    conversion.deviceStates = { text };
    const auto states = morningDawStatesOf (conversion);
    EXPECT_EQ (states.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty list must not be indexed here.
    return states.empty() ? ExportPluginState {} : states[0];
}

TEST (MdPluginStates, DevicesByFormatAndState)
{
    const std::string vst3Id = "vst3:" + std::string (classId);
    const auto component = bytesOf ("component");
    // Both lengths are right, but one byte is left over after the controller.
    auto extra = container (component, bytesOf ("ctl"));
    extra.push_back (0);
    struct Case
    {
        const char* name;
        ProjectDevice device;
        std::string text;
        std::string reason;
    };
    // An empty reason means that the state has to come through. A container must be used up to its
    // last byte and have a component, while the controller may be empty. An Audio Unit preset must
    // carry the same three codes as the plugin id, so "efgh" against "abcd" is a mismatch.
    const std::vector<Case> cases {
        { "VST3 without controller", deviceOf ("vst3", vst3Id), base64Of (container (component, {})), "" },
        { "VST3 with controller", deviceOf ("vst3", vst3Id), base64Of (container (component, bytesOf ("ctl"))), "" },
        { "VST3 without component", deviceOf ("vst3", vst3Id), base64Of (container ({}, bytesOf ("ctl"))), std::string (settingsMissingReason) },
        { "VST3 controller one byte short", deviceOf ("vst3", vst3Id), base64Of (container (component, bytesOf ("ctl"), 1)),
          std::string (settingsMissingReason) },
        { "VST3 byte after the controller", deviceOf ("vst3", vst3Id), base64Of (extra), std::string (settingsMissingReason) },
        { "VST3 other magic", deviceOf ("vst3", vst3Id), base64Of (bytesOf ("XDV3\x01\0\0\0x\0\0\0\0")), std::string (settingsMissingReason) },
        { "VST3 empty text", deviceOf ("vst3", vst3Id), "", std::string (settingsMissingReason) },
        { "VST3 text no base64", deviceOf ("vst3", vst3Id), "*not*", std::string (settingsMissingReason) },
        { "VST3 empty identifier", deviceOf ("vst3", ""), base64Of (container (component, {})), std::string (invalidIdentifierReason) },
        // The text is not decoded for formats that cannot come along.
        { "CLAP", deviceOf ("clap", "clap:org.example"), "*not*", std::string (formatNotSupportedReason) },
        { "built-in", deviceOf ("builtin", "builtin:morningdaw:3"), "*not*", std::string (formatNotSupportedReason) },
        { "master chain", deviceOf ("vst3", vst3Id, false), base64Of (container (component, {})), std::string (notOnSingleTrackReason) },
        { "Audio Unit", deviceOf ("au", "au:aumu:abcd:Wxyz"), base64Of (bytesOf (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz")))),
          "" },
        { "Audio Unit preset of other codes", deviceOf ("au", "au:aumu:abcd:Wxyz"),
          base64Of (bytesOf (auPresetXml (fourCc ("aumu"), fourCc ("efgh"), fourCc ("Wxyz")))), std::string (settingsMismatchReason) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto state = onlyState (c.device, c.text);
        EXPECT_EQ (state.reason, c.reason);
        // A refused device must not hand on any bytes, not even part of a state.
        if (! c.reason.empty())
            EXPECT_TRUE (state.stateBytes.empty());
        else
            EXPECT_EQ (state.format, c.device.format);
    }
}

TEST (MdPluginStates, Vst3PresetCarriesTheContainersStates)
{
    const auto component = bytesOf ("component");
    auto state = onlyState (deviceOf ("vst3", "vst3:" + std::string (classId)), base64Of (container (component, {})));
    EXPECT_EQ (state.stateKind, "vstpreset");
    EXPECT_EQ (state.pluginId, "vst3:" + std::string (classId));
    EXPECT_EQ (state.trackKey, "md_track_0");
    // The preset is read back rather than compared byte by byte, so the test depends on its
    // contents and not on its layout. A controller of length 0 has to come out as no controller.
    VstPreset preset;
    ASSERT_TRUE (readVstPreset (state.stateBytes.data(), state.stateBytes.size(), preset));
    EXPECT_EQ (preset.component, component);
    EXPECT_FALSE (preset.hasController);

    state = onlyState (deviceOf ("au", "au:aumu:abcd:Wxyz"), base64Of (bytesOf (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz")))));
    EXPECT_EQ (state.stateKind, "aupreset");
    EXPECT_EQ (state.deviceName, "Synth");
}

TEST (MdPluginStates, StatesPastTheSizeLimitAreNotDecoded)
{
    // Base64 of 32 MiB and one byte more.
    const std::string text (((maxPluginStateBytes + 1 + 2) / 3) * 4, 'A');
    const auto state = onlyState (deviceOf ("vst3", "vst3:" + std::string (classId)), text);
    EXPECT_EQ (state.reason, settingsMissingReason);
}

TEST (MdPluginStates, ListsOfDifferentLengthAndOtherFiles)
{
    // One device and no state text: without a partner for each entry nothing can be matched, so
    // the result is empty.
    MdConversion conversion;
    conversion.devices = { deviceOf ("vst3", "") };
    EXPECT_TRUE (morningDawStatesOf (conversion).empty());

    // Valid JSON of another format gives an empty list, not an error.
    const auto notAProject = bytesOf ("{\"format\":\"other\"}");
    EXPECT_TRUE (readMorningDawPluginStates (notAProject.data(), notAProject.size()).empty());
}

} // namespace
