/*
 * Checks two decisions drawn from plugin lookups: which device groups count as missing as a whole,
 * and whether a scan's result can be used to judge installations.
 */
#include "PluginRows.h"

#include "Plugins/ProjectPluginCounts.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using State = DeviceInstallState;

TEST (ProjectPluginCounts, AGroupIsMissingOnlyWhenEveryDeviceIs)
{
    // Group 2 is empty and must not pass as "all missing"; group 5 shows that an unknown state
    // does not count as missing either.
    const std::map<std::int32_t, std::vector<State>> states {
        { 0, { State::missing, State::missing } },
        { 1, { State::missing, State::installed } },
        { 2, {} },
        { 3, { State::missing, State::builtIn } },
        { 4, { State::missing } },
        { 5, { State::unknown } },
    };
    EXPECT_EQ (missingDeviceGroups (states), (std::set<std::int32_t> { 0, 4 }));
}

TEST (ProjectPluginCounts, AScanCanCheckWhenItListedSomething)
{
    EXPECT_FALSE (pluginScanCanCheckInstallations (InstalledPluginScan {}));
    EXPECT_FALSE (pluginScanCanCheckInstallations (scanOf ({})));
    // This listing passes below with the flag untouched, so pluginsChecked alone turns it down.
    auto notListed = scanOf ({ installed ("vst3", "Serum.vst3") });
    notListed.pluginsChecked = false;
    EXPECT_FALSE (pluginScanCanCheckInstallations (notListed));
    EXPECT_TRUE (pluginScanCanCheckInstallations (scanOf ({ installed ("vst3", "Serum.vst3") })));
}
} // namespace
} // namespace tonvik
