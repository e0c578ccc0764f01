/*
 * Checks how a plugin's project sets are narrowed to a count or a set of ids, and how groups and
 * devices get their text keys. A role number picks one of the sets and the missing flag intersects
 * it with missingProjects. Counting then keeps only shown projects and, when a DAW is named, those
 * whose format equals it.
 */
#include "Plugins/Catalogue/PluginProjectSets.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
TEST (PluginProjectSets, CountsFollowUseMissingAndTheDawFilter)
{
    PluginProjectSets sets;
    sets.projects = { 1, 2, 3, 4 };
    sets.instrumentProjects = { 1, 2 };
    sets.audioEffectProjects = { 3 };
    sets.noteEffectProjects = { 4 };
    sets.missingProjects = { 2, 3 };
    const std::map<std::int64_t, std::string> formats { { 1, "ableton" }, { 2, "reaper" }, { 3, "ableton" } };
    const std::set<std::int64_t> shown { 1, 2, 3, 4, 9 };

    struct Case
    {
        std::int32_t role;
        bool missingOnly;
        std::optional<std::string> daw;
        std::int32_t count;
    };
    // With "ableton", role 0 keeps projects 1 and 3, so 2; project 4 has no format entry and drops
    // out. Role 7, which has no set of its own, counts like role 0.
    const Case cases[] = {
        { 0, false, std::nullopt, 4 }, { 1, false, std::nullopt, 2 }, { 2, false, std::nullopt, 1 },
        { 7, false, std::nullopt, 4 }, { 0, true, std::nullopt, 2 },  { 1, true, std::nullopt, 1 },
        { 0, false, "ableton", 2 },    { 0, false, "cubase", 0 },     { 2, true, "ableton", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (countPluginProjects (sets, c.role, c.missingOnly, shown, c.daw, formats), c.count)
            << c.role << " " << c.missingOnly << " " << c.daw.value_or ("-");
    // An empty shown set means that no project is shown, not that the filter is off.
    EXPECT_EQ (countPluginProjects (sets, 0, false, {}, std::nullopt, formats), 0);
    EXPECT_EQ (countPluginProjects (sets, 0, false, { 2, 4 }, std::nullopt, formats), 2);

    EXPECT_EQ (pickedPluginProjects (sets, 1, true), (std::set<std::int64_t> { 2 }));
    EXPECT_EQ (pickedPluginProjects (sets, 2, false), (std::set<std::int64_t> { 3 }));
    EXPECT_EQ (pickedPluginProjects (sets, 0, false), sets.projects);
}

TEST (PluginProjectSets, GroupKeysNumberRepeatsAndIdentitiesFallBackToNameAndMaker)
{
    // The order inside a group does not matter: { b, a } and { a, b } give the same key, and the
    // later ones get #2 and #3 in input order.
    const auto keys = pluginGroupKeys ({ { "b", "a" }, {}, { "a", "b" }, { "c" }, { "a", "b" } });
    EXPECT_EQ (keys, (std::vector<std::string> { "a|b|", "", "a|b|#2", "c|", "a|b|#3" }));

    ProjectDevice device;
    device.format = "vst2";
    device.name = "Old Synth";
    device.vendor = "Maker";
    device.pluginId = "vst2:0";
    // The id vst2:0 does not serve as an identity, so format, the name passed in and vendor stand
    // in for it.
    EXPECT_EQ (pluginIdentityOf (device, "old synth"), "vst2:old synth:Maker");
    device.pluginId = "vst2:1234";
    EXPECT_EQ (pluginIdentityOf (device, "old synth"), "vst2:1234");
}
} // namespace tonvik::test
