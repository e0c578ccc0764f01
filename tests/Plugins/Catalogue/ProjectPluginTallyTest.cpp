/*
 * Checks the tally for one list of devices: their groups, their install states and which groups
 * are missing. The scan is indexed first and the tally works on that index. It must group the
 * devices just as groupDevices does when given the devices and all installed plugins together,
 * although it reports only the installed plugins that a device meets.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/ProjectPluginTally.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using State = DeviceInstallState;

TEST (ProjectPluginTally, GroupsWithTheInstalledPluginsTheDevicesMeetAsWithAllOfThem)
{
    // "Alpha" meets its VST3 by id, and through that bundle's name the CLAP beside it; "Beta"
    // meets nothing.
    const auto scan = scanOf ({
        installed ("clap", "Unrelated.clap"),
        installed ("clap", "Alpha Pro.clap"),
        installed ("vst3", "Alpha Pro.vst3", "", "vst3:00000000000000000000000000000001"),
        installed ("vst3", "Beta Other.vst3"),
    });
    const std::vector<ProjectDevice> devices { device ("vst3", "Alpha", "vst3:00000000000000000000000000000001"),
                                               device ("vst2", "Beta"), device ("builtin", "EQ", "builtin:ableton:eq") };
    const auto index = indexInstalledPlugins (scan);
    const auto tally = tallyProjectPlugins (devices, index);

    // Builds the full grouping to compare with. The devices go in before the plugins, so the first
    // three entries of groupOf belong to them.
    std::vector<DeviceGroupInput> all;
    for (const auto& d : devices)
        all.push_back (groupInputOf (d));
    for (const auto& p : scan.plugins)
        all.push_back (groupInputOf (p));
    const auto groups = groupDevices (all);
    EXPECT_EQ (tally.groupOf, (std::vector<std::int32_t> (groups.groupOf.begin(), groups.groupOf.begin() + 3)));
    EXPECT_EQ (tally.groupNames[(std::size_t) tally.groupOf[0]], groups.names[(std::size_t) groups.groupOf[0]]);
    // Each pair holds a position in scan.plugins and a group. Positions 1 and 2 are the two Alpha
    // Pro entries; Unrelated at 0 and Beta Other at 3 meet no device and are absent.
    EXPECT_EQ (tally.installedGroups, (std::vector<std::pair<std::size_t, std::int32_t>> { { 1, tally.groupOf[0] }, { 2, tally.groupOf[0] } }));

    EXPECT_EQ (tally.states, (std::vector<State> { State::installed, State::missing, State::builtIn }));
    EXPECT_TRUE (tally.canCheck);
    EXPECT_EQ (tally.pluginCount, 2) << "the DAW's device is no plugin";
    // Beta stays missing although Beta Other is installed: part of a name is no match.
    EXPECT_EQ (tally.missingGroups, (std::vector<std::int32_t> { tally.groupOf[1] }));
}

TEST (ProjectPluginTally, NothingIsMissingWhereTheScanCannotTell)
{
    const std::vector<ProjectDevice> devices { device ("vst3", "Gone"), device ("vst3", "Gone too") };
    auto scan = scanOf ({});
    scan.pluginsChecked = false;
    // No scan held, and one that has not listed the plugin folders.
    for (const auto& index : { InstalledPluginIndex(), indexInstalledPlugins (scan) })
    {
        const auto tally = tallyProjectPlugins (devices, index);
        EXPECT_FALSE (tally.canCheck);
        EXPECT_EQ (tally.pluginCount, 2);
        EXPECT_TRUE (tally.missingGroups.empty());
        EXPECT_EQ (tally.states, (std::vector<State> { State::unknown, State::unknown }));
    }

    const auto nothingInstalled = scanOf ({});
    // The flag is set this time, so the same two devices turn from unknown to missing, each in a
    // group of its own.
    const auto tally = tallyProjectPlugins (devices, indexInstalledPlugins (nothingInstalled));
    EXPECT_EQ (tally.missingGroups.size(), 2u) << "a walk that found nothing answers";
}
} // namespace
} // namespace tonvik
