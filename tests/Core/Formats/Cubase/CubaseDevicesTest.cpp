/*
 * Builds small archives byte by byte and checks which plugin devices, roles and settings are read
 * back from them. The helpers write two layouts: runs of keyed values, made from a list of
 * DeviceRun, and the older layout of stored banks and device paths. devicesOf passes the bytes to
 * the reader, and statesOf goes one step further and turns the devices into exportable plugin
 * states. The reader fills a list of blobs parallel to the devices, and the state step needs both
 * together with the same bytes. The last tests read real projects and then damage a built archive
 * in place.
 */
#include "Core/Formats/Cubase/CubaseDevices.h"

#include "ArchiveWriter.h"
#include "ExampleProjects.h"
#include "Core/PluginStates/VstPreset.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
using namespace std::string_literals;
using tonvik::ProjectDevice;
using tonvik::test::cubase::ArchiveWriter;
using tonvik::test::cubase::Bytes;

const std::string eq = "946051208E29496E804F64A825C8A047";
const std::string synth = "D39D5B69D6AF42FA1234567868495645";

// One device as runs() writes it. The defaults make an intact run, so a test case sets just the
// fields in which it differs.
struct DeviceRun
{
    std::string guid {};
    std::string name {};
    // Size of the component data in bytes. Zero still writes the key with a length of 0, while
    // nullopt leaves out both this key and "editController", so `controller` then has no effect.
    std::optional<std::size_t> component = 16;
    std::size_t controller = 8;
    // When false, a single zero byte separates the component's data from the "editController" key,
    // which is enough for the settings to count as missing.
    bool controllerFollows = true;
    // Raw bytes put directly ahead of "Plugin UID". The measured tests place channel names and
    // folder markers here.
    std::string before {};
    // Without a value no "Active" key is written at all, which differs from a stored 0.
    std::optional<std::uint8_t> active {};
    /** Closes the run with the controller's "IDString": its GUID, "-" and a number. */
    bool tail = false;
};

// Unlike keyedData, this writes no length ahead of the key. The first of the three bytes after the
// key is its closing null. They need the `s` suffix, because a plain literal starting with a null
// would become an empty string.
void keyedText (ArchiveWriter& a, const std::string& key, const std::string& text)
{
    a.raw (key).raw ("\0\0\x08"s).string (text + '\0');
}

// The key's length counts its closing null, so "audioComponent" is stored as 15. Exactly five
// bytes stand between the key's text and the data's length; the damage test relies on that
// distance to find the length.
void keyedData (ArchiveWriter& a, const std::string& key, std::size_t size)
{
    a.u32 (static_cast<std::uint32_t> (key.size() + 1)).raw (key).raw ("\0" "\0\x02" "\0\x07"s).u32 (static_cast<std::uint32_t> (size));
    // Only the newly added bytes get the value 0x5A, so a test can rebuild the expected data from
    // its size alone.
    a.bytes.resize (a.size() + size, 0x5A);
}

// Gives the spelling the reader is expected to return: "$d39d..." becomes "D39D...".
std::string guidUpper (std::string guid)
{
    if (guid.starts_with ('$'))
        guid.erase (0, 1);
    // The cast to unsigned char is required, as toupper is undefined for negative values other
    // than EOF.
    for (auto& c : guid)
        c = static_cast<char> (std::toupper (static_cast<unsigned char> (c)));
    return guid;
}

// The order within a run is fixed: GUID, name, active flag, component, controller, "IDString". The
// 24 zeros at the end keep one run's last value apart from whatever the next run starts with.
Bytes runs (const std::vector<DeviceRun>& list)
{
    ArchiveWriter a;
    a.zeros (8);
    for (const auto& run : list)
    {
        a.raw (run.before);
        a.raw ("Plugin UID");
        keyedText (a, "GUID", run.guid);
        keyedText (a, "Plugin Name", run.name);
        // The literal is split before "Active" because a hex escape takes in every hex digit that
        // follows: "\x07Active" would be read as the escape \x07Ac and then "tive". The 7 counts
        // the six letters and the null.
        if (run.active)
            a.raw ("\0\0\0\x07" "Active\0"s).u16 (1).be (*run.active, 8);
        if (run.component)
        {
            keyedData (a, "audioComponent", *run.component);
            if (! run.controllerFollows)
                a.zeros (1);
            keyedData (a, "editController", run.controller);
        }
        if (run.tail)
            keyedText (a, "IDString", guidUpper (run.guid) + "-0");
        a.zeros (24);
    }
    return a.bytes;
}

// With `measured` false, repeated keyed devices are merged. With it true, repeats are kept and
// channel, role and enabled state are taken from the bytes around each run.
std::vector<ProjectDevice> devicesOf (const Bytes& bytes, bool measured = false, std::vector<tonvik::CubaseDeviceBlob>* blobs = nullptr)
{
    return tonvik::readCubaseDevices (bytes.data(), bytes.size(), measured, blobs);
}

// Pins down how a GUID's spelling decides format and identifier. A leading "$" and lower case are
// normalised, and 31 digits instead of 32 give "unknown" with no identifier. One case is "unknown"
// and still has an identifier, so a filled pluginId does not imply a supported format.
TEST (CubaseDevices, IdentifiersAndFormats)
{
    const struct
    {
        std::string guid;
        std::string format;
        std::string pluginId;
    } cases[] {
        { "$d39d5b69d6af42fa1234567868495645", "vst3", "vst3:" + synth },
        { eq, "builtin", "builtin:cubase:" + eq },
        { "D39D5B69D6AF42FA123456786849564", "unknown", "" },
        { "565354534C3173796C656E7468310000", "unknown", "vst3:565354534C3173796C656E7468310000" },
        { "565354536C314E596C656E7468316162", "vst3", "vst3:565354536C314E596C656E7468316162" },
    };

    for (const auto& c : cases)
    {
        const auto devices = devicesOf (runs ({ { .guid = c.guid, .name = "Plugin" } }));
        ASSERT_EQ (devices.size(), 1u) << c.guid;
        EXPECT_EQ (devices[0].format, c.format);
        EXPECT_EQ (devices[0].pluginId, c.pluginId);
        EXPECT_EQ (devices[0].name, "Plugin");
        EXPECT_FALSE (devices[0].role);
        EXPECT_FALSE (devices[0].trackDawId);
    }

    // Mixer components are no devices; runs without identifier or name are skipped.
    EXPECT_TRUE (devicesOf (runs ({ { .guid = "D56B9C6CA4F946018EED73EB83A74B58", .name = "Channel" },
                                    { .guid = "", .name = "Plugin" },
                                    { .guid = synth, .name = "" } }))
                     .empty());
    // Nine bytes are one fewer than "Plugin UID" has, so this covers input shorter than the marker
    // itself.
    EXPECT_TRUE (devicesOf (Bytes (9, 'P')).empty());
}

// Two kinds of repeat are merged. Equal full GUIDs count as one device even under different names,
// and the first name, "Hive", stays. The too short "123" and "456" give no identifier, so their
// shared name "Old" makes them one. Five runs thus leave three devices.
TEST (CubaseDevices, UnmeasuredDuplicatesAreListedOnce)
{
    const auto devices = devicesOf (runs ({ { .guid = synth, .name = "Hive" },
                                            { .guid = synth, .name = "Hive 2" },
                                            { .guid = "123", .name = "Old" },
                                            { .guid = "456", .name = "Old" },
                                            { .guid = "789", .name = "Other" } }));
    ASSERT_EQ (devices.size(), 3u);
    EXPECT_EQ (devices[0].name, "Hive");
    EXPECT_EQ (devices[1].name, "Old");
    EXPECT_EQ (devices[2].name, "Other");
    EXPECT_EQ (devicesOf (runs ({ { .guid = synth, .name = "Hive" }, { .guid = synth, .name = "Hive" } }), true).size(), 2u);
}

TEST (CubaseDevices, MeasuredReadingGivesChannelRoleAndEnabled)
{
    // Spells out a channel name as stored: 7 is the length of "String" with its null, and 5 that
    // of "Bass" with its null. "Bass" is a literal of its own because \x05 would otherwise take in
    // the B and the a as hex digits.
    const auto channel = "VST Multitrack"s + "\0\0\0\x07" "String\0" "\0\x08\0"s + "\0\0\x05" "Bass\0"s;
    const auto devices = devicesOf (runs ({ { .guid = synth, .name = "Hive", .before = channel + "InsertFolderSynth Slot", .active = 1 },
                                            { .guid = "D56B9C6CA4F946018EED73EB83A74B58", .name = "Channel" },
                                            { .guid = eq, .name = "StudioEQ", .before = "InsertFolder", .active = 0 },
                                            { .guid = "D56B9C6CA4F946018EED73EB83A74B58", .name = "Channel" },
                                            { .guid = "ABCDEF0123456789ABCDEF0123456789", .name = "Hidden" } }),
                                    true);
    // Five runs give two devices: both "Channel" runs are dropped, and so is "Hidden", which
    // follows a channel component and has no folder marker of its own.
    ASSERT_EQ (devices.size(), 2u);
    EXPECT_EQ (devices[0].channel, "Bass");
    EXPECT_EQ (devices[0].role, "instrument");
    EXPECT_EQ (devices[0].enabled, true);
    EXPECT_EQ (devices[1].role, "audioFX");
    EXPECT_EQ (devices[1].enabled, false);

    // The rack's instruments follow the last channel's inserts; they are no inserts of it.
    const auto racked = devicesOf (runs ({ { .guid = eq, .name = "StudioEQ", .before = channel + "InsertFolder" },
                                           { .guid = synth, .name = "Hive", .before = "Synth Rack" },
                                           { .guid = eq, .name = "Limiter", .before = "InsertFolder" } }),
                                   true);
    // The last run returns to "Bass" without the name being written again, so the rack interrupts
    // the channel for its own instrument but does not end it.
    ASSERT_EQ (racked.size(), 3u);
    EXPECT_EQ (racked[0].channel, "Bass");
    EXPECT_EQ (racked[0].role, "audioFX");
    EXPECT_EQ (racked[1].channel, "");
    EXPECT_EQ (racked[1].role, "instrument");
    EXPECT_EQ (racked[2].channel, "Bass");
    EXPECT_EQ (racked[2].role, "audioFX");
}

/** A stored VST 2 state as saves without keyed device runs keep it: the record of its name,
    the bytes up to its bank, and the bank's head with the plugin's identifier. */
void storedBank (ArchiveWriter& a, const std::string& name, const std::string& id, const std::string& kind = "FBCh")
{
    // The name is preceded by 35 fixed characters in the same string: "11", eight zeros and 25
    // spaces. Between that string and "CcnK" lie 16 bytes. The bank's size of 0xF8 is 8 less than
    // the 0x100 before it, since a VST 2 bank does not count its magic and the size field. Only
    // the head of the bank is written, not the 248 bytes it announces.
    a.u16 (3).u32 (0x100).u16 (1);
    a.string ("11" + std::string (8, '0') + std::string (25, ' ') + name);
    a.u32 (0).u8 (1).zeros (7).u32 (0x100);
    a.raw ("CcnK").u32 (0xF8).raw (kind).u32 (1).raw (id).zeros (16);
}

/** A device path: "CONT" steps up to "END ". */
void devicePath (ArchiveWriter& a, const std::vector<std::string>& steps)
{
    for (const auto& step : steps)
        a.raw ("CONT").string (step + '\0');
    a.raw ("END ").u32 (40);
}

TEST (CubaseDevices, OlderSavesNameTheirPluginsByBanksAndPaths)
{
    ArchiveWriter a;
    a.zeros (8);
    // The four paths cover an instrument that also has a bank, a bare channel that is no device,
    // an insert without a bank and an instrument without one.
    devicePath (a, { "Device Root", "VST Instruments", "Slot 3", "Hive" });
    devicePath (a, { "Device Root", "Channels", "Synth" });
    devicePath (a, { "Device Root", "Channels", "Synth", "Inserts", "Slot 2", "Room" });
    devicePath (a, { "Device Root", "VST Instruments", "Slot 4", "Lost" });
    // "Hive" is stored as two kinds of bank and must appear once. The bank with an empty name and
    // the "CcnK" with no name record before it must not appear.
    storedBank (a, "Limitless", "DGLl");
    storedBank (a, "Hive", "hIVE", "FxBk");
    storedBank (a, "Hive", "hIVE");
    storedBank (a, "Program", "Prog", "FPCh");
    storedBank (a, "", "Anon");
    a.raw ("CcnK").u32 (0xF8).raw ("Junk");
    a.zeros (24);

    std::vector<tonvik::CubaseDeviceBlob> blobs;
    const auto devices = devicesOf (a.bytes, false, &blobs);
    std::vector<std::string> listed;
    for (const auto& d : devices)
        listed.push_back (d.name + " " + d.format + " " + d.pluginId + " " + d.role.value_or ("-"));
    // Banks come first in file order, then devices known only from a path, which are "unknown"
    // with an empty identifier, hence the double space. The vst2 number is the four identifier
    // characters read as a big-endian integer: "DGLl" is 0x44474C6C, or 1145523308. "Hive" gets
    // its role from its path, while "Limitless" has no path and therefore none.
    EXPECT_EQ (listed, (std::vector<std::string> { "Limitless vst2 vst2:1145523308 -", "Hive vst2 vst2:1749636677 instrument",
                                                   "Program vst2 vst2:1349676903 -", "Room unknown  audioFX",
                                                   "Lost unknown  instrument" }));
    // The blob list must match the devices index by index even where no settings are found.
    ASSERT_EQ (blobs.size(), devices.size());
    for (const auto& blob : blobs)
        EXPECT_FALSE (blob.found);

    // Keyed runs, where a file has them, are the only source.
    auto both = runs ({ { .guid = synth, .name = "Hive" } });
    both.insert (both.end(), a.bytes.begin(), a.bytes.end());
    ASSERT_EQ (devicesOf (both).size(), 1u);
}

/** The states of devices read from `bytes`, each placed on a track. */
std::vector<tonvik::ExportPluginState> statesOf (const Bytes& bytes)
{
    std::vector<tonvik::CubaseDeviceBlob> blobs;
    auto devices = devicesOf (bytes, false, &blobs);
    // The reader leaves trackDawId unset for these runs. It is filled in so that the reasons
    // tested concern format and settings, not a device that is on no track.
    for (auto& device : devices)
        device.trackDawId = "cubase_track_0";
    return tonvik::cubaseStatesOf (devices, blobs, bytes.data());
}

// A controller of zero bytes is acceptable and yields a preset without one, whereas a component of
// zero bytes counts as missing settings. The size case goes one byte over maxPluginStateBytes.
TEST (CubaseDevices, StatesBecomeVst3Presets)
{
    const struct
    {
        const char* what;
        DeviceRun run;
        std::string reason;
    } cases[] {
        { "plain", { .guid = synth, .name = "Hive" }, "" },
        { "empty controller", { .guid = synth, .name = "Hive", .controller = 0 }, "" },
        { "printable wrapped VST2", { .guid = "565354534C3173796C656E7468310000", .name = "Sylenth1" }, "Plugin format is not supported" },
        { "wrapped VST2 spelled out", { .guid = "565354536C314E596C656E7468316162", .name = "Sylenth1" }, "" },
        { "built-in", { .guid = eq, .name = "StudioEQ" }, "Plugin format is not supported" },
        { "short identifier", { .guid = "1234", .name = "Old" }, "Plugin format is not supported" },
        { "no settings", { .guid = synth, .name = "Hive", .component = std::nullopt }, "Plugin settings are missing" },
        { "empty component", { .guid = synth, .name = "Hive", .component = 0 }, "Plugin settings are missing" },
        { "controller apart", { .guid = synth, .name = "Hive", .controllerFollows = false }, "Plugin settings are missing" },
        { "component too large", { .guid = synth, .name = "Hive", .component = tonvik::maxPluginStateBytes + 1 }, "Plugin settings are missing" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto states = statesOf (runs ({ c.run }));
        ASSERT_EQ (states.size(), 1u);
        EXPECT_EQ (states[0].reason, c.reason);
        EXPECT_EQ (states[0].trackKey, "cubase_track_0");
        // A refused state has no preset to compare. This also protects the dereference of
        // `component` below, since the case without a component has a reason.
        if (! c.reason.empty())
            continue;
        EXPECT_EQ (states[0].format, "vst3");
        EXPECT_EQ (states[0].stateKind, "vstpreset");
        EXPECT_EQ (states[0].pluginId, "vst3:" + guidUpper (c.run.guid));
        tonvik::VstPreset preset;
        ASSERT_TRUE (tonvik::readVstPreset (states[0].stateBytes.data(), states[0].stateBytes.size(), preset));
        EXPECT_EQ (preset.component, Bytes (*c.run.component, 0x5A));
        EXPECT_EQ (preset.controller, Bytes (c.run.controller, 0x5A));
        EXPECT_EQ (preset.hasController, c.run.controller > 0);
    }
}

TEST (CubaseDevices, TheRealProjectsListTheirPlugins)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    for (const auto& [name, bytes] : tonvik::test::cubase::exampleProjects (folder))
    {
        SCOPED_TRACE (name);
        const auto devices = devicesOf (bytes);
        const auto states = tonvik::readCubasePluginStates (bytes.data(), bytes.size());
        // States are compared with devices by index, so a device that cannot be exported must
        // still yield a state, with a reason in place of bytes.
        ASSERT_EQ (states.size(), devices.size());
        for (std::size_t i = 0; i < devices.size(); ++i)
            EXPECT_EQ (states[i].format, devices[i].format) << devices[i].name;

        // SX 3 keeps its VST 2 plugins' banks, on no track.
        if (name.find ("SX3") != std::string::npos)
        {
            ASSERT_EQ (devices.size(), 7u);
            EXPECT_EQ (devices[2].name, "Sylenth1");
            EXPECT_EQ (devices[2].pluginId, "vst2:1937337393");
            EXPECT_EQ (devices[2].role, "instrument");
            for (const auto& state : states)
                EXPECT_EQ (state.reason, "Plugin is not on a single track");
            continue;
        }
        ASSERT_EQ (devices.size(), 9u);
        EXPECT_EQ (devices.front().name, "StudioEQ");
        EXPECT_EQ (devices.front().pluginId, "builtin:cubase:" + eq);
        EXPECT_EQ (devices.back().name, "Hive");
        EXPECT_EQ (devices.back().pluginId, "vst3:" + synth);
        // Built-in devices and VST 2 plugins whose identifier does not spell a printable name
        // stay behind; the others carry their settings from their track or channel. The rack's
        // instrument is on none.
        const std::set<std::string> carried { "TrackComp", "Omnisphere", "ArtsAcousticReverb", "Elephant" };
        // Each state has either bytes or a reason: the names in `carried` have an empty reason and
        // data, the others a reason and no data.
        for (const auto& state : states)
        {
            SCOPED_TRACE (state.deviceName);
            if (state.deviceName == "Hive")
            {
                EXPECT_EQ (state.reason, "Plugin is not on a single track");
                continue;
            }
            EXPECT_TRUE (state.trackKey.starts_with ("cubase_track_") || state.trackKey.starts_with ("cubase_bus_")) << state.trackKey;
            EXPECT_EQ (state.reason, carried.contains (state.deviceName) ? "" : "Plugin format is not supported");
            EXPECT_EQ (state.stateBytes.empty(), ! carried.contains (state.deviceName));
        }
    }
}
// A device whose run lost its start to a stretch of zeros, or whose settings do not parse,
// stays a device, with its settings marked damaged rather than missing.
TEST (CubaseDevices, ADeviceWhoseRunOrSettingsAreDamagedIsKept)
{
    const std::string wrapped = "56535473796C3173796C656E74683100"; // "VSTsyl1sylenth1"
    const auto bytes = runs ({ { .guid = eq, .name = "StudioEQ", .tail = true }, { .guid = wrapped, .name = "Sylenth1", .tail = true },
                               { .guid = synth, .name = "Synth", .tail = true } });
    // Finds the second occurrence of a text, which lies in the middle run because the texts
    // searched for occur once per run. It searches the intact bytes, and its offsets also hold for
    // the copies, as those are overwritten in place and keep their size.
    const auto second = [&bytes] (std::string_view what)
    {
        const std::string text (bytes.begin(), bytes.end());
        return text.find (what, text.find (what) + 1);
    };

    auto headless = bytes;
    // Zeroing stops just before the "editController" text, so the controller's data and the
    // closing "IDString" survive. The stored name "Sylenth1" is gone, which is why the expected
    // name is the lower-case "sylenth1" contained in the GUID.
    const auto lost = second ("Plugin UID");
    std::fill (headless.begin() + static_cast<std::ptrdiff_t> (lost), headless.begin() + static_cast<std::ptrdiff_t> (second ("editController")), 0);
    auto unparsed = bytes;
    // Skips the key and the five bytes keyedData puts after it, landing on the four-byte length.
    // Filled with 0xFF it reads 4294967295, far more than the archive holds.
    const auto length = second ("audioComponent") + std::string ("audioComponent").size() + 5;
    std::fill (unparsed.begin() + static_cast<std::ptrdiff_t> (length), unparsed.begin() + static_cast<std::ptrdiff_t> (length) + 4, 0xFF);

    const struct
    {
        const char* what;
        Bytes bytes;
        std::string name, pluginId;
    } cases[] = {
        { "the start of its run zeroed", headless, "sylenth1", "vst3:" + wrapped },
        { "its settings longer than the file", unparsed, "Sylenth1", "vst3:" + wrapped },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Damage must be reported alike in both reading modes.
        for (const bool measured : { false, true })
        {
            std::vector<tonvik::CubaseDeviceBlob> blobs;
            const auto devices = devicesOf (c.bytes, measured, &blobs);
            ASSERT_EQ (devices.size(), 3u);
            ASSERT_EQ (blobs.size(), 3u);
            EXPECT_EQ (devices[1].name, c.name);
            EXPECT_EQ (devices[1].pluginId, c.pluginId);
            EXPECT_EQ (devices[1].format, "unknown");
            EXPECT_FALSE (blobs[1].found);
            EXPECT_TRUE (blobs[1].damaged);
            // The runs on either side keep their settings, so damage in one run must not spill
            // over to its neighbours.
            EXPECT_TRUE (blobs[0].found && ! blobs[0].damaged);
            EXPECT_TRUE (blobs[2].found && ! blobs[2].damaged);
        }
    }

    // Intact, every run reads as itself; without any settings, they are missing, not damaged.
    std::vector<tonvik::CubaseDeviceBlob> blobs;
    EXPECT_EQ (devicesOf (bytes, false, &blobs).size(), 3u);
    EXPECT_TRUE (std::none_of (blobs.begin(), blobs.end(), [] (const auto& blob) { return blob.damaged; }));
    blobs.clear();
    EXPECT_EQ (devicesOf (runs ({ { .guid = synth, .name = "Synth", .component = std::nullopt, .tail = true } }), false, &blobs).size(), 1u);
    ASSERT_EQ (blobs.size(), 1u);
    EXPECT_FALSE (blobs[0].damaged);
}
} // namespace
