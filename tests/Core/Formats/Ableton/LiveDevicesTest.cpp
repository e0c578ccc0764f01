/*
 * Checks how the device chains of a set become a flat list of ProjectDevice entries with slot,
 * role, switch state, plugin id and rack path. The small builders here compose XML for switches,
 * racks, plugins and tracks; devicesOf wraps the result in a set, runs readAbletonDevices and
 * returns the list. Most tests compare that list, while a few call the name, category and chain
 * lookups directly.
 */
#include "Core/Formats/Ableton/LiveDeviceNames.h"
#include "Core/Formats/Ableton/LiveDevices.h"
#include "LiveSetFixtures.h"

namespace tonvik::test
{
namespace
{
using namespace ableton;

std::string on (const std::string& value)
{
    return "<On><Manual Value=\"" + value + "\"/></On>";
}

// Builds a rack whose branches are pairs of name and device XML. The switch text may be empty,
// which leaves the rack without an on/off state, and the device XML may itself hold a rack.
std::string rack (const std::string& kind, const std::string& switchText, const std::vector<std::pair<std::string, std::string>>& branches)
{
    std::string out = "<" + kind + ">" + switchText + "<Branches>";
    for (const auto& [name, devices] : branches)
        out += "<Branch><Name><EffectiveName Value=\"" + name + "\"/></Name><DeviceChain><Devices>" + devices + "</Devices></DeviceChain></Branch>";
    return out + "</Branches></" + kind + ">";
}

// Writes each field as a numbered element Fields.0, Fields.1 and so on. The type decides the
// expected role: "2" gives audioFX and "1" gives instrument.
std::string vst3 (const std::string& name, const std::vector<std::string>& fields, const std::string& type = "2")
{
    std::string uid = "<Uid>";
    for (std::size_t i = 0; i < fields.size(); ++i)
        uid += "<Fields." + std::to_string (i) + " Value=\"" + fields[i] + "\"/>";
    return "<PluginDevice><PluginDesc><Vst3PluginInfo><Name Value=\"" + name + "\"/><DeviceType Value=\"" + type + "\"/>" + uid
           + "</Uid></Vst3PluginInfo></PluginDesc></PluginDevice>";
}

std::string withDevices (const std::string& kind, const std::string& id, const std::string& devices)
{
    // The devices of an ordinary track sit two DeviceChain levels down; the main track tests spell
    // out their own nesting instead.
    return track (kind, id, "<DeviceChain><DeviceChain><Devices>" + devices + "</Devices></DeviceChain></DeviceChain>");
}

std::vector<ProjectDevice> devicesOf (const std::string& body)
{
    AbletonConversion conversion;
    readAbletonDevices (liveSet (body), conversion);
    return conversion.devices;
}

// Builds an expected entry for comparison as a whole. An empty container means that the device
// stands outside any rack.
ProjectDevice device (std::string track, std::int32_t slot, std::string format, std::optional<std::string> role,
                      std::optional<bool> enabled, std::string name, std::string id, std::string container = {})
{
    ProjectDevice d;
    d.trackDawId = std::move (track);
    d.slot = slot;
    d.format = std::move (format);
    d.role = std::move (role);
    d.enabled = enabled;
    d.name = std::move (name);
    d.pluginId = std::move (id);
    d.container = std::move (container);
    return d;
}

TEST (LiveDevices, RacksOpenAndTakeNoSlot)
{
    const auto devices = devicesOf ("<Tracks>" + withDevices ("MidiTrack", "1", "<Reverb>" + on ("true") + "</Reverb>"
                                    + rack ("InstrumentGroupDevice", on ("true"), { { "Bass", "<Operator/><Eq8>" + on ("false") + "</Eq8>" } })
                                    + vst3 ("Pro-Q", { "0", "-1", "16", "2147483647" }))
                                    + "</Tracks>");
    // The track id comes from the position, not from the Id attribute: the first track is
    // als_track_0 although its Id is 1. The rack has no entry and uses no slot, so its contents
    // take 1 and 2 and the plugin after it takes 3. Operator has no switch and stays without a
    // state, even inside a rack that is on. Each VST3 field becomes eight hex digits in two's
    // complement: -1 gives FFFFFFFF and 16 gives 00000010.
    EXPECT_EQ (devices, (std::vector<ProjectDevice> {
                            device ("als_track_0", 0, "builtin", std::nullopt, true, "Reverb", "builtin:ableton:Reverb"),
                            device ("als_track_0", 1, "builtin", "instrument", std::nullopt, "Operator", "builtin:ableton:Operator", "Instrument Rack: Bass"),
                            device ("als_track_0", 2, "builtin", "audioFX", false, "EQ Eight", "builtin:ableton:EQ Eight", "Instrument Rack: Bass"),
                            device ("als_track_0", 3, "vst3", "audioFX", std::nullopt, "Pro-Q", "vst3:00000000FFFFFFFF000000107FFFFFFF"),
                        }));
}

TEST (LiveDevices, ASwitchedOffRackSwitchesOffEverythingInside)
{
    // The inner rack has no switch and its Delay says "true", so the expected false can only come
    // from the outer rack, passed down through both levels.
    const auto inner = rack ("AudioEffectGroupDevice", "", { { "Dry", "<Delay>" + on ("true") + "</Delay>" } });
    const auto devices = devicesOf ("<Tracks>" + withDevices ("AudioTrack", "1", rack ("InstrumentGroupDevice", on ("false"), { { "Bass", inner } })
                                                                                   + rack ("DrumGroupDevice", "", { { "", "<DrumCell/>" } }))
                                    + "</Tracks>");
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0].container, "Instrument Rack: Bass > Audio Effect Rack: Dry");
    EXPECT_EQ (devices[0].enabled, false);
    // A branch with an empty name still leaves the rack name, the colon and the space in the path.
    EXPECT_EQ (devices[1].container, "Drum Rack: ");
    EXPECT_EQ (devices[1].enabled, std::nullopt);
    EXPECT_EQ (devices[1].role, "instrument");
}

TEST (LiveDevices, TracksInOrderThenTheMainTrack)
{
    const auto devices = devicesOf ("<Tracks>" + withDevices ("MidiTrack", "1", "<Delay/>") + "<PreHearTrack><DeviceChain><DeviceChain><Devices><Gate/>"
                                    "</Devices></DeviceChain></DeviceChain></PreHearTrack>" + withDevices ("AudioTrack", "2", "<Limiter/><MidiEffectGroupDevice><Branches>"
                                    "<Branch><DeviceChain><Devices><MidiChord/></Devices></DeviceChain></Branch></Branches></MidiEffectGroupDevice>")
                                    + "</Tracks>" + R"(<MasterTrack><DeviceChain><Mixer/><Devices><Tuner/></Devices></DeviceChain></MasterTrack>)"
                                    + R"(<MainTrack><DeviceChain><Devices><Vocoder/></Devices></DeviceChain></MainTrack>)");
    std::vector<std::string> seen;
    for (const auto& d : devices)
        seen.push_back (*d.trackDawId + "/" + std::to_string (*d.slot) + " " + d.name + " " + d.role.value_or ("-"));
    // The pre-listen track between the two tracks adds no devices and uses no number, so the audio
    // track is als_track_1. The MIDI effect rack is not opened like the other racks: it is listed
    // as one noteFX device and its chord device does not appear. With both a MasterTrack and a
    // MainTrack present, only the devices of the MasterTrack are read.
    EXPECT_EQ (seen, (std::vector<std::string> { "als_track_0/0 Delay -", "als_track_1/0 Limiter -", "als_track_1/1 MIDI Effect Rack noteFX",
                                                 "als_main_track/0 Tuner -" }));
    // A set without tracks and a document without a LiveSet element both give an empty list.
    EXPECT_TRUE (devicesOf ("").empty());
    AbletonConversion none;
    readAbletonDevices (parsed ("<Ableton/>"), none);
    EXPECT_TRUE (none.devices.empty());
}

TEST (LiveDevices, LiveEightKeepsTheMainTrackChainInTheMasterChain)
{
    const auto ozone = std::string (R"(<PluginDevice><PluginDesc><VstPluginInfo><PlugName Value="iZotope Ozone 5"/>)"
                                    R"(<UniqueId Value="1517703733"/><Category Value="1"/></VstPluginInfo></PluginDesc></PluginDevice>)");
    // Here the devices lie under MasterChain and DeviceChain, a different path from the main track
    // in the test above, yet they get the same als_main_track id.
    const auto mainTrack = R"(<MasterTrack><MasterChain><Mixer/><DeviceChain><Devices>)" + ozone
                           + R"(<Compressor2><On><Manual Value="false"/></On></Compressor2></Devices></DeviceChain></MasterChain></MasterTrack>)";
    const auto devices = devicesOf (mainTrack);
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0], device ("als_main_track", 0, "vst2", "audioFX", std::nullopt, "iZotope Ozone 5", "vst2:1517703733"));
    EXPECT_EQ (devices[1], device ("als_main_track", 1, "builtin", "audioFX", false, "Compressor", "builtin:ableton:Compressor"));
    // The plugin states of an export find the same chain.
    const auto set = liveSet (mainTrack);
    // The returned pointer leads into the parsed set, so set must stay alive while chain is used.
    // Its direct children are the devices themselves.
    const auto* chain = trackDevices (*firstChild (*firstChild (set, "LiveSet"), "MasterTrack"));
    ASSERT_NE (chain, nullptr);
    EXPECT_EQ (chain->children.size(), 2u);
}

TEST (LiveDevices, BuiltInNamesAndRoles)
{
    // An unknown element keeps its own name. It gets the role noteFX if the name begins with
    // "Midi", as MidiSomethingNew shows, and no role otherwise. A known device can also have no
    // role, as with Reverb.
    const std::tuple<std::string, std::string, std::optional<std::string>> cases[] {
        { "Reverb", "Reverb", std::nullopt }, { "Eq8", "EQ Eight", "audioFX" }, { "OriginalSimpler", "Simpler", "instrument" },
        { "Drift", "Drift", "instrument" }, { "MidiArpeggiator", "Arpeggiator", "noteFX" }, { "MidiSomethingNew", "MidiSomethingNew", "noteFX" },
        { "BrandNewDevice", "BrandNewDevice", std::nullopt }, { "StereoGain", "Utility", "audioFX" },
    };
    for (const auto& [kind, name, role] : cases)
    {
        const auto devices = devicesOf ("<Tracks>" + withDevices ("AudioTrack", "1", "<" + kind + "/>") + "</Tracks>");
        ASSERT_EQ (devices.size(), 1u) << kind;
        EXPECT_EQ (devices[0].name, name);
        // The id is built from the display name, not the element name: Eq8 becomes
        // "builtin:ableton:EQ Eight". Changing a display name therefore changes the id as well.
        EXPECT_EQ (devices[0].pluginId, "builtin:ableton:" + name);
        EXPECT_EQ (devices[0].role, role) << kind;
        EXPECT_EQ (devices[0].format, "builtin");
    }
    // The lookup is case-sensitive, and a name it does not find comes back unchanged.
    EXPECT_EQ (abletonDeviceName ("eq8"), "eq8");
}

TEST (LiveDevices, SwitchTexts)
{
    // Only the exact texts "true" and "false" give a state. "1" leaves the device without one,
    // although the Disabled field of a clip accepts it.
    for (const auto& [text, enabled] : std::vector<std::pair<std::string, std::optional<bool>>> {
             { "true", true }, { "false", false }, { "True", std::nullopt }, { "1", std::nullopt } })
        EXPECT_EQ (devicesOf ("<Tracks>" + withDevices ("AudioTrack", "1", "<Gate>" + on (text) + "</Gate>") + "</Tracks>")[0].enabled, enabled) << text;
}

TEST (LiveDevices, Vst3Identifiers)
{
    // Each field is read as a leading integer and cut to its low 32 bits. A space or sign in front
    // is allowed, "12abc" reads as 12 or 0000000C, and 4294967296, which is 2 to the power of 32,
    // becomes 00000000. An empty or non-numeric field, a value beyond 64 bits such as
    // 18446744073709551616, or fewer than four fields gives an empty id.
    const std::pair<std::vector<std::string>, std::string> cases[] {
        { { "255", " +1", "-0", "18446744073709551615" }, "vst3:000000FF0000000100000000FFFFFFFF" },
        { { "12abc", "4294967296", "1", "2" }, "vst3:0000000C000000000000000100000002" },
        { { "1", "2", "", "4" }, "" },
        { { "1", "2", "x", "4" }, "" },
        { { "1", "2", "18446744073709551616", "4" }, "" },
        { { "1", "2" }, "" },
    };
    for (const auto& [fields, id] : cases)
    {
        const auto devices = devicesOf ("<Tracks>" + withDevices ("MidiTrack", "1", vst3 ("Synth", fields, "1")) + "</Tracks>");
        // A plugin whose id cannot be built is still listed, with its role intact.
        ASSERT_EQ (devices.size(), 1u);
        EXPECT_EQ (devices[0].pluginId, id);
        EXPECT_EQ (devices[0].role, "instrument");
    }
}

TEST (LiveDevices, Vst2PluginsAndTheirCategories)
{
    // The name argument is a whole PlugName element, so a test can pass one without a Value.
    const auto vst2 = [] (const std::string& name, const std::string& category)
    {
        return "<PluginDevice><PluginDesc><VstPluginInfo>" + name + R"(<UniqueId Value="1315513406"/><FileName Value="Dexed.so"/>)"
               "<Category Value=\"" + category + "\"/></VstPluginInfo></PluginDesc></PluginDevice>";
    };
    const auto devices = devicesOf ("<Tracks>" + withDevices ("MidiTrack", "1", vst2 ("<PlugName/>", "2") + vst2 (R"(<PlugName Value="Dexed"/>)", "2")
                                                                                  + vst2 (R"(<PlugName Value="Fx"/>)", "5") + vst2 (R"(<PlugName Value="Odd"/>)", "02"))
                                    + "</Tracks>");
    // The plugin without a name is left out of the list but still uses up its slot, so three of
    // the four remain and the first of them has slot 1.
    ASSERT_EQ (devices.size(), 3u);
    EXPECT_EQ (devices[0].slot, 1); // the nameless plugin used slot 0
    EXPECT_EQ (devices[0].pluginId, "vst2:1315513406");
    EXPECT_EQ (devices[0].fileName, "Dexed.so");
    EXPECT_EQ (devices[0].role, "instrument");
    EXPECT_EQ (devices[1].role, "audioFX");
    // Categories are matched as exact text: "02" has no role although "2" means instrument, and "
    // 1" below fails in the same way.
    EXPECT_EQ (devices[2].role, std::nullopt);

    for (const auto* category : { "0", "9", "10", "", " 1" })
        EXPECT_EQ (roleFromVst2Category (category), std::nullopt) << category;
    EXPECT_EQ (roleFromVst2Category ("8"), "audioFX");
}

TEST (LiveDevices, AudioUnitsAndMaxDevices)
{
    // The component type and subtype are fixed, so only the manufacturer code differs between the
    // two units.
    const auto au = [] (const std::string& manufacturer)
    {
        return R"(<AuPluginDevice><PluginDesc><AuPluginInfo><Name Value="AUDelay"/><Manufacturer Value="Apple"/>)"
               R"(<ComponentType Value="1635083896"/><ComponentSubType Value="1684368505"/><ComponentManufacturer Value=")" + manufacturer
               + R"("/></AuPluginInfo></PluginDesc></AuPluginDevice>)";
    };
    const auto devices = devicesOf ("<Tracks>" + withDevices ("AudioTrack", "1", au ("1634758764") + au ("")
        + R"(<MxDeviceInstrument><PatchSlot><Value><MxDPatchRef><FileRef><Name Value="Poli.amxd"/></FileRef></MxDPatchRef></Value></PatchSlot></MxDeviceInstrument>)"
        + R"(<MxDeviceMidiEffect><PatchSlot><Path Value="C:\Max\Arp.amxd"/></PatchSlot></MxDeviceMidiEffect>)"
        + R"(<MxDeviceAudioEffect/>)") + "</Tracks>");
    ASSERT_EQ (devices.size(), 5u);
    // Each code is a 32-bit number written as four characters, highest byte first: 1635083896 is
    // hex 61756678, which reads "aufx".
    EXPECT_EQ (devices[0].pluginId, "au:aufx:dely:appl");
    EXPECT_EQ (devices[0].vendor, "Apple");
    EXPECT_EQ (devices[0].role, "audioFX");
    // Without a manufacturer code the whole id is empty rather than partly filled, but the device
    // and its role stay.
    EXPECT_EQ (devices[1].pluginId, "");
    EXPECT_EQ (devices[1].role, "audioFX");
    EXPECT_EQ (devices[2], device ("als_track_0", 2, "builtin", "instrument", std::nullopt, "Poli.amxd", "builtin:ableton:max:Poli.amxd"));
    // The name is the last part of the path, and backslashes count as separators whatever platform
    // the test runs on.
    EXPECT_EQ (devices[3].name, "Arp.amxd");
    EXPECT_EQ (devices[3].role, "noteFX");
    // With neither a file reference nor a path, the element name takes the place of the file name
    // in the id.
    EXPECT_EQ (devices[4].pluginId, "builtin:ableton:max:MxDeviceAudioEffect");
    EXPECT_EQ (devices[4].role, "audioFX");
}
} // namespace
} // namespace tonvik::test
