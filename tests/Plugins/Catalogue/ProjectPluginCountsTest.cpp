/*
 * Checks how stored device rows become plugin counts per project, and how plugin groups get keys
 * that a saved filter can use again. countProjectPlugins takes projects, rows, the ids of current
 * projects and an optional scan; it returns counts and group maps, and fills the states and files
 * passed by pointer. States and group keys run parallel to the rows, so the order of the rows in
 * the fixture fixes the expected lists. resolvePluginFilterKey then maps a key from an earlier run
 * to the groups of the next one.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using State = DeviceInstallState;
using Row = TonvikPluginCountQueries::DeviceRow;

// Shared by the Serum rows and the installed Serum.vst3. With "|" appended it is also the group
// key expected below.
const std::string serumId = "vst3:56535458536572736572756D00000000";

Row row (std::int64_t projectId, ProjectDevice device)
{
    // The counter is shared by all tests in the process and runs on with each fixture built, so
    // ids are unique but their values depend on which tests ran before. Expectations must not name
    // a row id.
    static std::int64_t nextId = 0;
    Row r;
    r.id = ++nextId;
    r.projectId = projectId;
    r.device = std::move (device);
    return r;
}

// Flattens the map to one line per key, such as "vst2:keys:| = 5", so that a mismatch prints as
// readable text. Map and set are both ordered, which keeps the text the same from run to run.
std::string keysOf (const std::map<std::string, std::set<std::int64_t>>& projectsByGroup)
{
    std::string text;
    for (const auto& [key, projects] : projectsByGroup)
    {
        text += key;
        text += " =";
        for (const auto id : projects)
        {
            text += ' ';
            text += std::to_string (id);
        }
        text += '\n';
    }
    return text;
}

/** A library of one scan's worth of cases, project by project. */
struct CountFixture
{
    std::vector<PluginCountProject> projects {
        { 1, "ableton" }, { 2, "reaper" }, { 3, "mpc" }, { 4, "bitwig" }, { 5, "cubase" }, { 7, "ableton" },
    };
    // Project 2 is listed above but is not current, so its count stays unknown. Project 6 is the
    // reverse: current here, absent from the list, and therefore without any count.
    std::set<std::int64_t> current { 1, 3, 4, 5, 6, 7 };
    // Eleven rows, whose positions matter: a row added or moved here also shifts the expected
    // states and deviceGroupKeys.
    std::vector<Row> rows {
        // 1: one installed plugin, one missing one and a device of the DAW.
        row (1, device ("vst3", "Serum", serumId)),
        row (1, device ("vst2", "Lost", "", "Gone Audio")),
        row (1, device ("builtin", "EQ Eight", "builtin:ableton:eq8")),
        // 2: stored by an older calculation; 3: a format without plugin reader.
        row (2, device ("vst3", "Serum", serumId)),
        row (3, device ("vst3", "Serum", serumId)),
        // 4: the DAW's own devices only.
        row (4, device ("builtin", "Phase-4", "builtin:bitwig:phase4")),
        // 5: one row of the plugin found by its file, one not: the plugin is not missing.
        row (5, device ("vst2", "Keys", "", "", "C:\\VST\\Keys.dll")),
        row (5, device ("vst2", "Keys", "", "", "C:\\VST\\Other.dll")),
        // 6: removed by the user.
        row (6, device ("vst3", "Serum", serumId)),
        // 7: one device that cannot be checked, one that is missing.
        row (7, device ("au", "Broken", "au:aumu:x")),
        row (7, device ("vst3", "Gone", "vst3:11111111111111111111111111111111")),
    };
    // Keys.vst is what makes the row with Keys.dll installed, so the file extensions need not
    // agree, while Other.dll finds nothing.
    InstalledPluginScan scan = scanOf ({ installed ("vst3", "Serum.vst3", "Xfer Records", serumId), installed ("vst2", "Keys.vst") });
};

TEST (ProjectPluginCounts, CountsTheKnownProjectsAgainstTheScan)
{
    const CountFixture library;
    // Starts with one stale entry to show that the call replaces the content instead of appending:
    // eleven states come back, not twelve.
    std::vector<State> states { State::builtIn };
    const auto result = countProjectPlugins (library.projects, library.rows, library.current, &library.scan, &states, nullptr);

    const auto count = [&] (std::int64_t id) { return result.counts.at (id); };
    EXPECT_EQ (result.counts.size(), library.projects.size());
    // Three rows but two plugins, as the DAW's EQ Eight is not counted. Serum is installed, which
    // leaves Lost as the one missing, with its name key and vendor.
    EXPECT_EQ (count (1), (PluginCount { true, true, 2, 1, { "Lost" }, { { "lost", "Gone Audio" } } }));
    EXPECT_EQ (count (2), PluginCount {});
    EXPECT_EQ (count (3), PluginCount {});
    // A known count of zero differs from the default PluginCount of projects 2 and 3, which means
    // not known.
    EXPECT_EQ (count (4), (PluginCount { true, true, 0, 0, {}, {} }));
    // Both rows fall into the group "vst2:keys:|". One of them is installed, so there is 1 plugin
    // and 0 missing.
    EXPECT_EQ (count (5), (PluginCount { true, true, 1, 0, {}, {} }));
    // Broken cannot be checked, which turns the second flag off, yet Gone is still reported: 2
    // plugins, 1 missing.
    EXPECT_EQ (count (7), (PluginCount { true, false, 2, 1, { "Gone" }, { { "gone", "" } } }));

    // Each row gets a state, also those of projects 2, 3 and 6, whose plugins are not counted.
    EXPECT_EQ (states, (std::vector<State> { State::installed, State::missing, State::builtIn, State::installed, State::installed,
                                             State::builtIn, State::installed, State::missing, State::installed, State::unknown,
                                             State::missing }));

    // Projects whose count is not known, and removed ones, use nothing.
    const std::string serumKey = "vst3:56535458536572736572756D00000000|";
    EXPECT_EQ (keysOf (result.projectsByGroup), "au:aumu:x| = 7\n"
                                                "vst2:keys:| = 5\n"
                                                "vst2:lost:Gone Audio| = 1\n"
                                                "vst3:11111111111111111111111111111111| = 7\n"
                                                "vst3:56535458536572736572756D00000000| = 1\n");
    // An empty key marks a row that counts for no group: the DAW's own devices and the rows of
    // projects 2, 3 and 6.
    EXPECT_EQ (result.deviceGroupKeys, (std::vector<std::string> { serumKey, "vst2:lost:Gone Audio|", "", "", "", "", "vst2:keys:|",
                                                                   "vst2:keys:|", "", "au:aumu:x|",
                                                                   "vst3:11111111111111111111111111111111|" }));
    EXPECT_EQ (result.groupNames.at (serumKey), "Serum");
    // Names and formats are kept for the DAW's devices too, although their rows have an empty key
    // and projectsByGroup leaves them out.
    EXPECT_EQ (result.groupNames.at ("builtin:ableton:eq8|"), "EQ Eight");
    EXPECT_EQ (result.groupFormats.at (serumKey), (std::set<std::string> { "vst3" }));
    EXPECT_EQ (result.groupFormats.at ("builtin:bitwig:phase4|"), (std::set<std::string> { "builtin" }));
    EXPECT_TRUE (result.groupVendors.empty()) << "no two used plugins share a name";
}

// A null scan and a scan with pluginsChecked off must give the same result: plugins are still
// counted, but none is called missing.
TEST (ProjectPluginCounts, WithoutAUsableScanNothingIsChecked)
{
    const CountFixture library;
    auto notListed = library.scan;
    notListed.pluginsChecked = false;
    for (const InstalledPluginScan* scan : std::vector<const InstalledPluginScan*> { nullptr, &notListed })
    {
        std::vector<State> states;
        // The two outputs differ here: states is filled with unknown for each row, even for the
        // DAW's devices, while files keeps its earlier entry.
        std::vector<InstalledFiles> files { { "kept" } };
        const auto result = countProjectPlugins (library.projects, library.rows, library.current, scan, &states, &files);
        EXPECT_EQ (result.counts.at (1), (PluginCount { true, false, 2, 0, {}, {} }));
        EXPECT_EQ (result.counts.at (4), (PluginCount { true, false, 0, 0, {}, {} }));
        EXPECT_EQ (result.counts.at (7), (PluginCount { true, false, 2, 0, {}, {} }));
        EXPECT_EQ (states, std::vector<State> (library.rows.size(), State::unknown));
        EXPECT_EQ (files, std::vector<InstalledFiles> { { "kept" } });
    }

    // Folders listed and nothing found in them: every plugin is missing, none unknown.
    const auto emptyScan = scanOf ({});
    std::vector<State> states;
    const auto empty = countProjectPlugins (library.projects, library.rows, library.current, &emptyScan, &states, nullptr);
    // With nothing installed Serum is missing as well as Lost, so project 1 goes from 1 to 2.
    EXPECT_EQ (empty.counts.at (1).missingCount, 2);
    EXPECT_EQ (std::count (states.begin(), states.end(), State::installed), 0);
    EXPECT_GT (std::count (states.begin(), states.end(), State::missing), 0);

    // Null is accepted for the scan and both outputs, and empty input gives empty maps.
    const auto none = countProjectPlugins ({}, {}, {}, nullptr, nullptr, nullptr);
    EXPECT_TRUE (none.counts.empty() && none.projectsByGroup.empty() && none.groupNames.empty() && none.deviceGroupKeys.empty());
}

TEST (ProjectPluginCounts, EqualIdentitiesGetNumberedKeysThatCarryOverToTheNextRun)
{
    // Two makers under one name keep all three apart, two of them with the same identity.
    std::vector<Row> rows { row (1, device ("vst2", "X", "vst2:0", "A")), row (1, device ("vst2", "X", "", "A")),
                            row (2, device ("vst2", "X", "", "B")), row (2, device ("vst3", "Pad", "vst3:2")),
                            row (2, device ("au", "Pad", "au:aumu:Pad_:Makr")) };
    const std::vector<PluginCountProject> projects { { 1, "studioone" }, { 2, "studioone" } };
    // Grouping needs no scan, so the keys can be checked without one.
    const auto first = countProjectPlugins (projects, rows, { 1, 2 }, nullptr, nullptr, nullptr);
    // The first two rows both reduce to the identity vst2:x:A, as vst2:0 is passed over, and the
    // second one takes #2. The two Pad rows name no maker and share one group, whose key lists
    // both identities in sorted order.
    EXPECT_EQ (first.deviceGroupKeys, (std::vector<std::string> { "vst2:x:A|", "vst2:x:A|#2", "vst2:x:B|",
                                                                  "au:aumu:Pad_:Makr|vst3:2|", "au:aumu:Pad_:Makr|vst3:2|" }));
    // A vendor is given only where groups share a name: the three X groups have one, Pad has none.
    EXPECT_EQ (first.groupVendors, (std::map<std::string, std::string> { { "vst2:x:A|", "A" }, { "vst2:x:A|#2", "A" }, { "vst2:x:B|", "B" } }));
    EXPECT_EQ (first.groupFormats.at ("au:aumu:Pad_:Makr|vst3:2|"), (std::set<std::string> { "au", "vst3" }));

    // The next run's groups, as identities by key: the Pad lost its Audio Unit, a CLAP joined it.
    const std::map<std::string, std::set<std::string>> next { { "vst2:x:A|", { "vst2:x:A" } },
                                                              { "clap:pad:|vst3:2|", { "clap:pad:", "vst3:2" } },
                                                              { "vst2:x:B|", { "vst2:x:B" } },
                                                              { "au:aumu:Pad_:Makr|", { "au:aumu:Pad_:Makr" } },
                                                              { "clap:t:|vst2:t#1x:|", { "clap:t:", "vst2:t#1x:" } } };
    // An old key resolves when its identities lead to one group: vst3:2 is now found in the CLAP's
    // group. The old Pad key fails because its two identities have ended up in different groups. A
    // numbered key that is no longer current, such as "vst2:x:A|#2", is not replaced by the
    // unnumbered one.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        { "vst2:x:A|", "vst2:x:A|" },
        { "vst2:x:A|#2", std::nullopt },
        { "vst3:2|", "clap:pad:|vst3:2|" },
        { "au:aumu:Pad_:Makr|vst3:2|", std::nullopt },
        { "vst3:2|vst2:x:B|", std::nullopt },
        { "vst2:x:C|", std::nullopt },
        { "|", std::nullopt },
        { "", std::nullopt },
        // A "#" that ends no number leaves the key's identities to be looked up, itself one of them.
        { "vst2:t#1x:|", "clap:t:|vst2:t#1x:|" },
        { "vst3:2|#", std::nullopt },
    };
    for (const auto& [key, resolved] : cases)
        EXPECT_EQ (resolvePluginFilterKey (key, next), resolved) << key;

    // A current key stays itself, numbered or not; an identity in two groups resolves nowhere.
    const std::map<std::string, std::set<std::string>> twice { { "a|", { "a" } }, { "a|#2", { "a" } } };
    EXPECT_EQ (resolvePluginFilterKey ("a|#2", twice), "a|#2");
    EXPECT_EQ (resolvePluginFilterKey ("a|b|", twice), std::nullopt);
}

TEST (ProjectPluginCounts, AGroupIsMissingOnlyWhenEveryDeviceIs)
{
    const std::map<std::int32_t, std::vector<State>> states {
        { 0, { State::missing, State::missing } },
        { 1, { State::missing, State::installed } },
        { 2, {} },
        { 3, { State::missing, State::builtIn } },
        { 4, { State::missing } },
        { 5, { State::unknown } },
    };
    // Group 2 has no states and is not missing, so a plain "all are missing" test, which is true
    // for an empty list, would be wrong. In group 3 a single builtIn state is enough to keep it
    // out.
    EXPECT_EQ (missingDeviceGroups (states), (std::set<std::int32_t> { 0, 4 }));
}

// The pluginsChecked flag decides, not the number of plugins: an empty scan with the flag set can
// check, while one that lists Serum.vst3 with the flag off cannot.
TEST (ProjectPluginCounts, AScanCanCheckOnceItListedThePluginFolders)
{
    EXPECT_FALSE (pluginScanCanCheckInstallations (InstalledPluginScan {}));
    EXPECT_TRUE (pluginScanCanCheckInstallations (scanOf ({}))) << "folders listed, nothing installed";
    auto notListed = scanOf ({ installed ("vst3", "Serum.vst3") });
    notListed.pluginsChecked = false;
    EXPECT_FALSE (pluginScanCanCheckInstallations (notListed));
    EXPECT_TRUE (pluginScanCanCheckInstallations (scanOf ({ installed ("vst3", "Serum.vst3") })));
}
} // namespace
} // namespace tonvik
