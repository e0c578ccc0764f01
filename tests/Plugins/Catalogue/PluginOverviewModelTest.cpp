/*
 * Feeds small sets of device rows to makePluginOverviewModel and checks the rows that come back,
 * with their counts, maker, type, formats, install status and project list. Model gathers the
 * inputs in vectors that belong together by index; make() fills in missing keys and states and
 * runs the code under test, and only() does the same for tests that expect a single row. The last
 * two tests check the helpers for unique names and maker keys without a model.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/PluginOverviewModel.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using DeviceRow = TonvikPluginCountQueries::DeviceRow;
using State = DeviceInstallState;

DeviceRow row (std::int64_t id, std::int64_t project, std::optional<std::int64_t> trackId, ProjectDevice d,
               std::optional<std::string> role = "instrument")
{
    DeviceRow r;
    r.id = id;
    r.projectId = project;
    r.trackId = trackId;
    d.role = std::move (role);
    // Has to stand before the move below, which leaves d.name unspecified.
    r.nameKey = pluginNameKey (d.name);
    r.device = std::move (d);
    return r;
}

TonvikStudioQueries::ProjectName named (std::int64_t id, const char* name, const char* format = "ableton")
{
    TonvikStudioQueries::ProjectName project;
    project.projectId = id;
    project.name = name;
    project.sourceFormat = format;
    project.applicationVersion = "11.3";
    return project;
}

/** Everything in one group "k|" unless keys are given; states default to unknown. */
struct Model
{
    // keys, states and files run parallel to devices by index. keys may be shorter: a device past
    // its end belongs to no group.
    std::vector<DeviceRow> devices;
    std::vector<std::string> keys;
    std::vector<State> states;
    std::vector<InstalledFiles> files;
    std::vector<TonvikStudioQueries::ProjectName> names;
    std::map<std::int64_t, std::int32_t> years;
    const InstalledPluginScan* scan = nullptr;
    // Adds up over all make() calls of one model; nothing sets it back to 0.
    int yearQuestions = 0;

    PluginOverviewModelResult make()
    {
        // The defaults are filled in once and then stay. A model used again with other devices
        // keeps the keys and states of its first make() unless the test sets them.
        if (keys.empty())
            keys.assign (devices.size(), "k|");
        if (states.empty())
            states.assign (devices.size(), State::unknown);
        std::map<std::string, std::string> groupNames;
        for (const auto& key : keys)
            if (! key.empty())
                groupNames[key] = "Name of " + key;
        const auto newest = [this] (std::int64_t id) -> std::optional<std::int32_t>
        {
            ++yearQuestions;
            const auto year = years.find (id);
            return year != years.end() ? std::optional<std::int32_t> (year->second) : std::nullopt;
        };
        // 7 is the library's project count, which does not depend on the devices. Project 1 is the
        // one project with a uid.
        return makePluginOverviewModel (devices, keys, groupNames, states, names, scan, 7, files, { { 1, "uid-1" } }, newest);
    }

    PluginOverviewRow only()
    {
        auto result = make();
        EXPECT_EQ (result.state.rows.size(), 1u);
        // ASSERT cannot be used in a function that returns a value, so the test goes on after a
        // wrong count. The default row then avoids front() on an empty vector, which is undefined.
        return result.state.rows.empty() ? PluginOverviewRow() : result.state.rows.front();
    }
};
} // namespace

TEST (PluginOverviewModel, GroupsCountProjectsTracksAndUncheckedUses)
{
    Model model;
    model.devices = { row (10, 1, 100, device ("vst3", "Synth")), row (11, 1, 100, device ("vst3", "Synth")),
                      row (12, 1, std::nullopt, device ("vst3", "Synth")), row (13, 2, 200, device ("vst3", "Synth")),
                      row (14, 2, 201, device ("vst3", "Other")), row (15, 3, 300, device ("vst3", "Past the keys")) };
    // One key fewer than devices, so device 15 has none. Group "b|" holds devices 10 to 13 with
    // projects 1, 1, 1, 2 and tracks 100, 100, none, 200, which makes two projects and two tracks.
    model.keys = { "b|", "b|", "b|", "b|", "a|" };
    model.states = { State::installed, State::installed, State::builtIn, State::unknown, State::missing, State::missing };
    const auto result = model.make();

    EXPECT_EQ (result.state.libraryProjectCount, 7);
    EXPECT_FALSE (result.state.counting);
    ASSERT_EQ (result.state.rows.size(), 2u) << "the device past the keys is in no row";
    // "a|" comes first although its device stands after those of "b|": rows do not follow the
    // order of the devices.
    EXPECT_EQ (result.state.rows[0].key, "a|");
    const auto& b = result.state.rows[1];
    EXPECT_EQ (b.name, "Name of b|");
    EXPECT_EQ (b.projectCount, 2);
    EXPECT_EQ (b.trackCount, 2) << "a device on a channel has no track";
    // Project 1 counts through its built-in device 12, although devices 10 and 11 are installed,
    // and project 2 through the unknown state of device 13.
    EXPECT_EQ (b.uncheckedProjectCount, 2);
    EXPECT_EQ (result.rowDevices.at ("b|"), (std::vector<std::int64_t> { 10, 11, 12, 13 }));

    Model none;
    const auto empty = none.make();
    EXPECT_TRUE (empty.state.rows.empty());
    EXPECT_TRUE (empty.rowDevices.empty());
    EXPECT_EQ (empty.state.libraryProjectCount, 7);

    Model unkeyed;
    unkeyed.devices = { row (1, 1, 1, device ("vst3", "Synth")) };
    // A list with one empty key is not an empty list, so make() does not replace it with "k|" and
    // the device stays without a group.
    unkeyed.keys = { "" };
    EXPECT_TRUE (unkeyed.make().state.rows.empty());
}

TEST (PluginOverviewModel, MakerAndTypeComeFromTheDevicesOrTheCatalogue)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> nameAndVendor;
        const char* maker;
        const char* type;
    };
    // Makers named by the devices go before the catalogue's. A catalogue type counts as a vote
    // when the device names no maker or one with the same maker key. In the case with two
    // catalogue entries of one vote each, the smaller maker name wins, but the two types cancel
    // each other out.
    const Case cases[] = {
        { "most votes", { { "Synth", "X" }, { "Synth", "Y" }, { "Synth", "X" } }, "X", "" },
        { "a tie goes to the smaller", { { "Synth", "B" }, { "Synth", "A" } }, "A", "" },
        { "the catalogue without device makers", { { "Diva", "" } }, "u-he", "synthesizer" },
        { "two to one", { { "Diva", "" }, { "Diva", "" }, { "Arcade", "" } }, "u-he", "synthesizer" },
        { "a tie of types gives none", { { "Diva", "" }, { "Arcade", "" } }, "Output", "" },
        { "another maker votes no type", { { "Diva", "Someone Else" } }, "Someone Else", "" },
        { "the same maker in other spelling votes", { { "Diva", "U-He GmbH" } }, "U-He GmbH", "synthesizer" },
    };
    for (const auto& c : cases)
    {
        Model model;
        std::int64_t id = 0;
        for (const auto& [name, vendor] : c.nameAndVendor)
            model.devices.push_back (row (++id, 1, 1, device ("vst3", name, {}, vendor)));
        const auto found = model.only();
        EXPECT_EQ (found.maker, c.maker) << c.what;
        EXPECT_EQ (found.subtype, c.type) << c.what;
    }
}

TEST (PluginOverviewModel, FormatsStatusAndRoles)
{
    Model formats;
    // The AU device comes first, yet VST3 leads the list: the labels have an order of their own.
    // Devices 3 to 5 have an unknown format and give a single AAX between them, which can come
    // only from their third argument.
    formats.devices = { row (1, 1, 1, device ("au", "Synth")), row (2, 1, 1, device ("vst3", "Synth")),
                        row (3, 1, 1, device ("unknown", "Synth", "aax:1:2:3")), row (4, 1, 1, device ("unknown", "Synth", "x-aax:1")),
                        row (5, 1, 1, device ("unknown", "Synth", "aax")) };
    EXPECT_EQ (formats.only().formats, juce::StringArray ({ "VST3", "AU", "AAX" }));

    struct Case
    {
        std::vector<State> states;
        PluginOverviewStatus status;
    };
    // A missing use beside an installed one gives partly, with or without another format. Without
    // an installed use, another format wins over missing, and missing wins over unknown. Built-in
    // and unknown uses alone leave the status unknown.
    const Case cases[] = {
        { { State::installed, State::missing }, PluginOverviewStatus::partly },
        { { State::otherFormat }, PluginOverviewStatus::otherFormat },
        // "Installed as" would name a format the projects use, and "partly" a file of another one.
        { { State::installed, State::otherFormat }, PluginOverviewStatus::installed },
        { { State::installed, State::otherFormat, State::missing }, PluginOverviewStatus::partly },
        { { State::otherFormat, State::missing }, PluginOverviewStatus::otherFormat },
        { { State::missing, State::unknown }, PluginOverviewStatus::missing },
        { { State::unknown, State::builtIn }, PluginOverviewStatus::unknown },
        { { State::installed }, PluginOverviewStatus::installed },
    };
    for (const auto& c : cases)
    {
        Model model;
        // Each device sits in a project of its own, so the status is drawn from uses in several
        // projects.
        for (std::size_t i = 0; i < c.states.size(); ++i)
            model.devices.push_back (row ((std::int64_t) i, (std::int64_t) i, 1, device ("vst3", "Synth")));
        model.states = c.states;
        EXPECT_EQ (model.only().status, c.status) << (int) c.status;
    }

    Model roles;
    // A role other than instrument makes the plugin an effect; the device without a role adds
    // neither flag.
    roles.devices = { row (1, 1, 1, device ("vst3", "Synth"), "noteFX"), row (2, 1, 1, device ("vst3", "Synth"), std::nullopt) };
    auto found = roles.only();
    EXPECT_FALSE (found.isInstrument);
    EXPECT_TRUE (found.isEffect);
    // keys and states still hold two entries from the first only(); the second entry now belongs
    // to no device.
    roles.devices = { row (1, 1, 1, device ("vst3", "Synth"), std::nullopt) };
    found = roles.only();
    EXPECT_FALSE (found.isInstrument || found.isEffect);
}

TEST (PluginOverviewModel, ProjectsAreListedNewestFirstThenByName)
{
    Model model;
    for (std::int64_t id = 1; id <= 6; ++id)
        model.devices.push_back (row (id, id, id, device ("vst3", "Synth")));
    // Project 6 has devices and a year but no name here, which is how a removed project looks to
    // the model.
    model.names = { named (1, "undated"), named (2, "Beta"), named (3, "alpha"), named (4, "old"), named (5, "Another undated") };
    model.years = { { 2, 2023 }, { 3, 2023 }, { 4, 2020 }, { 6, 2024 } };
    const auto found = model.only();

    EXPECT_EQ (found.projectCount, 6) << "a removed project counts but is not listed";
    EXPECT_EQ (found.newestYear, 2023) << "the removed project's year takes no part";
    EXPECT_EQ (model.yearQuestions, 5) << "once per listed project";
    std::vector<std::string> order;
    for (const auto& project : found.projects)
        order.push_back (project.name.toStdString());
    // Both projects of 2023 come first, and "alpha" stands before "Beta" because case is ignored;
    // by plain bytes the capital B would win. Projects without a year follow after 2020, again by
    // name.
    EXPECT_EQ (order, (std::vector<std::string> { "alpha", "Beta", "old", "Another undated", "undated" }));
    EXPECT_EQ (found.projects[0].year, 2023);
    EXPECT_FALSE (found.projects[4].year.has_value());
    // The last project is "undated" with id 1, the one that make() gives a uid; the one before it
    // has id 5.
    EXPECT_EQ (found.projects[4].uid, "uid-1");
    EXPECT_EQ (found.projects[3].uid, "") << "no uid in the map";
    EXPECT_EQ (found.projects[0].format, "ableton");
    EXPECT_EQ (found.projects[0].version, "11.3");
}

TEST (PluginOverviewModel, InstalledFilesFormatsAndSimilarNamesNeedAScan)
{
    const juce::File bundleFolder (freshFolder ("bundles").string());
    const auto vst3 = bundleFolder.getChildFile ("Synth.vst3"), au = bundleFolder.getChildFile ("Synth.component");
    // The bundles must exist on disk, because the install time checked below is taken from them.
    ASSERT_TRUE (vst3.createDirectory() && au.createDirectory());

    auto other = installed ("au", "Synth.component");
    other.path = au.getFullPathName().toStdString();
    auto same = installed ("vst3", "Synth.vst3");
    same.path = vst3.getFullPathName().toStdString();
    auto scan = scanOf ({ other, same, installed ("vst3", "Synth 2.vst3") });
    buildVersionBases (scan);

    Model model;
    model.devices = { row (1, 1, 1, device ("vst2", "Synth")), row (2, 1, 1, device ("vst2", "Synth")) };
    model.states = { State::otherFormat, State::otherFormat };
    // The AU path belongs to both devices but is listed once in pluginFiles. The formats again
    // come in label order, VST3 before AU, although the AU file is found first.
    model.files = { { other.path }, { other.path, same.path } };
    // The model keeps a bare pointer, so the scan has to outlive the make() calls that use it.
    model.scan = &scan;
    auto found = model.only();
    EXPECT_EQ (found.pluginFiles, juce::StringArray (juce::String (other.path), juce::String (same.path)));
    EXPECT_EQ (found.installedFormats, juce::StringArray ({ "VST3", "AU" }));
    ASSERT_TRUE (found.installedAt.has_value()) << "a bundle made now is a plausible install time";
    EXPECT_TRUE (plausibleInstallMillis (*found.installedAt));
    EXPECT_TRUE (found.similarInstalled.isEmpty()) << "only for missing plugins";

    // Same devices and same scan, now missing and without files: the format and time fields become
    // empty, and the similar name "Synth 2" appears.
    model.states = { State::missing, State::missing };
    model.files = {};
    found = model.only();
    EXPECT_TRUE (found.installedFormats.isEmpty());
    EXPECT_FALSE (found.installedAt.has_value());
    EXPECT_TRUE (found.similarInstalled.contains ("Synth 2")) << found.similarInstalled.joinIntoString (",");

    // The status comes from the states and needs no scan. Installed formats and the install time
    // stay empty even though the first device still names an existing file.
    model.scan = nullptr;
    model.states = { State::otherFormat, State::missing };
    model.files = { { other.path }, {} };
    found = model.only();
    EXPECT_EQ (found.status, PluginOverviewStatus::otherFormat);
    EXPECT_TRUE (found.installedFormats.isEmpty() && found.similarInstalled.isEmpty());
    EXPECT_FALSE (found.installedAt.has_value());

    // Months count from 0 in juce::Time, so this is 1 June 1985, and the accepted date below is 1
    // January 1990. The value 0 is the start of 1970 and is refused as well.
    EXPECT_FALSE (plausibleInstallMillis (juce::Time (1985, 5, 1, 0, 0).toMilliseconds()));
    EXPECT_FALSE (plausibleInstallMillis (0));
    EXPECT_TRUE (plausibleInstallMillis (juce::Time (1990, 0, 1, 0, 0).toMilliseconds()));
}

TEST (PluginOverviewModel, NamesAreUniqueUnlessNumberedOrSharedWithAnotherKey)
{
    // A key is a row of members that each end in "|". A "#" followed by digits alone marks a
    // numbered key, which is not unique; "#x2" is no such number.
    EXPECT_EQ (uniquePluginNames ({ "a|", "b|", "c|#x2" }), (std::vector<bool> { true, true, true }));
    EXPECT_EQ (uniquePluginNames ({ "a|", "a|#2" }), (std::vector<bool> { false, false })) << "the first holds the same member";
    EXPECT_EQ (uniquePluginNames ({ "a|#12" }), (std::vector<bool> { false }));
    // The first two keys share the member "b|", so neither name is unique, while "d|" stands in no
    // other key.
    EXPECT_EQ (uniquePluginNames ({ "a|b|", "b|c|", "d|" }), (std::vector<bool> { false, false, true }));
    // "b|" stands inside "ab|" as well: a member is found anywhere, not only at a piece's start.
    EXPECT_EQ (uniquePluginNames ({ "b|", "ab|" }), (std::vector<bool> { false, true }));
    EXPECT_EQ (uniquePluginNames ({ "x" }), (std::vector<bool> { true }));
}

TEST (PluginOverviewModel, MakerKeysDropPunctuationCaseAndLegalForms)
{
    // Legal forms are dropped at the front of a name as well as at its end, and a name made of
    // nothing else gives an empty key. Letters outside ASCII are dropped too: the two UTF-8 bytes
    // c3 84 vanish, and the key starts with the "r" after them.
    const std::pair<const char*, const char*> cases[] = {
        { "Native Instruments GmbH", "nativeinstruments" }, { "Xfer Records, Inc.", "xferrecords" }, { "u-he", "uhe" },
        { "AG Audio", "audio" }, { "Co.", "" }, { "\xc3\x84rger Sound", "rgersound" }, { "", "" },
    };
    for (const auto& [maker, key] : cases)
        EXPECT_EQ (makerKey (maker), key) << maker;
}
} // namespace tonvik::test
