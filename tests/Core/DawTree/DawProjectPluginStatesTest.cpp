/*
 * Checks how plugin devices and their saved states are read out of a DAWproject archive. The
 * helpers build the layers from the inside out: state files with the headers of their formats,
 * device XML, a track around it, a project around that and a zip around everything. statesOf reads
 * the bytes, and reasons turns the records into text, so that one comparison covers order, ids,
 * refusals and kinds. An unreadable archive or project gives one error for the whole read, while a
 * problem with a single plugin is noted on its own record and the others go on.
 */
#include "Core/DawTree/DawProjectPluginStates.h"

#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using test::Bytes;
using test::bytesOf;

constexpr const char* classId = "0123456789ABCDEF0123456789ABCDEF";
constexpr const char* classIdLower = "0123456789abcdef0123456789abcdef";

// Builds just the header that ties a preset to its plugin: four letters, four filler bytes, the 32
// characters of the id in bytes 8 to 39, and zeros up to 48. An id of another length would still
// give 48 bytes but no longer fill its place.
Bytes vst3Preset (const std::string& id)
{
    auto preset = bytesOf ("VST3");
    preset.resize (8, 1);
    test::appendBytes (preset, bytesOf (id));
    preset.resize (48, 0);
    return preset;
}

// The plugin's id goes into bytes 16 to 19, highest byte first, so 1234 is stored as 00 00 04 D2.
// The rest is zero padding up to 64 bytes.
Bytes vst2Bank (std::uint32_t uniqueId)
{
    auto bank = bytesOf ("CcnK");
    bank.resize (16, 0);
    for (int shift = 24; shift >= 0; shift -= 8)
        bank.push_back ((std::uint8_t) (uniqueId >> shift));
    bank.resize (64, 0);
    return bank;
}

std::string projectXml (const std::string& tracks, const std::string& application = "Bitwig Studio")
{
    return R"(<Project version="1.0"><Application name=")" + application + R"(" version="5"/><Structure>)" + tracks
         + "</Structure></Project>";
}

// An empty id leaves the attribute out instead of writing an empty one. The nested text goes after
// the Channel, so further tracks can sit inside this one.
std::string track (const std::string& id, const std::string& devices, const std::string& nested = {})
{
    return "<Track" + (id.empty() ? std::string() : " id=\"" + id + "\"") + "><Channel><Devices>" + devices
         + "</Devices></Channel>" + nested + "</Track>";
}

Bytes archive (const std::string& project, std::vector<test::ZipFixtureEntry> files = {})
{
    test::ZipFixture zip;
    zip.entries.push_back ({ "project.xml", bytesOf (project) });

    for (auto& file : files)
        zip.entries.push_back (std::move (file));

    return test::buildZip (zip);
}

DawProjectPluginStates statesOf (const Bytes& bytes)
{
    return readDawProjectPluginStates (bytes.data(), bytes.size());
}

std::string reasons (const DawProjectPluginStates& read)
{
    std::string out;

    // One line per record: track key and device index, plugin id, the refusal in the first
    // brackets, the note about settings in the second, and the state kind. Empty brackets mean
    // there was nothing to report.
    for (const auto& state : read.states)
        out += state.trackKey + "/" + std::to_string (state.trackIndex) + " " + state.pluginId + " [" + state.reason + "]["
             + state.settingsNote + "] " + state.stateKind + "\n";

    return out;
}
} // namespace

TEST (DawProjectPluginStates, UnreadableSourcesSayWhy)
{
    // A null pointer with length zero is answered with a text of its own, before anything is tried
    // as a zip.
    EXPECT_EQ (readDawProjectPluginStates (nullptr, 0).error, "The project file is empty");

    const auto notZip = bytesOf ("plain text, not an archive");
    const auto notZipRead = statesOf (notZip);
    EXPECT_TRUE (notZipRead.states.empty());
    EXPECT_TRUE (notZipRead.error.starts_with ("The project archive cannot be read: ")) << notZipRead.error;

    test::ZipFixture withoutProject;
    withoutProject.entries.push_back ({ "project.json", bytesOf ("{}") });
    EXPECT_TRUE (statesOf (test::buildZip (withoutProject)).error.starts_with ("The project archive has no readable project.xml: "));

    EXPECT_TRUE (statesOf (archive ("<Project><unclosed></Project>")).error.starts_with ("project.xml cannot be read: "));

    // A document without tracks simply has no plugins.
    const auto empty = statesOf (archive (R"(<Project version="1.0"/>)"));
    EXPECT_TRUE (empty.states.empty());
    EXPECT_EQ (empty.error, "");
}

TEST (DawProjectPluginStates, RecordsWithStatesThatMatchTheirPlugins)
{
    // Eight devices on one track, most sharing state files, to show that a state is accepted for
    // its content and not for its path. The first id is written in lower case while the preset
    // holds capitals, so ids are brought to one case before they are compared. 4294967296 is one
    // more than four bytes can hold; it passes as an id but cannot match a bank.
    const auto bytes = archive (projectXml (track ("t1",
        R"(<Vst3Plugin deviceID=")" + std::string (classIdLower) + R"(" deviceName="Synth" deviceRole="instrument">)"
        R"(<Enabled value="1"/><State path="plugins/synth.vstpreset"/></Vst3Plugin>)"
        R"(<Vst2Plugin deviceID="1234" deviceRole="audioFX"><Enabled value="false"/><State path="plugins/ok.fxp"/></Vst2Plugin>)"
        R"(<Vst2Plugin deviceID="1234"><State path="plugins/other.fxb"/></Vst2Plugin>)"
        R"(<Vst2Plugin deviceID="4294967296"><State path="plugins/ok.fxp"/></Vst2Plugin>)"
        R"(<ClapPlugin deviceID="com.maker.clap" deviceRole="effect"><State path="plugins/sub/a.clap-preset"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="com.maker.clap"><State path="plugins/noext"/></ClapPlugin>)"
        R"(<Vst3Plugin deviceID=")" + std::string (classId) + R"("><State path="plugins/synth.vstpreset"/></Vst3Plugin>)"
        R"(<Vst3Plugin deviceID="FEDCBA9876543210FEDCBA9876543210"><State path="plugins/synth.vstpreset"/></Vst3Plugin>)")),
        { { "plugins/synth.vstpreset", vst3Preset (classId) },
          { "plugins/ok.fxp", vst2Bank (1234) },
          { "plugins/other.fxb", vst2Bank (99) },
          { "plugins/sub/a.clap-preset", bytesOf ("clap state") },
          { "plugins/noext", bytesOf ("clap state") } });

    const auto read = statesOf (bytes);
    EXPECT_EQ (read.error, "");
    // The records follow the order of the devices. A clap state without a file extension is still
    // given the kind clap-preset.
    EXPECT_EQ (reasons (read),
               "t1/0 vst3:0123456789ABCDEF0123456789ABCDEF [][] vstpreset\n"
               "t1/1 vst2:1234 [][] fxp\n"
               "t1/2 vst2:1234 [Plugin settings do not match the plugin][] fxb\n"
               "t1/3 vst2:4294967296 [Plugin settings do not match the plugin][] fxp\n"
               "t1/4 clap:com.maker.clap [][] clap-preset\n"
               "t1/5 clap:com.maker.clap [][] clap-preset\n"
               "t1/6 vst3:0123456789ABCDEF0123456789ABCDEF [][] vstpreset\n"
               "t1/7 vst3:FEDCBA9876543210FEDCBA9876543210 [Plugin settings do not match the plugin][] vstpreset\n");

    ASSERT_EQ (read.states.size(), 8u);
    const auto& synth = read.states[0];
    EXPECT_EQ (synth.format, "vst3");
    EXPECT_EQ (synth.deviceName, "Synth");
    EXPECT_EQ (synth.role, "instrument");
    EXPECT_EQ (synth.enabled, true);
    EXPECT_EQ (synth.statePath, "plugins/synth.vstpreset");
    EXPECT_EQ (synth.stateBytes, vst3Preset (classId));
    EXPECT_TRUE (synth.vendor.empty() && synth.fileName.empty() && ! synth.chosen);

    EXPECT_EQ (read.states[1].enabled, false);
    EXPECT_EQ (read.states[1].role, "audioFX");
    // A refused state leaves its record in place but hands out no bytes, so a caller cannot load
    // settings that belong to another plugin.
    EXPECT_TRUE (read.states[2].stateBytes.empty());
    // The role effect is not one that is passed on, unlike instrument and audioFX above, so it
    // comes out empty. A device without an Enabled element has no value there, which is different
    // from being switched off.
    EXPECT_EQ (read.states[4].role, "");
    EXPECT_EQ (read.states[4].enabled, std::nullopt);
    EXPECT_TRUE (read.states[7].stateBytes.empty());
}

TEST (DawProjectPluginStates, ShortOrForeignHeadersDoNotMatch)
{
    // 47 is one byte less than a full preset header. The bank below is cut to 19 bytes, which
    // takes off the last byte of its id.
    auto shortPreset = vst3Preset (classId);
    shortPreset.resize (47);
    auto shortBank = vst2Bank (7);
    shortBank.resize (19);

    // The header is checked only where the extension promises one. The same kind of foreign
    // content is refused as vstpreset but accepted as state or bin, where there is no header to
    // compare.
    const auto bytes = archive (projectXml (track ("t1",
        R"(<Vst3Plugin deviceID=")" + std::string (classId) + R"("><State path="short.vstpreset"/></Vst3Plugin>)"
        R"(<Vst3Plugin deviceID=")" + std::string (classId) + R"("><State path="foreign.vstpreset"/></Vst3Plugin>)"
        R"(<Vst3Plugin deviceID=")" + std::string (classId) + R"("><State path="foreign.state"/></Vst3Plugin>)"
        R"(<Vst2Plugin deviceID="7"><State path="short.fxb"/></Vst2Plugin>)"
        R"(<Vst2Plugin deviceID="7"><State path="any.bin"/></Vst2Plugin>)")),
        { { "short.vstpreset", shortPreset },
          { "foreign.vstpreset", bytesOf (std::string (64, 'x')) },
          { "foreign.state", bytesOf ("anything") },
          { "short.fxb", shortBank },
          { "any.bin", bytesOf ("anything") } });

    EXPECT_EQ (reasons (statesOf (bytes)),
               "t1/0 vst3:0123456789ABCDEF0123456789ABCDEF [Plugin settings do not match the plugin][] vstpreset\n"
               "t1/1 vst3:0123456789ABCDEF0123456789ABCDEF [Plugin settings do not match the plugin][] vstpreset\n"
               "t1/2 vst3:0123456789ABCDEF0123456789ABCDEF [][] state\n"
               "t1/3 vst2:7 [Plugin settings do not match the plugin][] fxb\n"
               "t1/4 vst2:7 [][] bin\n");
}

TEST (DawProjectPluginStates, EveryRefusalHasItsReason)
{
    test::ZipFixtureEntry broken { "broken.clap-preset", bytesOf ("state") };
    broken.crc = 1;
    // This entry claims one byte more than the limit and contains no data. It can only be refused
    // for its size if the declared size is looked at before anything is unpacked.
    test::ZipFixtureEntry huge { "huge.clap-preset" };
    huge.rawData = Bytes {};
    huge.size = maxPluginStateBytes + 1;

    const auto bytes = archive (projectXml (track ("t1",
        R"(<Vst2Plugin deviceID="12x"/>)"
        R"(<Vst3Plugin deviceID="0123"/>)"
        R"(<AuPlugin deviceID="aumu"/>)"
        R"(<ClapPlugin/>)"
        R"(<ClapPlugin deviceID="c"/>)"
        R"(<ClapPlugin deviceID="c"><State path="x.clap-preset" external="true"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="c"><State path="missing.clap-preset"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="c"><State path="broken.clap-preset"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="c"><State path="huge.clap-preset"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="c"><State path="dir."/></ClapPlugin>)")),
        { broken, huge });

    // With an invalid identifier the raw device id is shown without a format prefix, and the
    // missing state is not mentioned as well. A plugin without a State is no refusal: its first
    // brackets stay empty and the note goes into the second.
    EXPECT_EQ (reasons (statesOf (bytes)),
               "t1/0 12x [Plugin identifier is invalid][] vst2\n"
               "t1/1 0123 [Plugin identifier is invalid][] vst3\n"
               "t1/2 aumu [Plugin identifier is invalid][] au\n"
               "t1/3  [Plugin identifier is invalid][] clap\n"
               "t1/4 clap:c [][Plugin has no settings] clap\n"
               "t1/5 clap:c [External plugin state is not supported][] clap\n"
               "t1/6 clap:c [Plugin state file is missing][] clap-preset\n"
               "t1/7 clap:c [Plugin state file cannot be read][] clap-preset\n"
               "t1/8 clap:c [Plugin settings exceed the size limit][] clap-preset\n"
               "t1/9 clap:c [Plugin state file is missing][] clap-preset\n");
}

TEST (DawProjectPluginStates, OnlyPlainRelativeStatePaths)
{
    // Backslashes, a leading slash, empty parts and parts made of dots are refused for the name
    // alone, before the archive is searched. The path is still kept in the record as written, so
    // it can be shown.
    const char* unsafe[] = { "", "/abs.clap-preset", "a\\b.clap-preset", "a//b.clap-preset", "../up.clap-preset",
                             "a/./b.clap-preset", "a/", "." };

    for (const auto* path : unsafe)
    {
        SCOPED_TRACE (path);
        // The archive really contains abs.clap-preset, so a reader that just removed the leading
        // slash would find a file and the test would notice.
        const auto read = statesOf (archive (projectXml (track ("t1",
            std::string (R"(<ClapPlugin deviceID="c"><State path=")") + path + R"("/></ClapPlugin>)")),
            { { "abs.clap-preset", bytesOf ("x") } }));
        ASSERT_EQ (read.states.size(), 1u);
        EXPECT_EQ (read.states[0].reason, "Plugin state file name is invalid");
        EXPECT_EQ (read.states[0].statePath, path);
    }
}

TEST (DawProjectPluginStates, AudioUnitsGetTheIdentifierOfTheirDevice)
{
    // The first id can be turned into three codes of four characters, which then form the plugin
    // id. The second has the same length but does not give such codes, so it is kept as hex digits
    // in capitals. An id of the wrong length, such as aumu in the test of refusals, is invalid.
    const auto bytes = archive (projectXml (track ("t1",
        R"(<AuPlugin deviceID="61756d75636461627a79785742414c4b"><State path="a.aupreset"/></AuPlugin>)"
        R"(<AuPlugin deviceID=")" + std::string (classIdLower) + R"("/>)")),
        { { "a.aupreset", bytesOf ("<plist/>") } });

    EXPECT_EQ (reasons (statesOf (bytes)),
               "t1/0 au:aumu:abcd:Wxyz [][] aupreset\n"
               "t1/1 au:0123456789ABCDEF0123456789ABCDEF [][Plugin has no settings] au\n");
}

TEST (DawProjectPluginStates, CountingAndTrackOrder)
{
    const auto steinberg = std::string ("77bba7ca90f14c9bb298ba9010d6dd78");
    // The devices probe what the index counts. Equalizer takes a place although it gives no
    // record, while Unknown takes none, so a, b and c get 0, 2 and 3. A track without an id gives
    // no records of its own, yet the track nested in it is still visited. A track without a
    // Channel adds nothing.
    const auto tracks = track ("outer",
                               R"(<ClapPlugin deviceID="a"/><Equalizer/><ClapPlugin deviceID="b"/><Unknown/><ClapPlugin deviceID="c"/>)",
                               track ("", R"(<ClapPlugin deviceID="hidden"/>)", track ("deep", R"(<ClapPlugin deviceID="d"/>)")))
                      + track ("steinberg", R"(<Vst3Plugin deviceID=")" + steinberg + R"("/><ClapPlugin deviceID="e"/>)")
                      + R"(<Track id="nochannel"/>)";

    // When the project comes from Cubase, the Vst3Plugin with this one id is left out, but it
    // still takes its place in the count, so e stays at index 1.
    EXPECT_EQ (reasons (statesOf (archive (projectXml (tracks, "Cubase Pro 13.0.41")))),
               "outer/0 clap:a [][Plugin has no settings] clap\n"
               "outer/2 clap:b [][Plugin has no settings] clap\n"
               "outer/3 clap:c [][Plugin has no settings] clap\n"
               "deep/0 clap:d [][Plugin has no settings] clap\n"
               "steinberg/1 clap:e [][Plugin has no settings] clap\n");

    const auto elsewhere = statesOf (archive (projectXml (tracks, "Nuendo-like DAW")));
    EXPECT_EQ (elsewhere.states.size(), 5u) << "Nuendo in the name counts as Cubase";

    const auto other = statesOf (archive (projectXml (tracks, "Bitwig Studio")));
    // For another application the same device is an ordinary plugin, which makes six records. It
    // stands fifth, after a, b, c and d, with index 0.
    ASSERT_EQ (other.states.size(), 6u);
    EXPECT_EQ (other.states[4].pluginId, "vst3:77BBA7CA90F14C9BB298BA9010D6DD78");
    EXPECT_EQ (other.states[4].trackIndex, 0);
}

TEST (DawProjectPluginStates, TotalOfAcceptedStatesIsBounded)
{
    // Eight devices share one state of the single-state limit; together they reach the total
    // limit exactly, so a ninth small state no longer fits.
    constexpr auto big = maxPluginStateBytes;
    static_assert (big * 8 == maxPluginStatesTotalBytes);

    test::ZipFixtureEntry bigState { "big.clap-preset" };
    // The state is supplied already compressed, together with its real size and checksum, so it
    // passes as an ordinary file while the archive stays small.
    bigState.rawData = test::deflateZeros (big);
    bigState.size = big;
    bigState.crc = test::crcOfZeros (big);

    std::string devices;
    for (int i = 0; i < 8; ++i)
        devices += R"(<ClapPlugin deviceID="c"><State path="big.clap-preset"/></ClapPlugin>)";
    devices += R"(<ClapPlugin deviceID="c"><State path="small.clap-preset"/></ClapPlugin>)";

    const auto read = statesOf (archive (projectXml (track ("t1", devices)), { bigState, { "small.clap-preset", bytesOf ("s") } }));
    ASSERT_EQ (read.states.size(), 9u);

    // The eight devices name the same file, yet its size counts anew for each of them. If it
    // counted once per file, the small state after them would still fit.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (read.states[i].reason, "") << i;
        EXPECT_EQ (read.states[i].stateBytes.size(), big) << i;
    }

    // The small state is far below the limit for a single one, so here the reason stands for the
    // total that is used up.
    EXPECT_EQ (read.states[8].reason, "Plugin settings exceed the size limit");
    EXPECT_TRUE (read.states[8].stateBytes.empty());
}
} // namespace tonvik
