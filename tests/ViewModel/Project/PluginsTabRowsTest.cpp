/*
 * Checks the rows of the plugins tab and the line about missing plugins in the page head. Devices
 * built by deviceRow and a scan built by scanOf meet in a ProjectViewModel, usually through
 * pluginPage, and the model matches each device against the installed plugins. Devices of one
 * plugin share a group; plugin counts go by group, device counts by row. The head names missing
 * plugins only once the plugin folders have been listed and the plugin count is known. The later
 * tests compare these counts with those of countProjectPlugins and the track names with the
 * arrangement's lanes.
 */
#include "ViewModel/PageRows.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/LinuxPluginForms.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using DeviceRow = TonvikQueries::ProjectViewRows::DeviceViewRow;

// The defaults put an instrument on a named track with id 1. A test for a device without a track
// has to pass both an empty name and nullopt as the id, since the row looks at each of them. No
// DAW id of the track is set here.
DeviceRow deviceRow (std::string format, std::string name, std::string pluginId = {}, juce::String trackName = "Lead",
                     std::optional<std::int64_t> trackId = 1)
{
    DeviceRow row;
    row.device.format = std::move (format);
    row.device.name = std::move (name);
    row.device.pluginId = std::move (pluginId);
    row.device.role = "instrument";
    row.trackName = std::move (trackName);
    row.trackId = trackId;
    return row;
}

// Builds an installed plugin from its file name. The ending stays in name and path, while nameKey
// is what pluginNameKey makes of it.
tonvik::InstalledPlugin bundle (std::string format, std::string name, std::string vendor = {}, std::string id = {})
{
    tonvik::InstalledPlugin plugin;
    plugin.format = std::move (format);
    // The key and the path are both made from name, so they have to come before the line that
    // moves it away.
    plugin.nameKey = tonvik::pluginNameKey (name);
    plugin.path = "/Library/Audio/Plug-Ins/" + name;
    plugin.name = std::move (name);
    plugin.vendor = std::move (vendor);
    plugin.id = std::move (id);
    return plugin;
}

// Builds a scan that has listed the plugin folders and the Audio Units. With those flags set, even
// an empty list means that a plugin is not installed; without them the same list would leave it
// unknown.
tonvik::InstalledPluginScan scanOf (std::vector<tonvik::InstalledPlugin> plugins)
{
    tonvik::InstalledPluginScan scan;
    scan.plugins = std::move (plugins);
    scan.pluginsChecked = true;
    scan.audioUnitsChecked = true;
    // Works on the plugins already in the scan, so it comes after they are moved in. A test that
    // changes the plugins later would have to call it again.
    tonvik::buildVersionBases (scan);
    return scan;
}

/** A page of these devices with the scan applied and the plugin count known. */
std::unique_ptr<ProjectViewModel> pluginPage (std::vector<DeviceRow> devices, const tonvik::InstalledPluginScan& scan,
                                              std::string format = "ableton")
{
    auto rows = pageRows();
    rows.meta.sourceFormat = std::move (format);
    rows.devices = std::move (devices);
    // The tests keep the pointer const but still call setters on the model, to apply a second scan
    // or to take the plugin count back.
    auto model = std::make_unique<ProjectViewModel>();
    model->setRows (rows);
    model->setPluginScan (scan);
    model->setPluginCountKnown (true);
    return model;
}

// Matches none of the devices in the tests that use it, so their "Missing" comes from a failed
// match and not from an empty list.
const auto anyInstalled = bundle ("vst3", "Something Else.vst3");
} // namespace

TEST (PluginsTabRows, BeforeAScanNothingIsKnownToBeInstalled)
{
    auto rows = pageRows();
    rows.devices = { deviceRow ("vst3", "Serum"), deviceRow ("vst2", "Diva"), deviceRow ("builtin", "EQ Eight", "builtin:ableton:eq8") };
    ProjectViewModel model;
    model.setRows (rows);
    const auto& data = model.plugins();
    ASSERT_EQ (data.rows.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (data.rows[i].status, "Unknown if installed");
        EXPECT_EQ (data.rows[i].unknownReason, 1);
    }
    // A device of the DAW needs no scan, so its status is settled from the start.
    EXPECT_EQ (data.rows[2].status, "DAW device");
    EXPECT_EQ (data.deviceCount, 3);
    EXPECT_EQ (data.pluginCount, 2) << "the DAW device is no plugin";
    EXPECT_EQ (data.missingPluginCount, 0);
    EXPECT_EQ (model.head().missingPlugins, "");
    // The tab counts devices, the DAW's own included, so it says 3 where pluginCount is 2.
    EXPECT_TRUE (juce::StringArray ({ model.tabs()[3].text }).contains ("Plugins (3)"));

    // Knowing the count is not enough for the head. It also needs a scan that has listed the
    // plugin folders.
    model.setPluginCountKnown (true);
    EXPECT_EQ (model.head().missingPlugins, "") << "no usable scan yet";
}

TEST (PluginsTabRows, MissingPluginsInTheHead)
{
    // One plugin on two devices of one name.
    {
        // Both rows are missing, but they fall into one group, so the head speaks of one plugin
        // and names it once.
        const auto page = pluginPage ({ deviceRow ("vst3", "Serum"), deviceRow ("vst3", "Serum") }, scanOf ({ anyInstalled }));
        EXPECT_EQ (page->plugins().missingDeviceCount, 2);
        EXPECT_EQ (page->plugins().missingPluginCount, 1);
        EXPECT_EQ (page->plugins().rows[0].group, page->plugins().rows[1].group);
        EXPECT_EQ (page->head().missingPlugins, "1 plugin missing: Serum");
    }
    // Five plugins.
    {
        std::vector<DeviceRow> devices;
        for (const char* name : { "Alpha", "Beta", "Gamma", "Delta", "Epsilon" })
            devices.push_back (deviceRow ("vst3", name));
        const auto page = pluginPage (devices, scanOf ({ anyInstalled }));
        // The head names the first three in the order of the devices and adds the rest as a
        // number, 5 - 3 = 2. Sorted by name, Delta would stand where Gamma does.
        EXPECT_EQ (page->head().missingPlugins, "5 plugins missing: Alpha, Beta, Gamma, + 2");
    }
    // One device missing, one of the same plugin installed.
    {
        // The VST2 and the VST3 share a group. One installed device is enough for the group not to
        // count as missing.
        const auto page = pluginPage ({ deviceRow ("vst2", "Serum", "vst2:1"), deviceRow ("vst3", "Serum") },
                                      scanOf ({ bundle ("vst3", "Serum.vst3") }));
        const auto& data = page->plugins();
        EXPECT_EQ (data.rows[0].group, data.rows[1].group);
        EXPECT_EQ (data.rows[1].status, "Installed");
        EXPECT_EQ (data.missingPluginCount, 0);
        EXPECT_EQ (page->head().missingPlugins, "");
    }
    // A scan that has not listed the plugin folders can tell nothing.
    {
        auto scan = scanOf ({ anyInstalled });
        // Cleared after scanOf has set it. The list still holds a plugin, but the flag decides
        // whether a failed match means "Missing" or "Unknown if installed".
        scan.pluginsChecked = false;
        const auto page = pluginPage ({ deviceRow ("vst3", "Serum") }, scan);
        EXPECT_EQ (page->plugins().missingPluginCount, 0);
        EXPECT_EQ (page->plugins().rows[0].status, "Unknown if installed");
        EXPECT_EQ (page->plugins().rows[0].unknownReason, 1);
        EXPECT_EQ (page->head().missingPlugins, "");
    }
    // One that listed them and found nothing says the plugin is not installed, until a rescan
    // finds it.
    {
        const auto page = pluginPage ({ deviceRow ("vst3", "Serum") }, scanOf ({}));
        EXPECT_EQ (page->plugins().rows[0].status, "Missing");
        EXPECT_EQ (page->plugins().missingPluginCount, 1);
        EXPECT_EQ (page->head().missingPlugins, "1 plugin missing: Serum");
        // The rows are made again from the new scan, so the test asks the page for them anew and
        // keeps no reference from before.
        page->setPluginScan (scanOf ({ bundle ("vst3", "Serum.vst3") }));
        EXPECT_EQ (page->plugins().rows[0].status, "Installed");
        EXPECT_EQ (page->head().missingPlugins, "");
    }
    // The head waits for the plugin count.
    {
        const auto page = pluginPage ({ deviceRow ("vst3", "Serum") }, scanOf ({ anyInstalled }));
        // Only the head is held back; setting the count as known again brings its line back
        // without another scan.
        page->setPluginCountKnown (false);
        EXPECT_EQ (page->head().missingPlugins, "");
        page->setPluginCountKnown (true);
        EXPECT_EQ (page->head().missingPlugins, "1 plugin missing: Serum");
    }
}

TEST (PluginsTabRows, RowTexts)
{
    // Each device here stands for one way a row can be worded. This one is switched off and names
    // its maker in the project.
    auto disabled = deviceRow ("vst3", "Diva", "", "Pad");
    disabled.device.enabled = false;
    disabled.device.vendor = "u-he";
    disabled.device.role = "audioFX";
    // Has a track id but no track name, which reads "unknown". The last device has neither and
    // reads "Track not known".
    auto noTrackName = deviceRow ("clap", "Vital", "", "", 4);
    noTrackName.device.role = "noteFX";
    // Sits on a channel and not on a track, so the row shows the channel with the container in
    // brackets, "Master (Rack)", and onTrack is false. Without a role the kind is "unknown".
    auto onChannel = deviceRow ("au", "Alchemy", "au:aumu:Alch:CamA", "", std::nullopt);
    onChannel.device.channel = "Master";
    onChannel.device.container = "Rack";
    onChannel.device.slot = 3;
    onChannel.device.role.reset();
    auto nowhere = deviceRow ("unknown", "Mystery", "", "", std::nullopt);

    const auto scan = scanOf ({
        bundle ("vst3", "Serum.vst3", "Xfer Records", "vst3:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
        bundle ("vst3", "Diva.vst3", "u-he"),
        bundle ("vst3", "Kontakt 7.vst3", "Native Instruments"),
        bundle ("au", "Alchemy.component", "Camel Audio", "au:aumu:Alch:CamA"),
    });
    // The order of this list fixes the row numbers used below: six plugins at 0 to 5, then four
    // DAW devices at 6 to 9. The project format "nuendo" matters for the preset state of the VST2
    // and for the DAW name in row 6.
    const auto page = pluginPage ({ deviceRow ("vst2", "Serum", "vst2:1"), disabled, noTrackName, onChannel, nowhere,
                                    deviceRow ("vst3", "Kontakt"), deviceRow ("builtin", "EQ", "builtin:cubase:eq"),
                                    deviceRow ("builtin", "Thing", "builtin:"), deviceRow ("builtin", "Operator", "builtin:ableton:op"),
                                    deviceRow ("builtin", "Nameless", "builtin::eq") },
                                  scan, "nuendo");
    const auto& rows = page->plugins().rows;
    ASSERT_EQ (rows.size(), 10u);

    // Found under another format than the project uses, so the status names the installed one. It
    // counts as installed.
    EXPECT_EQ (rows[0].status, "Installed as VST3");
    EXPECT_EQ (rows[0].format, "VST2");
    EXPECT_EQ (rows[0].files, juce::StringArray ({ "/Library/Audio/Plug-Ins/Serum.vst3" }));
    EXPECT_EQ (rows[0].vendor, "Xfer Records");
    // The installed bundle names the same maker, but the list of known plugins is given as the
    // source. Row 3 shows the installed plugin as the source, and row 1 the project file.
    EXPECT_EQ (rows[0].vendorSource, "From Tonvik's list of known plugins.");
    EXPECT_EQ (rows[0].kind, "Instrument");
    EXPECT_EQ (rows[0].presetState, 1) << "VST2 settings can be read from Nuendo projects";

    // The bytes c2 b7 are the UTF-8 form of the middle dot. CharPointer_UTF8 is needed because a
    // juce::String made from a plain char pointer expects ASCII.
    EXPECT_EQ (rows[1].status, juce::String (juce::CharPointer_UTF8 ("Installed \xc2\xb7 Off")));
    EXPECT_EQ (rows[1].vendorSource, "The project file names the maker.");
    EXPECT_EQ (rows[1].kind, "Effect");
    EXPECT_EQ (rows[1].track, "Pad");
    EXPECT_EQ (rows[1].trackKey, "Pad");

    EXPECT_EQ (rows[2].track, "unknown") << "a track id without a name";
    EXPECT_EQ (rows[2].kind, "MIDI effect");
    EXPECT_EQ (rows[2].format, "CLAP");
    EXPECT_EQ (rows[2].status, "Missing");
    EXPECT_EQ (rows[2].presetState, 0);
    EXPECT_TRUE (rows[2].onTrack);

    EXPECT_EQ (rows[3].track, "Master (Rack)");
    EXPECT_EQ (rows[3].slot, 3);
    EXPECT_EQ (rows[3].kind, "unknown");
    EXPECT_EQ (rows[3].status, "Installed");
    EXPECT_EQ (rows[3].vendorSource, "From the plugin installed on this computer.");
    EXPECT_FALSE (rows[3].onTrack);

    EXPECT_EQ (rows[4].track, "Track not known");
    EXPECT_EQ (rows[4].format, "unknown");
    EXPECT_EQ (rows[4].status, "Unknown if installed");
    // Reason 2 goes with a format that is itself unknown, even though the scan is complete. Reason
    // 1 in the other tests goes with plugin folders that were not listed.
    EXPECT_EQ (rows[4].unknownReason, 2);
    EXPECT_EQ (rows[4].vendor, "unknown");
    EXPECT_EQ (rows[4].vendorSource, "Neither the project nor this computer names the maker.");

    // Another version is only a hint. Kontakt 7 does not stand in for Kontakt, which is still
    // counted as missing below.
    EXPECT_EQ (rows[5].status, juce::String (juce::CharPointer_UTF8 ("Missing \xc2\xb7 Kontakt 7 installed")));

    // A "cubase" device in a Nuendo project is labelled with the project's own DAW. Row 8 shows
    // that this does not hold for other words: "ableton" stays "Ableton" here.
    EXPECT_EQ (rows[6].format, "Nuendo");
    EXPECT_EQ (rows[6].vendor, "Steinberg");
    EXPECT_EQ (rows[6].vendorSource, "A device that comes with the DAW.");
    EXPECT_TRUE (rows[6].builtIn);
    EXPECT_EQ (rows[7].format, "DAW device");
    EXPECT_EQ (rows[8].format, "Ableton");
    EXPECT_EQ (rows[9].format, "DAW device") << "an id without a DAW word names no DAW";
    for (size_t i = 6; i < 10; ++i)
        EXPECT_EQ (rows[i].status, "DAW device");

    // The four DAW devices are left out, which leaves 10 - 4 = 6. Of these only Vital and Kontakt
    // are missing; Mystery is unknown and does not count as missing.
    EXPECT_EQ (page->plugins().pluginCount, 6);
    EXPECT_EQ (page->plugins().missingDeviceCount, 2);
    EXPECT_EQ (page->plugins().missingPluginCount, 2);
    EXPECT_EQ (page->head().missingPlugins, "2 plugins missing: Vital, Kontakt");

    // A new scan replaces the rows as a whole.
    page->setPluginScan (tonvik::InstalledPluginScan {});
    // This scan has not been through scanOf, so it does not claim to have listed the folders. The
    // rows go back to unknown and the head is emptied.
    EXPECT_EQ (page->plugins().rows[0].status, "Unknown if installed");
    EXPECT_EQ (page->head().missingPlugins, "");
}

TEST (PluginsTabRows, AMissingPluginsHintNamesTheLinuxFileOfItsNameWithoutItsEnding)
{
    auto nekobi = bundle ("vst2", "Nekobi-vst.so");
    // The forms are worked out from the file name, so the bundle has to exist first. The hint
    // drops only the ending: "-vst" and the leading "lib" stay, as the statuses below show.
    nekobi.fileForms = tonvik::linuxVst2Forms (nekobi.name, "");
    auto fdnReverb = bundle ("vst2", "libFdnReverb.so");
    fdnReverb.fileForms = tonvik::linuxVst2Forms (fdnReverb.name, "iem.at");
    const auto page = pluginPage ({ deviceRow ("vst2", "Nekobi 2"), deviceRow ("vst3", "FdnReverb 2"), deviceRow ("vst2", "Nekobi") },
                                  scanOf ({ nekobi, fdnReverb }));
    const auto& rows = page->plugins().rows;
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].status, juce::String (juce::CharPointer_UTF8 ("Missing \xc2\xb7 Nekobi-vst installed")));
    // The hint crosses formats: the project asks for a VST3 and the installed file is a VST2.
    EXPECT_EQ (rows[1].status, juce::String (juce::CharPointer_UTF8 ("Missing \xc2\xb7 libFdnReverb installed")));
    EXPECT_EQ (rows[2].status, "Installed") << "the plugin of the file itself is found, not hinted at";
}

TEST (PluginsTabRows, AProjectsCountsAreTheSameOnItsPageAndInTheLibraryWhateverElseItHolds)
{
    auto zamComp = bundle ("vst2", "ZamComp-vst.so");
    zamComp.fileForms = tonvik::linuxVst2Forms (zamComp.name, "");
    const auto scan = scanOf ({ zamComp, bundle ("clap", "Comp.clap") });

    // This device can be matched by its file name. The VST3 "ZamComp" at the end of the project
    // has no file name and is matched by its plugin name.
    auto linuxFile = deviceRow ("vst2", "ZamComp", "vst2:1514360144");
    linuxFile.device.fileName = "ZamComp-vst.so";
    auto comp = deviceRow ("vst2", "Comp");
    comp.device.vendor = "One";
    auto notInstalled = deviceRow ("vst2", "Serum");
    notInstalled.device.fileName = "Serum.so";
    // One plugin under two formats, and one installed only as CLAP.
    const std::vector<DeviceRow> project { linuxFile, deviceRow ("vst2", "Pad"), deviceRow ("vst3", "Pad", "vst3:1"), comp, notInstalled,
                                           deviceRow ("vst3", "ZamComp") };

    const auto page = pluginPage (project, scan, "reaper");
    // The four plugins are ZamComp and Pad, with two devices each, Comp and Serum. Pad and Serum
    // are missing; Comp is installed as CLAP.
    EXPECT_EQ (page->plugins().pluginCount, 4);
    EXPECT_EQ (page->plugins().missingPluginCount, 2);
    EXPECT_EQ (page->plugins().rows[0].status, "Installed");
    EXPECT_EQ (page->plugins().rows[3].status, "Installed as CLAP");
    EXPECT_EQ (page->plugins().rows[5].status, "Installed as VST2") << "a Linux file found by the plugin's name";

    // Another project whose plugins share those names: a second VST3 "Pad" and another
    // maker's "Comp" would split the one and take the CLAP from the other, were the projects
    // counted together.
    auto otherComp = deviceRow ("vst3", "Comp", "vst3:3");
    otherComp.device.vendor = "Two";
    const std::vector<DeviceRow> other { deviceRow ("vst3", "Pad", "vst3:2"), otherComp };

    for (const bool withOther : { false, true })
    {
        // This DeviceRow is the type of the library's count query, not the alias used for the page
        // above. Only the device itself is carried over.
        std::vector<TonvikPluginCountQueries::DeviceRow> rows;
        const auto add = [&rows] (std::int64_t projectId, const std::vector<DeviceRow>& devices)
        {
            for (const auto& device : devices)
            {
                TonvikPluginCountQueries::DeviceRow row;
                // The ids run on across both projects, so no two rows share one.
                row.id = (std::int64_t) rows.size() + 1;
                row.projectId = projectId;
                row.device = device.device;
                rows.push_back (row);
            }
        };
        add (1, project);
        if (withOther)
            add (2, other);
        // Both projects are asked for in either round; without the other one's devices, project 2
        // is simply empty. The counts of project 1 must be the same both times.
        const auto counts = tonvik::countProjectPlugins ({ { 1, "reaper" }, { 2, "reaper" } }, rows, { 1, 2 }, &scan, nullptr, nullptr);
        const auto& count = counts.counts.at (1);
        EXPECT_EQ (count.pluginCount, page->plugins().pluginCount) << withOther;
        EXPECT_EQ (count.missingCount, page->plugins().missingPluginCount) << withOther;
        EXPECT_EQ (count.missingNames, (std::vector<std::string> { "Pad", "Serum" })) << withOther;
    }
}


TEST (PluginsTabRows, DevicesOfUnnamedTracksKeepTheirTracksApartUnderTheArrangementsNames)
{
    // Two tracks without a name, as a Live 8 set stores them, and one with a name.
    auto rows = pageRows();
    rows.tracks = { track (1, std::nullopt, 0), track (2, "Bass", 1), track (3, std::nullopt, 2), track (4, "", 3) };
    // One clip of a bar on each track, so the arrangement has content for all four lanes.
    for (std::int64_t id = 1; id <= 4; ++id)
        rows.arrClips.push_back (midiClip (id, id, "0", 3840));
    const auto on = [&] (std::string name, std::int64_t trackId, std::string container = {})
    {
        // The id serves as an index, which works because the tracks above have the ids 1 to 4 in
        // that order.
        const auto& stored = rows.tracks[(size_t) trackId - 1];
        auto row = deviceRow ("builtin", std::move (name), "builtin:ableton:x", stored.name ? juce::String (*stored.name) : juce::String(),
                              trackId);
        // The DAW id gives each track its own key, such as "t1". In RowTexts none is set and the
        // key is the track's name, "Pad", which could not tell unnamed tracks apart.
        row.device.trackDawId = stored.dawId;
        row.trackPosition = stored.position;
        row.device.container = std::move (container);
        return row;
    };
    // Track 1 appears twice with another track's devices in between, once inside a container. Both
    // rows must get the key "t1", and only the first shows "(Drum Rack)".
    rows.devices = { on ("Simpler", 1, "Drum Rack"), on ("Compressor", 3), on ("EQ Eight", 2), on ("Reverb", 1), on ("Utility", 4) };
    ProjectViewModel model;
    model.setRows (rows);

    juce::StringArray lanes;
    for (const auto& lane : model.arrangement().lanes)
        lanes.add (lane.name);
    const auto& shown = model.plugins().rows;
    // Also keeps the loop below within the five entries of expected.
    ASSERT_EQ (shown.size(), 5u);
    struct Expected
    {
        const char* trackName;
        const char* track;
        const char* key;
    };
    const Expected expected[] = {
        { "Track 1", "Track 1 (Drum Rack)", "t1" }, { "Track 3", "Track 3", "t3" }, { "Bass", "Bass", "t2" },
        { "Track 1", "Track 1", "t1" },             { "Track 4", "Track 4", "t4" },
    };
    for (size_t i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE (shown[i].name);
        EXPECT_EQ (shown[i].trackName, expected[i].trackName);
        // The names must match the lanes, so a made-up name such as "Track 3", from position 2, is
        // the same in both views.
        EXPECT_TRUE (lanes.contains (shown[i].trackName)) << "named as the arrangement names its lane: " << lanes.joinIntoString (", ");
        EXPECT_EQ (shown[i].track, expected[i].track);
        EXPECT_EQ (shown[i].trackKey, expected[i].key) << "one chain a track, whatever its name";
        EXPECT_TRUE (shown[i].onTrack);
    }
}
