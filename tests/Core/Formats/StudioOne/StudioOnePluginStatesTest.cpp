/*
 * Builds small Studio One songs in memory and checks which plugin state is exported for their
 * devices, or which reason is given instead. The helpers make presets for VST3, Audio Unit and
 * CLAP, inserts turns device descriptions into mixer XML, and songWith packs that XML and the
 * preset entries into song bytes. From there statesOf runs the reader, so most checks cover the
 * whole path from archive to state. One test calls the CLAP and Audio Unit fillers directly, to
 * choose device ids that a song would not produce.
 */
#include "Core/Formats/StudioOne/StudioOnePluginStates.h"

#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"
#include "SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::studioone;
using tonvik::ExportPluginState;
using tonvik::test::Bytes;
using tonvik::test::bytesOf;
using tonvik::test::ZipFixtureEntry;

// Both strings name the same class: the song writes it in lower case with dashes, while presets
// and exported ids use the 32 upper-case digits. A change to one needs the same change to the
// other, or the default insert and the default preset stop matching.
const std::string synthClass = "aabbccdd-0011-2233-4455-66778899aabb";
const std::string synthClassDigits = "AABBCCDD00112233445566778899AABB";

Bytes vstPreset (const std::string& classId = synthClassDigits, std::size_t componentBytes = 5)
{
    tonvik::VstPreset preset;
    preset.classId = classId;
    preset.component.assign (componentBytes, 7);
    Bytes out;
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // do not compile in a function that returns Bytes.
    EXPECT_TRUE (tonvik::writeVstPreset (preset, out));
    return out;
}

// Four-character codes held as big-endian ASCII: 0x61756D75 is "aumu", which is how the same
// plugin can be spelled "au:aumu:Synt:Makr" further down.
constexpr std::uint32_t aumu = 0x61756D75, synt = 0x53796E74, makr = 0x4D616B72;

Bytes auPreset (std::uint32_t type = aumu, std::uint32_t subtype = synt)
{
    // The codes go into the property list as decimal integers, not as four letters.
    return bytesOf ("<?xml version=\"1.0\"?><plist><dict><key>manufacturer</key><integer>" + std::to_string (makr)
                    + "</integer><key>subtype</key><integer>" + std::to_string (subtype) + "</integer><key>type</key><integer>"
                    + std::to_string (type) + "</integer></dict></plist>");
}

Bytes clapPreset (const std::string& clapId, const std::string& state = "state")
{
    // Layout: the four bytes "ClPr", a 32-bit 1, the 32-bit header length, the JSON header, then
    // the raw state. The state has no length of its own and runs to the end, so an empty state
    // yields a preset that stops right after its header.
    Bytes preset = bytesOf ("ClPr");
    const std::string header = "{\"clapId\":\"" + clapId + "\"}";
    tonvik::test::put32 (preset, 1);
    tonvik::test::put32 (preset, static_cast<std::uint32_t> (header.size()));
    tonvik::test::appendBytes (preset, bytesOf (header + state));
    return preset;
}

struct Insert
{
    // The defaults describe a device that exports without a reason once the song holds vstPreset()
    // under presetPath. Cases therefore override just the field they are about.
    std::string classId = "{" + synthClass + "}";
    std::string subCategory = "VST3";
    std::string presetPath = "Presets/a.vstpreset";
    std::string name = "Plug";
};

std::string inserts (const std::vector<Insert>& list)
{
    std::string xml;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto& insert = list[i];
        // Names count from 1, so the first two inserts become FX01 and FX02. The zero is fixed
        // text, which keeps two digits for up to nine inserts; a tenth would be named FX010.
        xml += "<Attributes name=\"FX0" + std::to_string (i + 1) + "\"><Attributes x:id=\"classInfo\" classID=\"" + insert.classId
             + "\" name=\"" + insert.name + "\" category=\"AudioEffect\" subCategory=\"" + insert.subCategory + "\"/>";
        // An empty path leaves the element out altogether instead of writing an empty text.
        if (! insert.presetPath.empty())
            xml += "<String x:id=\"presetPath\" text=\"" + insert.presetPath + "\"/>";
        xml += "</Attributes>";
    }
    return xml;
}

/** A song with one audio track whose channel holds `onTrack` and a bus that holds `onBus`. */
Bytes songWith (const std::vector<Insert>& onTrack, std::vector<ZipFixtureEntry> entries, const std::vector<Insert>& onBus = {})
{
    Song song;
    song.tracks = audioTrack ("Voice", "{AT}", "");
    // The shared {AT} ties this channel to the audio track above. No track carries {BUS}, which
    // leaves the bus inserts without an owner.
    song.mixer = "<AudioTrackChannel label=\"Voice\">" + uid ("uniqueID", "{AT}") + inserts (onTrack) + "</AudioTrackChannel>"
               + "<AudioGroupChannel label=\"Bus\">" + uid ("uniqueID", "{BUS}") + inserts (onBus) + "</AudioGroupChannel>";
    song.entries = std::move (entries);
    return songBytes (song);
}

std::vector<ExportPluginState> statesOf (const Bytes& song)
{
    return tonvik::readStudioOnePluginStates (song.data(), song.size());
}

std::string auClass()
{
    return *tonvik::studioOneAuGuid (aumu, synt, makr);
}

TEST (StudioOnePluginStates, UsableStatesInDeviceOrder)
{
    const std::string clapId = "com.a.syn";
    const auto song = songWith ({ {}, { auClass(), "AudioUnit", "Presets/au.aupreset", "AuSynth" }, { "{22}", "CLAP", "Presets/c.preset", "Clap" } },
                                { entry ("Presets/a.vstpreset", vstPreset()), entry ("Presets/au.aupreset", auPreset()),
                                  entry ("Presets/c.preset", clapPreset (clapId)), entry ("Presets/bus.vstpreset", vstPreset()) },
                                { { .presetPath = "Presets/bus.vstpreset" } });
    const auto states = statesOf (song);
    ASSERT_EQ (states.size(), 4u);
    // All three devices sit on the same track, so trackKey stays the same while trackIndex runs 0,
    // 1, 2: it is the device's place on its track, not the number of the track.
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (states[i].reason, "") << i;
        EXPECT_EQ (states[i].trackKey, "studioone_track_0") << i;
        EXPECT_EQ (states[i].trackIndex, static_cast<std::int32_t> (i));
        EXPECT_EQ (states[i].enabled, true) << i;
    }
    EXPECT_EQ (states[0].stateKind, "vstpreset");
    EXPECT_EQ (states[0].pluginId, "vst3:" + synthClassDigits);
    EXPECT_EQ (states[0].stateBytes, vstPreset());
    EXPECT_EQ (states[0].deviceName, "Plug");

    EXPECT_EQ (states[1].stateKind, "aupreset");
    EXPECT_EQ (states[1].pluginId, "au:" + auClass());
    // The song XML says AudioEffect for each insert, so this role can only come from the type code
    // in the preset.
    EXPECT_EQ (states[1].role, "instrument") << "taken from the preset";
    EXPECT_EQ (states[1].deviceName, "AuSynth");

    EXPECT_EQ (states[2].stateKind, "clap-preset");
    EXPECT_EQ (states[2].pluginId, "clap:" + clapId);
    // Exported CLAP state starts with "clap" and the id length as four big-endian bytes, here 9
    // for "com.a.syn", followed by the id and the bare state without the preset's own header.
    Bytes expected { 'c', 'l', 'a', 'p', 0, 0, 0, 9 };
    tonvik::test::appendBytes (expected, bytesOf (clapId + "state"));
    EXPECT_EQ (states[2].stateBytes, expected);

    // The bus preset is valid and present, so the missing track alone causes this reason.
    EXPECT_EQ (states[3].trackKey, "");
    EXPECT_EQ (states[3].reason, "Plugin is not on a single track");
    EXPECT_TRUE (states[3].stateBytes.empty());
}

TEST (StudioOnePluginStates, ReasonsOfOneDevice)
{
    auto badCrc = entry ("Presets/a.vstpreset", vstPreset());
    badCrc.crc = 1;
    auto tooLarge = entry ("Presets/a.vstpreset", vstPreset());
    // Only the declared size passes the limit; the content stays a small preset. The size reason
    // is therefore expected from the entry's size, without a huge buffer in the test.
    tooLarge.method = 0;
    tooLarge.size = tonvik::maxPluginStateBytes + 1;
    // Stores a valid preset under exactly the name the insert asks for. The path cases then prove
    // that the name itself is refused, since an absent entry would give "Plugin settings are
    // missing" instead.
    const auto present = [] (const std::string& name) { return entry (name, vstPreset()); };
    const struct
    {
        const char* what;
        Insert insert;
        std::vector<ZipFixtureEntry> entries;
        // Some reasons depend on the order of checks. The Audio Unit preset of unknown role also
        // differs from the class id, yet the role is reported, not the mismatch. A CLAP device
        // takes its id from the preset, so a preset without state data leaves no valid identifier.
        // Both Audio Unit cases keep the .vstpreset path, so the subCategory decides how the
        // content is read, not the extension.
        std::string reason;
    } cases[] = {
        { "a built-in device", { .classId = "{11}", .subCategory = "(Native)" }, { present ("Presets/a.vstpreset") },
          "Built-in Studio One devices are not supported" },
        { "no preset path", { .presetPath = "" }, {}, "Plugin settings are missing" },
        { "climbing", { .presetPath = "Presets/../a.vstpreset" }, { present ("Presets/../a.vstpreset") }, "Plugin state file name is invalid" },
        { "a drive", { .presetPath = "C:a.vstpreset" }, { present ("C:a.vstpreset") }, "Plugin state file name is invalid" },
        { "absolute", { .presetPath = "/a.vstpreset" }, { present ("/a.vstpreset") }, "Plugin state file name is invalid" },
        { "a backslash", { .presetPath = "Presets\\a.vstpreset" }, { present ("Presets\\a.vstpreset") }, "Plugin state file name is invalid" },
        { "no such entry", {}, { present ("Presets/b.vstpreset") }, "Plugin settings are missing" },
        { "an empty entry", {}, { entry ("Presets/a.vstpreset", {}) }, "Plugin settings are missing" },
        { "a damaged entry", {}, { badCrc }, "Plugin settings cannot be read" },
        { "one byte over the limit", {}, { tooLarge }, "Plugin settings exceed the size limit" },
        { "no class id", { .classId = "{22}" }, { present ("Presets/a.vstpreset") }, "Plugin identifier is invalid" },
        { "another class's preset", {}, { entry ("Presets/a.vstpreset", vstPreset ("00112233445566778899AABBCCDDEEFF")) },
          "Plugin settings do not match the plugin" },
        { "another Audio Unit's preset", { auClass(), "AudioUnit" }, { entry ("Presets/a.vstpreset", auPreset (aumu, 0x4F746872)) },
          "Plugin settings do not match the plugin" },
        { "an Audio Unit preset of no known role", { auClass(), "AudioUnit" }, { entry ("Presets/a.vstpreset", auPreset (0x61757878)) },
          "Plugin role or identifier is unknown" },
        { "a CLAP preset without state data", { "{22}", "CLAP" }, { entry ("Presets/a.vstpreset", clapPreset ("x", "")) },
          "Plugin identifier is invalid" },
    };
    for (const auto& c : cases)
    {
        const auto states = statesOf (songWith ({ c.insert }, c.entries));
        // A device that cannot be exported still yields one state, with its track and name kept
        // and its bytes empty, so the reason can be shown beside the right device.
        ASSERT_EQ (states.size(), 1u) << c.what;
        EXPECT_EQ (states[0].reason, c.reason) << c.what;
        EXPECT_TRUE (states[0].stateBytes.empty()) << c.what;
        EXPECT_EQ (states[0].trackKey, "studioone_track_0") << c.what;
        EXPECT_EQ (states[0].deviceName, "Plug") << c.what;
    }
}

TEST (StudioOnePluginStates, AnEntryOfExactlyTheLimitIsRead)
{
    // The size with an empty component is the container's overhead. Filling the component with the
    // limit minus that overhead should land exactly on the limit, which the ASSERT below confirms
    // before the reader is tried.
    const auto head = vstPreset (synthClassDigits, 0).size();
    auto full = entry ("Presets/a.vstpreset", vstPreset (synthClassDigits, tonvik::maxPluginStateBytes - head));
    full.method = 0;
    ASSERT_EQ (full.content.size(), tonvik::maxPluginStateBytes);
    const auto states = statesOf (songWith ({ {} }, { full }));
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].stateBytes.size(), tonvik::maxPluginStateBytes);
}

TEST (StudioOnePluginStates, ClapAndAudioUnitChecks)
{
    tonvik::ProjectDevice device;
    device.pluginId = "clap:com.a.syn";
    const struct
    {
        const char* what;
        std::string pluginId;
        Bytes preset;
        std::string reason;
    } cases[] = {
        { "the device's own plugin", "clap:com.a.syn", clapPreset ("com.a.syn"), "" },
        { "another plugin's preset", "clap:com.a.syn", clapPreset ("com.b.syn"), "Plugin settings do not match the plugin" },
        { "no state data after the header", "clap:com.a.syn", clapPreset ("com.a.syn", ""), "Plugin settings do not match the plugin" },
        { "a device id of another format", "vst3:com.a.syn", clapPreset ("com.a.syn"), "Plugin identifier is invalid" },
    };
    for (const auto& c : cases)
    {
        device.pluginId = c.pluginId;
        // A fresh state for each case, so bytes filled by an earlier success cannot hide a failure
        // that leaves something behind.
        ExportPluginState state;
        EXPECT_EQ (tonvik::studioone::fillClap (c.preset, device, state), c.reason) << c.what;
        EXPECT_EQ (state.stateBytes.empty(), ! c.reason.empty()) << c.what;
    }

    device.pluginId = "au:aumu:Synt:Makr";
    // Reused for both calls below. The filler must leave deviceName alone and replace the
    // four-letter id with the GUID form; the second device id lacks its manufacturer part, so it
    // cannot match.
    ExportPluginState state;
    state.deviceName = "kept";
    EXPECT_EQ (tonvik::fillDeviceAuState (auPreset(), device, state), "");
    EXPECT_EQ (state.deviceName, "kept");
    EXPECT_EQ (state.pluginId, "au:" + auClass());
    device.pluginId = "au:aumu:Synt";
    EXPECT_EQ (tonvik::fillDeviceAuState (auPreset(), device, state), "Plugin settings do not match the plugin");
}

TEST (StudioOnePluginStates, SongsThatDoNotRead)
{
    const auto notASong = bytesOf ("PK not a song");
    EXPECT_TRUE (statesOf (notASong).empty());
    // Null data with size 0 is accepted input. An unreadable song and a readable one without
    // devices both give an empty list, so the list alone does not tell them apart.
    EXPECT_TRUE (tonvik::readStudioOnePluginStates (nullptr, 0).empty());
    EXPECT_TRUE (statesOf (songWith ({}, {})).empty()) << "a song without devices";
}
} // namespace
