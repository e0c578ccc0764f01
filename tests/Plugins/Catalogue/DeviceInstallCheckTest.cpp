/*
 * Tests checkDeviceInstallations, which tells for each device of a project whether its plugin is
 * installed, is there in another format, is missing, or cannot be judged, with a reason and the
 * files that were found. Most tests build a scan by hand and hand it with a table of devices to
 * expectChecked; the Linux test scans real folders instead. All rows of one table go into a single
 * call, and devices of one call can influence each other through shared names and identifiers, so
 * moving a row to another table can change its result.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

using State = DeviceInstallState;
using Reason = DeviceInstallReason;

// One device and what the check has to say about it. A row that stops after the state also demands
// that no reason is given and no file is listed.
struct Expected
{
    const char* what;
    ProjectDevice device;
    State state;
    Reason reason = Reason::none;
    InstalledFiles files = {};
};

// Runs all rows in one call and compares state, reason and files row by row. The text in what is
// printed on a failure, because the index alone would not tell which row it was.
void expectChecked (const InstalledPluginScan& scan, const std::vector<Expected>& cases)
{
    std::vector<ProjectDevice> devices;
    for (const auto& c : cases)
        devices.push_back (c.device);
    // Both lists start with an old entry, so the call has to replace their content. If it
    // appended, the sizes below would be one too large.
    std::vector<Reason> reasons { Reason::wavesShell };
    std::vector<InstalledFiles> files { { "stale" } };
    const auto states = checkDeviceInstallations (devices, scan, &reasons, &files);
    // The loop below indexes all three lists, so a wrong size has to end the function here.
    ASSERT_EQ (states.size(), cases.size());
    ASSERT_EQ (reasons.size(), cases.size());
    ASSERT_EQ (files.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ (states[i], cases[i].state) << cases[i].what;
        EXPECT_EQ (reasons[i], cases[i].reason) << cases[i].what;
        EXPECT_EQ (files[i], cases[i].files) << cases[i].what;
    }
}

const std::string serumId = "vst3:56535458536572736572756D00000000";
// The place where the scan rows made by installed() claim to lie: the format and the file name
// follow, as in vst3/Serum.vst3.
const std::string dir = "/Library/Audio/Plug-Ins/";

TEST (DeviceInstallCheck, BeforeTheFirstScanOnlyBuiltInDevicesAreKnown)
{
    // A scan that was never run says nothing about what is missing, so devices are unknown with
    // the reason notScanned. Built-in devices come with their program and need no scan.
    expectChecked (InstalledPluginScan {}, {
        { "vst3", device ("vst3", "Serum", serumId), State::unknown, Reason::notScanned },
        { "au", device ("au", "Alchemy", "au:aumu:Alch:CamA"), State::unknown, Reason::notScanned },
        { "unknown", device ("unknown", "Pad"), State::unknown, Reason::notScanned },
        { "built in", device ("builtin", "EQ Eight", "builtin:ableton:eq8"), State::builtIn },
    });
    // No devices give an empty result, and both lists may be null.
    EXPECT_TRUE (checkDeviceInstallations ({}, scanOf ({}), nullptr, nullptr).empty());
}

TEST (DeviceInstallCheck, FindsDevicesByIdentifierOrByName)
{
    // The second bundle has a file name that differs from the device's name, so only its class id
    // can lead to it. The VST2 and CLAP rows have no identifier and are found by name.
    const auto scan = scanOf ({
        installed ("vst3", "Serum.vst3", "Xfer Records", serumId),
        installed ("vst3", "Renamed Bundle.vst3", "Maker", "vst3:00000000000000000000000000000001"),
        installed ("vst2", "Serum.vst", "Xfer Records"),
        installed ("vst2", "Valhalla Room.vst"),
        installed ("au", "Alchemy.component", "Camel Audio", "au:aumu:Alch:CamA"),
        installed ("clap", "Vital.clap"),
    });
    // The identifier is tried first, then the name within the same format: the class id of FFFF is
    // not in the scan, but SERUM still finds Serum.vst3, as case does not matter. For a VST2 the
    // file name counts before the device name, so C:\VST\Serum_x64.dll leads to Serum.vst although
    // the device is called Whatever. Both kinds of slash separate folders. AAX is not covered by
    // the scan and stays unknown without a reason.
    expectChecked (scan, {
        { "VST3 by class id", device ("vst3", "Serum", serumId), State::installed, Reason::none, { dir + "vst3/Serum.vst3" } },
        { "VST3 by class id under another bundle name", device ("vst3", "Old Name", "vst3:00000000000000000000000000000001"),
          State::installed, Reason::none, { dir + "vst3/Renamed Bundle.vst3" } },
        { "VST3 by format and name", device ("vst3", "SERUM", "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), State::installed,
          Reason::none, { dir + "vst3/Serum.vst3" } },
        { "VST2 by the last part of a Windows path", device ("vst2", "Whatever", "vst2:1", "", "C:\\VST\\Serum_x64.dll"),
          State::installed, Reason::none, { dir + "vst2/Serum.vst" } },
        { "VST2 by a forward-slash path", device ("vst2", "x", "", "", "/plugins/Valhalla Room.dll"), State::installed,
          Reason::none, { dir + "vst2/Valhalla Room.vst" } },
        { "VST2 without a file name, by its name", device ("vst2", "valhalla room"), State::installed, Reason::none,
          { dir + "vst2/Valhalla Room.vst" } },
        { "CLAP by name", device ("clap", "Vital"), State::installed, Reason::none, { dir + "clap/Vital.clap" } },
        { "Audio Unit by id", device ("au", "Alchemy", "au:aumu:Alch:CamA"), State::installed, Reason::none,
          { dir + "au/Alchemy.component" } },
        { "Audio Unit not installed", device ("au", "Other", "au:aumu:Othr:Mkr1"), State::missing },
        { "not installed", device ("vst3", "Diva"), State::missing },
        { "a format of its own", device ("aax", "Serum", "aax:1:2:3"), State::unknown },
    });
}

TEST (DeviceInstallCheck, AudioUnitsNeedTheirListAndAWellFormedId)
{
    auto scan = scanOf ({ installed ("au", "Alchemy.component", "", "au:aumu:Alch:CamA") });
    // A well-formed id has 17 characters: "au:" and three codes of four, with a colon between
    // them. The third row has the right length but one colon too many. Although the name Alchemy
    // is installed, none of these is looked up by name, and unknown is the answer because missing
    // could be wrong.
    const std::vector<Expected> malformed {
        { "16 characters", device ("au", "Alchemy", "au:aumu:Alch:Cam"), State::unknown },
        { "18 characters", device ("au", "Alchemy", "au:aumu:Alch:CamAA"), State::unknown },
        { "a fourth colon", device ("au", "Alchemy", "au:aumu:Alch:C:mA"), State::unknown },
        { "empty", device ("au", "Alchemy"), State::unknown },
    };
    expectChecked (scan, malformed);

    // Without a checked list of Audio Units even an id that matches an entry exactly gives
    // unknown.
    scan.audioUnitsChecked = false;
    expectChecked (scan, { { "not listed", device ("au", "Alchemy", "au:aumu:Alch:CamA"), State::unknown } });
}

TEST (DeviceInstallCheck, DevicesOfUnknownFormat)
{
    // Pad exists in two formats from one maker, and Comp in two formats from two makers. That
    // difference decides whether a name is enough below.
    const auto scan = scanOf ({
        installed ("vst3", "Serum.vst3", "Xfer Records", serumId),
        installed ("vst2", "Pad.vst", "Maker"),
        installed ("au", "Pad.component", "Maker"),
        installed ("vst2", "Comp.vst", "One"),
        installed ("vst3", "Comp.vst3", "Two"),
    });
    // The first row is settled by its class id. vst3:1 is not installed, but all bundles named Pad
    // come from one maker, so both are listed. Comp could be either maker's plugin and stays
    // unknown. The last row has the same name as the second, but its id is not a VST3 one, so the
    // name is not used.
    expectChecked (scan, {
        { "a VST3 class id that is installed", device ("unknown", "Serum", serumId), State::installed, Reason::none,
          { dir + "vst3/Serum.vst3" } },
        { "a VST3 id and one maker under its name", device ("unknown", "Pad", "vst3:1"), State::installed, Reason::none,
          { dir + "vst2/Pad.vst", dir + "au/Pad.component" } },
        { "a VST3 id and two makers under its name", device ("unknown", "Comp", "vst3:2"), State::unknown,
          Reason::formatUnknown },
        { "another id", device ("unknown", "Pad", "vst2:5"), State::unknown, Reason::formatUnknown },
    });
}

TEST (DeviceInstallCheck, PluginsInstalledInAnotherFormat)
{
    // The same name and maker in another format give otherFormat, not installed: the plugin is on
    // this computer, but the project asks for a VST2.
    expectChecked (scanOf ({ installed ("vst3", "Serum.vst3", "Xfer Records", serumId) }), {
        { "VST2 installed as VST3", device ("vst2", "Serum", "vst2:1", "Xfer Records"), State::otherFormat, Reason::none,
          { dir + "vst3/Serum.vst3" } },
    });

    expectChecked (scanOf ({ installed ("vst3", "Serum.vst3", "xfer records", serumId) }), {
        { "makers differing only in case", device ("vst2", "Serum", "vst2:1", "Xfer Records"), State::otherFormat,
          Reason::none, { dir + "vst3/Serum.vst3" } },
    });

    // A bundle of another maker is not listed, though its name makes the state.
    const auto otherMaker = scanOf ({ installed ("vst3", "Serum.vst3", "Someone Else") });
    expectChecked (otherMaker, {
        { "the device names no maker", device ("vst2", "Serum", "vst2:1"), State::otherFormat, Reason::none,
          { dir + "vst3/Serum.vst3" } },
    });
    // In a call of its own, since this device has the same name and id as the one above and
    // differs just in its maker. The state is still otherFormat, but the file list stays empty.
    expectChecked (otherMaker, {
        { "the two name different makers", device ("vst2", "Serum", "vst2:1", "Xfer Records"), State::otherFormat },
    });

    // Two plugins of other formats share the name: the bundle belongs to neither.
    expectChecked (scanOf ({ installed ("clap", "Comp.clap") }), {
        { "first of two", device ("vst2", "Comp", "vst2:1", "One"), State::missing },
        { "second of two", device ("vst3", "Comp", "vst3:1", "Two"), State::missing },
    });
}

TEST (DeviceInstallCheck, PluginsInsideACLAPFileAreFoundByTheirIdsTheirNamesAndTheFilesName)
{
    // Makes a scan row for one plugin inside the shared file tonvik_test.clap. installed() derives
    // nameKey from the file name, so it is copied to fileKey before the plugin's own name
    // overwrites it; in the other order the file's name would be lost.
    const auto inside = [] (const char* id, const char* name)
    {
        auto plugin = installed ("clap", "tonvik_test.clap", "Tonvik Tests", std::string ("clap:") + id);
        plugin.fileKey = plugin.nameKey;
        plugin.name = name;
        plugin.nameKey = pluginNameKey (name);
        return plugin;
    };
    // Three plugins share one file, while Solo.clap is a file whose plugins are not known and
    // which can be found by its file name alone.
    const auto scan = scanOf ({ inside ("org.tonvik.test.synth", "Tonvik Test Synth"), inside ("org.tonvik.test.mono", "Tonvik Test Mono"),
                                inside ("org.tonvik.test.effect", "Tonvik Test Effect"), installed ("clap", "Solo.clap") });
    // The three plugins lie in one file, so each match gives the same single path.
    const InstalledFiles file { dir + "clap/tonvik_test.clap" };
    // The id finds a plugin whatever the device is called, then a name inside the file does, and
    // last the name of the file itself, taken from the end of the Windows path. A device whose id
    // and name are both absent is missing, even though the file it might have come from is there.
    // The names inside also count for other formats, as the VST3 row shows.
    expectChecked (scan, {
        { "by id under another name", device ("clap", "Old Synth", "clap:org.tonvik.test.synth", "Tonvik Tests"), State::installed,
          Reason::none, file },
        { "by a name inside", device ("clap", "Tonvik Test Mono"), State::installed, Reason::none, file },
        { "by id and name", device ("clap", "Tonvik Test Effect", "clap:org.tonvik.test.effect"), State::installed, Reason::none, file },
        { "by the file's name", device ("clap", "Whatever", "", "", "C:\\Program Files\\Common Files\\CLAP\\tonvik_test.clap"),
          State::installed, Reason::none, file },
        { "a file of unknown plugins by its name", device ("clap", "Solo"), State::installed, Reason::none, { dir + "clap/Solo.clap" } },
        { "an id and a name it holds not", device ("clap", "Other", "clap:org.tonvik.test.other"), State::missing },
        { "a VST3 of a name inside", device ("vst3", "Tonvik Test Synth", "vst3:00000000000000000000000000000009", "Tonvik Tests"),
          State::otherFormat, Reason::none, file },
    });
}

TEST (DeviceInstallCheck, WavesShellsHideTheirPlugins)
{
    // One shell file stands for many plugins whose names the scan does not see.
    const auto shell = installed ("vst3", "WaveShell1-VST3 14.0.vst3", "Waves");
    // A VST3 that is not found may be inside the VST3 shell, so it is unknown and not missing. The
    // shell says nothing about VST2 plugins, so there the answer stays missing. The name of the
    // shell is no plugin either, and a device called that is not reported as installed.
    expectChecked (scanOf ({ shell }), {
        { "missing VST3 behind a VST3 shell", device ("vst3", "CLA-76"), State::unknown, Reason::wavesShell },
        { "missing VST2 beside a VST3 shell", device ("vst2", "CLA-76"), State::missing },
        { "the shell's own name", device ("vst3", "WaveShell1-VST3 14.0"), State::unknown, Reason::wavesShell },
    });
}

TEST (DeviceInstallCheck, ABundleFoundTwiceIsListedOnce)
{
    auto twice = installed ("vst3", "Serum.vst3", "Xfer Records", serumId);
    // Two rows with the same path, as they arise when one bundle holds two classes.
    const auto scan = scanOf ({ twice, twice });
    expectChecked (scan, { { "two classes of one bundle", device ("vst3", "Serum", serumId), State::installed, Reason::none,
                             { dir + "vst3/Serum.vst3" } } });

    // Without the optional lists only the states come back.
    const auto states = checkDeviceInstallations ({ device ("vst3", "Serum", serumId) }, scan, nullptr, nullptr);
    EXPECT_EQ (states, (std::vector<State> { State::installed }));
}

/** Plugin folders holding empty files named as Debian's lsp-plugins-vst, zam-plugins,
    dragonfly-reverb-vst, dpf-plugins-vst, zynaddsubfx-vst and iem-plugin-suite-vst name theirs. */
struct DebianFolders
{
    std::filesystem::path top = freshFolder ("debian-plugins");
    // Both paths are built from top, which has to be declared before them because members are
    // initialized in the order of their declaration.
    std::filesystem::path vst = top / "vst", lxvst = top / "lxvst";

    DebianFolders()
    {
        // A VST2 folder lists only libraries: copies of a built one.
        for (const auto* file : { "ZamComp-vst.so", "ZamEQ2-vst.so", "Nekobi-vst.so", "3BandEQ-vst.so", "MVerb-vst.so",
                                  "ZynAddSubFX.so", "ZynReverb.so", "lsp-plugins/compressor-stereo.so", "ProM.vst/ProM.so",
                                  "iem.at/libFdnReverb.so" })
            copyBuilt (TONVIK_TEST_VST2_ENTRY, vst / file);
        // Lies in a second VST2 folder, so that the test also shows that more than one is
        // searched.
        copyBuilt (TONVIK_TEST_VST2_ENTRY, lxvst / "DragonflyHallReverb-vst.so");
        // On Linux a VST3 is a folder with the library inside. For VST3 and CLAP an empty file is
        // enough here, unlike for VST2.
        put (top / "vst3" / "ZamComp.vst3" / "Contents" / "x86_64-linux" / "ZamComp.so");
        put (top / "clap" / "ZamComp.clap");
    }

    // Creates the parent folders first, as writing the file does not make them.
    static void put (const std::filesystem::path& file)
    {
        std::filesystem::create_directories (file.parent_path());
        writeText (file, "");
    }
    InstalledPluginScan scan() const
    {
        // The two folders with true are the VST2 ones.
        return scanPluginFolders ({ { (top / "vst3").string() }, { (top / "clap").string() }, { vst.string(), true }, { lxvst.string(), true } });
    }
};

TEST (DeviceInstallCheck, LinuxVst2FilesAreFoundByTheirFileOrTheNameOfTheirPlugin)
{
    // This variable hides the helper function installed() within the test. It also has to exist
    // before the expected paths below, which are built from its folders.
    const DebianFolders installed;
    // Turns a path into the list of one file that a row expects.
    const auto in = [&] (const std::filesystem::path& file) { return InstalledFiles { file.string() }; };
    const auto zamComp = in (installed.vst / "ZamComp-vst.so"), nekobi = in (installed.vst / "Nekobi-vst.so");
    const auto compressor = in (installed.vst / "lsp-plugins" / "compressor-stereo.so");
    const auto fdnReverb = in (installed.vst / "iem.at" / "libFdnReverb.so");
    // A device and its file rarely have the same name here, so several forms are compared. Nekobi
    // finds Nekobi-vst.so without the suffix, 3 Band EQ finds 3BandEQ-vst.so without the blanks,
    // LSP Compressor Stereo finds compressor-stereo.so through the first word of its package
    // folder, and FdnReverb finds libFdnReverb.so. Zam Compressor matches no file by name; it
    // depends on the first row, which has the same id and names the file, so the two must stay in
    // one call. Dragonfly Plate Reverb must not match the installed Hall Reverb.
    expectChecked (installed.scan(), {
        // REAPER on Linux names the file, with ".so".
        { "REAPER Linux", device ("vst2", "ZamComp", "vst2:1514360144", "Damien Zammit", "ZamComp-vst.so"), State::installed,
          Reason::none, zamComp },
        { "REAPER Linux, a file in a package folder", device ("vst2", "LSP Compressor Stereo", "vst2:1280529267", "LSP VST", "compressor-stereo.so"),
          State::installed, Reason::none, compressor },
        { "REAPER Linux, an lxvst file", device ("vst2", "Dragonfly Hall Reverb", "vst2:1147564594", "Michael Willis", "DragonflyHallReverb-vst.so"),
          State::installed, Reason::none, in (installed.lxvst / "DragonflyHallReverb-vst.so") },
        { "REAPER Linux, not installed", device ("vst2", "Serum", "vst2:1483109208", "Xfer Records", "Serum.so"), State::missing },
        // The same plugins in a project saved on Windows.
        { "REAPER Windows", device ("vst2", "Nekobi", "vst2:1315007081", "DISTRHO", "C:\\VSTPlugins\\Nekobi-vst.dll"),
          State::installed, Reason::none, nekobi },
        { "REAPER Windows, 64-bit mark", device ("vst2", "ZynAddSubFX", "", "", "ZynAddSubFX_x64.dll"), State::installed,
          Reason::none, in (installed.vst / "ZynAddSubFX.so") },
        // DAWproject names the plugin, not its file.
        { "DAWproject, without the -vst", device ("vst2", "Nekobi", "vst2:1315007081", "DISTRHO"), State::installed, Reason::none,
          nekobi },
        { "DAWproject, blanks for hyphens", device ("vst2", "Compressor Stereo"), State::installed, Reason::none, compressor },
        { "DAWproject, with the package word", device ("vst2", "LSP Compressor Stereo"), State::installed, Reason::none, compressor },
        { "DAWproject, blanks the file leaves out", device ("vst2", "3 Band EQ", "", "DISTRHO"), State::installed, Reason::none,
          in (installed.vst / "3BandEQ-vst.so") },
        { "DAWproject, another name under the id the REAPER device gave the file",
          device ("vst2", "Zam Compressor", "vst2:1514360144", "Damien Zammit"), State::installed, Reason::none, zamComp },
        { "DAWproject, installed as VST2 only", device ("vst3", "MVerb"), State::otherFormat, Reason::none,
          in (installed.vst / "MVerb-vst.so") },
        { "DAWproject, not installed", device ("vst2", "Vital", "vst2:1449359724", "Vital Audio"), State::missing },
        // Live keeps the plugin's name and the file of the computer that saved the set.
        { "Live, a bundle folder", device ("vst2", "ProM", "vst2:1", "", "ProM.vst"), State::installed, Reason::none,
          in (installed.vst / "ProM.vst") },
        { "Live, a Mac bundle of a Linux file", device ("vst2", "MVerb", "", "", "MVerb.vst"), State::installed, Reason::none,
          in (installed.vst / "MVerb-vst.so") },
        { "Live, by name", device ("vst2", "ZynReverb"), State::installed, Reason::none, in (installed.vst / "ZynReverb.so") },
        { "Live, a plugin of the package that is not installed", device ("vst2", "Dragonfly Plate Reverb"), State::missing },
        // A file named as a library: the plugin's own name finds it.
        { "DAWproject or FL Studio, a library file", device ("vst2", "FdnReverb"), State::installed, Reason::none, fdnReverb },
        { "REAPER Windows, a library file", device ("vst2", "FdnReverb", "", "IEM", "C:\\VSTPlugins\\FdnReverb.dll"),
          State::installed, Reason::none, fdnReverb },
        { "REAPER Linux, a library file", device ("vst2", "FdnReverb", "", "IEM", "libFdnReverb.so"), State::installed,
          Reason::none, fdnReverb },
        { "DAWproject, a library file installed as VST2 only", device ("vst3", "FdnReverb"), State::otherFormat,
          Reason::none, fdnReverb },
    });

    // The forms are for VST2 files: the VST3 and CLAP of ZamComp answer by name as ever.
    expectChecked (installed.scan(), {
        { "VST3", device ("vst3", "ZamComp"), State::installed, Reason::none,
          in (installed.top / "vst3" / "ZamComp.vst3") },
        { "CLAP of a plugin whose VST2 only is installed", device ("clap", "Nekobi"), State::otherFormat, Reason::none, nekobi },
    });
}

TEST (DeviceInstallCheck, AVst2IdFindsTheFileOnlyWhereTheFilesIdIsKnown)
{
    // Stands for a VST2 file whose id the scan could not tell; the id of the second file is set by
    // hand below.
    auto named = installed ("vst2", "Plate.so");
    auto withId = installed ("vst2", "Hall.so");
    withId.id = "vst2:7";
    const auto scan = scanOf ({ named, withId });
    // vst2:8 is missing here because no row ties that id to Plate.so. In the call after this one a
    // device named Plate has the same id, and Big Plate is found through it. The two tables must
    // therefore stay separate. An id of 0 means that none is known, so it cannot link a device to
    // a file.
    expectChecked (scan, {
        { "the scan knows the id", device ("vst2", "Big Hall", "vst2:7"), State::installed, Reason::none, { withId.path } },
        { "no device names the file with this id", device ("vst2", "Big Plate", "vst2:8"), State::missing },
        { "an id of 0 is none", device ("vst2", "Other", "vst2:0"), State::missing },
    });
    // A device that names the file tells its id to the devices beside it.
    expectChecked (scan, {
        { "names the file", device ("vst2", "Plate", "vst2:8"), State::installed, Reason::none, { named.path } },
        { "has the id only", device ("vst2", "Big Plate", "vst2:8"), State::installed, Reason::none, { named.path } },
    });
}
} // namespace
} // namespace tonvik
