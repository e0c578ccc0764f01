/*
 * Writes whole Bitwig project files with plug-in devices on their tracks and a zip of state files
 * behind the stream, then reads the plug-in states back. The helpers vst3, clap and vst2 make one
 * device each, statesOf joins tracks and archive entries into a file and runs the reader, and
 * summary turns the result into comparable lines. A device names its state file without the
 * folder, and statesOf adds that folder to the archive entries. A refused state stays in the
 * result with a reason and no bytes.
 */
#include "Core/Formats/Bitwig/PluginStates.h"

#include "Core/ArchiveFixtures.h"
#include "Core/DawTree/DawProjectPluginStates.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Support/BitwigProjectFiles.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::ExportPluginState;
using tonvik::test::ZipFixtureEntry;
using W = StreamWriter;

// Upper case is the form in which ids are reported, so expected values can be built from this
// constant.
const std::string classId = "ABCDEF0123456789ABCDEF0123456789";

/** A .vstpreset's head: "VST3", a version, then the class id at byte 8, padded to `size`. */
Bytes vstPreset (const std::string& id, std::size_t size = 64)
{
    // The length 8 is needed because the text contains zero bytes; without it the string would end
    // after the fifth byte and the id would start too early.
    auto bytes = tonvik::test::bytesOf (std::string ("VST3\x01\0\0\0", 8) + id);
    // Head and id take 8 + 32 = 40 bytes, so the default size adds 24 zeros. A size below 40 would
    // cut into the id.
    bytes.resize (size, 0);
    return bytes;
}

// Makes a valid preset for the id with a one-byte state, then pads it with zeros to exactly
// `size`, which lets the limit tests hit a size to the byte. The size must leave room for the
// preset's head and id, or they are cut off.
Bytes clapPreset (const std::string& id, std::size_t size)
{
    std::vector<std::uint8_t> state (1, 7), file;
    tonvik::writeClapPreset (id, state, file);
    file.resize (size, 0);
    return file;
}

// The default role 2 is reported as "instrument". An empty `file` stands for a plug-in without
// settings, which is noted but not refused.
Bytes vst3 (const W& w, const std::string& id, const std::string& file, std::int32_t role = 2)
{
    return pluginDevice (cls::vst3Device, cls::vst3Plugin, { { key::deviceName, w.text ("Pad") }, { key::pluginId, w.text (id) },
                                                               { key::role, W::int32 (role) }, { key::enabled, W::boolean (true) },
                                                               { key::stateFile, w.text (file) } });
}

// Unlike vst3, this device has no role field but a category; "Delay" comes out as the role
// "audioFX".
Bytes clap (const W& w, const std::string& id, const std::string& file)
{
    return pluginDevice (cls::clapDevice, cls::clapPlugin, { { key::deviceName, w.text ("Synth") }, { key::clapId, w.text (id) },
                                                               { key::category, w.text ("Delay") }, { key::stateFile, w.text (file) } });
}

// The id is a number here, not text, and is reported as "vst2:1234".
Bytes vst2 (const W& w, const std::string& file)
{
    return pluginDevice (cls::vst2Device, cls::vst2Plugin, { { key::deviceName, w.text ("Old") }, { key::pluginId, W::int32 (1234) },
                                                               { key::stateFile, w.text (file) } });
}

// `groupFields` go to the top track group, which lets a test give that group a master. The entries
// are taken by value because their names are changed here.
std::vector<ExportPluginState> statesOf (const std::vector<Bytes>& tracks, std::vector<ZipFixtureEntry> entries,
                                         const std::vector<Field>& groupFields = {})
{
    for (auto& entry : entries)
        entry.name = "plugin-states/" + entry.name;
    const auto file = projectFile (projectRoot (transport(), trackGroup (tracks, groupFields)), {}, tonvik::test::buildZip ({ entries }));
    return tonvik::readBitwigPluginStates (file.data(), file.size());
}

/** track key / index, format, kind, id, [reason][note], name, byte count */
std::vector<std::string> summary (const std::vector<ExportPluginState>& states)
{
    std::vector<std::string> lines;
    // Empty parts keep their separating blanks, so a state without kind and id shows three blanks
    // before the bracket.
    for (const auto& s : states)
        lines.push_back (s.trackKey + "/" + std::to_string (s.trackIndex) + " " + s.format + " " + s.stateKind + " " + s.pluginId + " ["
                         + s.reason + "][" + s.settingsNote + "] " + s.deviceName + " " + std::to_string (s.stateBytes.size()));
    return lines;
}

TEST (BitwigPluginStates, EachTrackCarriesItsStatesUnderItsImportedId)
{
    const W w;
    // The preset stores the id in lower case, while the first device gives it in upper case and
    // the second in lower case. Both have to match, and both are reported in upper case.
    const auto lowerPreset = vstPreset ("abcdef0123456789abcdef0123456789");
    const auto states = statesOf ({ track (w, "T0", 0, { deviceChain ({ vst3 (w, classId, "a.vstpreset") }) }),
                                    track (w, "T1", 0, { deviceChain ({ vst3 (w, "abcdef0123456789abcdef0123456789", "a.vstpreset") }) }) },
                                  { { "a.vstpreset", lowerPreset } });

    ASSERT_EQ (states.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        const auto& s = states[static_cast<std::size_t> (i)];
        EXPECT_EQ (s.trackKey, "bw_track_" + std::to_string (i));
        // The index counts the devices within one track, so it starts again at 0 on the second
        // track.
        EXPECT_EQ (s.trackIndex, 0);
        EXPECT_EQ (s.format, "vst3");
        EXPECT_EQ (s.stateKind, "vstpreset");
        EXPECT_EQ (s.pluginId, "vst3:" + classId);
        EXPECT_EQ (s.role, "instrument");
        EXPECT_EQ (s.enabled, true);
        EXPECT_EQ (s.statePath, "plugin-states/a.vstpreset");
        // Both devices name the same archive entry, and each state gets its complete contents.
        EXPECT_EQ (s.stateBytes, lowerPreset);
        EXPECT_EQ (s.reason, "");
    }
}

TEST (BitwigPluginStates, EveryRefusalHasItsReason)
{
    const W w;
    ZipFixtureEntry broken { "broken.clap-preset", clapPreset ("com.synth", 64) };
    // Sets a checksum that does not belong to the contents, so the entry is found but cannot be
    // unpacked. That gives a different reason than a missing entry.
    broken.crc = 1;
    // The devices stand in the order of the expected lines. The next to last is a VST3 device
    // around a plug-in object of the CLAP class: it is still reported as vst3, without id and
    // name. The last object is no device at all and gives no line, so 13 objects make 12 states.
    const auto states = statesOf (
        { track (w, "T", 0, { deviceChain ({ vst3 (w, classId, "../x"), vst3 (w, classId, "a/b"), vst3 (w, classId, "c\\d"), vst3 (w, classId, ""),
                                              vst3 (w, classId, "gone.vstpreset"), vst3 (w, "0123", "a.vstpreset"), clap (w, "", "s.clap-preset"),
                                              clap (w, "com.synth", "broken.clap-preset"), clap (w, "com.other", "s.clap-preset"),
                                              vst2 (w, "short.fxb"), vst2 (w, "bank.fxb"),
                                              W::obj (cls::vst3Device, { { key::plugin, W::object (W::obj (cls::clapPlugin)) } }), W::obj (55) }) }) },
        { { "a.vstpreset", vstPreset (classId) }, { "s.clap-preset", clapPreset ("com.synth", 64) }, broken,
          { "short.fxb", tonvik::test::bytesOf (std::string ("CcnK\0\0\0\0FBCh", 12) + std::string (27, 'x')) },
          { "bank.fxb", tonvik::test::bytesOf (std::string ("CcnK\0\0\0\0FxBk", 12) + std::string (28, 'x')) } });

    EXPECT_EQ (summary (states), (std::vector<std::string> {
                                     "bw_track_0/0 vst3 vstpreset vst3:" + classId + " [Plugin state file name is invalid][] Pad 0",
                                     "bw_track_0/1 vst3 vstpreset vst3:" + classId + " [Plugin state file name is invalid][] Pad 0",
                                     "bw_track_0/2 vst3 vstpreset vst3:" + classId + " [Plugin state file name is invalid][] Pad 0",
                                     "bw_track_0/3 vst3 vstpreset vst3:" + classId + " [][Plugin has no settings] Pad 0",
                                     "bw_track_0/4 vst3 vstpreset vst3:" + classId + " [Plugin settings are missing][] Pad 0",
                                     "bw_track_0/5 vst3 vstpreset vst3:0123 [Plugin settings do not match the plugin][] Pad 0",
                                     "bw_track_0/6 clap clap-preset  [Plugin identifier is invalid][] Synth 0",
                                     "bw_track_0/7 clap clap-preset clap:com.synth [Plugin settings cannot be read][] Synth 0",
                                     "bw_track_0/8 clap clap-preset clap:com.other [Plugin settings do not match the plugin][] Synth 0",
                                     "bw_track_0/9 vst2 fxb vst2:1234 [Plugin settings do not match the plugin][] Old 0",
                                     "bw_track_0/10 vst2 fxb vst2:1234 [][] Old 40",
                                     "bw_track_0/11 vst3 vstpreset  [Plugin settings are missing][]  0",
                                 }));
    // The device names a preset that exists, but its empty id is refused first.
    EXPECT_EQ (states[6].statePath, "") << "no entry is looked up";
    EXPECT_EQ (states[8].role, "audioFX");
}

TEST (BitwigPluginStates, NestedPluginsComeBeforeTheirContainer)
{
    const W w;
    // The inner chain hangs below the container's plug-in object, so its device is reached through
    // the container and not through the track's own chain.
    const auto innerChain = W::obj (300, { { key::chainDevices, W::objects ({ clap (w, "com.synth", "s.clap-preset") }) } });
    const auto container = W::obj (cls::builtinDevice, { { key::plugin, W::object (W::obj (700, { { key::deviceName, w.text ("Rack") },
                                                                                                     { 1, W::object (innerChain) } })) } });
    const auto master = track (w, "G master", 0, { deviceChain ({ vst3 (w, classId, "") }) });
    const auto group = trackGroup ({ track (w, "in G", 0) }, { { key::groupMaster, W::object (master) } });
    const auto states = statesOf ({ track (w, "T", 0, { deviceChain ({ container }) }), group }, {});

    // The nested device carries the index of its container, 0, and its id is left blank. The group
    // takes the number after the first track, and its master's device is reported under that
    // number. The track inside the group has no devices and so gives no line.
    EXPECT_EQ (summary (states), (std::vector<std::string> {
                                     "bw_track_0/0 clap clap-preset  [Nested devices are not supported][] Synth 0",
                                     "bw_track_0/0 builtin   [Built-in Bitwig devices are not supported][] Rack 0",
                                     "bw_track_1/0 vst3 vstpreset vst3:" + classId + " [][Plugin has no settings] Pad 0",
                                 }))
        << "a group's master track carries the group's devices";
}

TEST (BitwigPluginStates, KeysFollowTheImportedTracksInDamagedTrees)
{
    // The top group names its first track (id 6, after the root, the transport's three objects
    // and the group) again as its master, and a group names an object of another class as its:
    // the import counts the first once and gives the second no master.
    const W w;
    const auto notATrack = W::obj (77, { deviceChain ({ vst3 (w, classId, "") }) });
    const auto group = trackGroup ({ track (w, "in G", 0, { deviceChain ({ vst3 (w, classId, "") }) }) }, { { key::groupMaster, W::object (notATrack) } });
    // Entering the first track a second time as master would repeat its state or shift the numbers
    // of the tracks behind it.
    const auto states = statesOf ({ track (w, "T", 0, { deviceChain ({ vst3 (w, classId, "") }) }), group }, {},
                                  { { key::groupMaster, W::reference (6) } });

    std::vector<std::string> keys;
    for (const auto& s : states)
        keys.push_back (s.trackKey);
    // The track T has number 0, the group 1 and the track in the group 2. Number 1 is missing
    // because the object named as the group's master is not a track, so its device is not read.
    EXPECT_EQ (keys, (std::vector<std::string> { "bw_track_0", "bw_track_2" }));
}

TEST (BitwigPluginStates, SizesAreBoundedPerStateAndPerFile)
{
    const W w;
    constexpr auto limit = tonvik::maxPluginStateBytes;
    // The two presets differ by a single byte of padding: a state of exactly the limit passes, and
    // one byte more is refused.
    const std::vector<ZipFixtureEntry> entries { { "at.clap-preset", clapPreset ("com.synth", limit) },
                                                 { "over.clap-preset", clapPreset ("com.synth", limit + 1) } };
    const auto states = statesOf ({ track (w, "T", 0, { deviceChain ({ clap (w, "com.synth", "at.clap-preset"), clap (w, "com.synth", "over.clap-preset") }) }) },
                                  entries);
    ASSERT_EQ (states.size(), 2u);
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].stateBytes.size(), limit);
    EXPECT_EQ (states[1].reason, "Plugin settings exceed the size limit");
    // A refused state does not keep the part that would have fitted.
    EXPECT_TRUE (states[1].stateBytes.empty());
}

TEST (BitwigPluginStates, AcceptedStatesTogetherStayWithinTheFileLimit)
{
    // Eight devices share one state of the single-state limit, which fills the file's limit.
    static_assert (tonvik::maxPluginStateBytes * 8 == tonvik::maxPluginStatesTotalBytes);
    const W w;
    // All eight devices name one archive entry, yet each accepted copy counts towards the file's
    // limit.
    std::vector<Bytes> devices (8, clap (w, "com.synth", "big.clap-preset"));
    devices.push_back (clap (w, "com.synth", "small.clap-preset"));
    const auto states = statesOf ({ track (w, "T", 0, { deviceChain (devices) }) },
                                  { { "big.clap-preset", clapPreset ("com.synth", tonvik::maxPluginStateBytes) },
                                    { "small.clap-preset", clapPreset ("com.synth", 32) } });
    ASSERT_EQ (states.size(), 9u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (states[static_cast<std::size_t> (i)].reason, "") << i;
    // The small preset has only 32 bytes and would pass alone, but eight full states leave 0
    // bytes. The reason is the same text as for a single state that is too large.
    EXPECT_EQ (states[8].reason, "Plugin settings exceed the size limit");
}

TEST (BitwigPluginStates, FilesWithoutArchiveOrTracksGiveNoStates)
{
    const W w;
    const auto tracks = trackGroup ({ track (w, "T", 0, { deviceChain ({ vst3 (w, classId, "a.vstpreset") }) }) });
    // This archive does not pass through statesOf, so the folder is written out in the entry's
    // name.
    const auto archive = tonvik::test::buildZip ({ { { "plugin-states/a.vstpreset", vstPreset (classId) } } });

    struct Case
    {
        const char* what;
        Bytes file;
    };
    // The archive is added by hand after the file is finished, so its bytes are present but the
    // header does not say where they start.
    auto noOffset = projectFile (projectRoot (transport(), tracks));
    tonvik::test::appendBytes (noOffset, archive);
    const Case cases[] = {
        { "header gives no archive offset", noOffset },
        { "no track group", projectFile (projectRoot (transport(), {}), {}, archive) },
        { "not a zip behind the stream", projectFile (projectRoot (transport(), tracks), {}, tonvik::test::bytesOf ("not a zip")) },
        { "not a Bitwig file", tonvik::test::bytesOf ("plain text") },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (tonvik::readBitwigPluginStates (c.file.data(), c.file.size()).empty()) << c.what;

    // The same tracks and archive, joined properly, do give a state. The empty results above
    // therefore come from what each case changes.
    const auto good = projectFile (projectRoot (transport(), tracks), {}, archive);
    EXPECT_EQ (tonvik::readBitwigPluginStates (good.data(), good.size()).size(), 1u);
}
} // namespace
