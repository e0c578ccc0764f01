/*
 * Tests how groupDevices decides which device entries are one and the same plugin. Each input gets
 * a group number, counted from 0 in order of first appearance, and each group gets a display name.
 * Equal identifiers join first; names then join groups across formats, but only where the result
 * is unambiguous. The tables give the expected group number for each input position.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/DeviceGroups.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

// Goes through groupInputOf as for a real project device, so that the tests also cover how names
// and identifiers are prepared for comparison.
DeviceGroupInput in (std::string format, std::string name, std::string id = {}, std::string vendor = {})
{
    return groupInputOf (device (std::move (format), std::move (name), std::move (id), std::move (vendor)));
}

TEST (DeviceGroups, WhichInputsAreOnePlugin)
{
    struct Case
    {
        const char* what;
        std::vector<DeviceGroupInput> inputs;
        std::vector<std::int32_t> groups;
    };
    const auto vst3A = "vst3:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    const auto vst3B = "vst3:BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";
    // A shared name joins entries unless it would merge two identifiers of one format or two
    // makers. With vst2:1, vst2:2 and a VST3 all called Comp, the VST3 could belong to either, so
    // all three stay apart. An entry without a maker does not conflict with one that has it.
    // vst2:0 counts as no identifier: it neither joins by itself nor prevents a join by name. For
    // AAX the last part of the id may differ if the names agree. Built-in devices ignore names.
    const Case cases[] = {
        { "one identifier, two spellings", { in ("vst3", "Serum", vst3A), in ("vst3", "SERUM x64", vst3A) }, { 0, 0 } },
        { "a VST2 and a VST3 of one name and one maker",
          { in ("vst2", "Serum", "vst2:1", "Xfer"), in ("vst3", "Serum", vst3A) }, { 0, 0 } },
        { "two VST3 class ids under one name", { in ("vst3", "Serum", vst3A), in ("vst3", "Serum", vst3B) }, { 0, 1 } },
        { "two makers under one name", { in ("vst2", "Comp", "vst2:1", "A"), in ("vst3", "Comp", vst3A, "B") }, { 0, 1 } },
        { "two makers, equal identifiers still join",
          { in ("vst3", "Comp", vst3A, "A"), in ("vst3", "Comp", vst3A, "B"), in ("vst2", "Comp", "vst2:1") }, { 0, 0, 1 } },
        { "one maker given by some devices only",
          { in ("vst2", "Comp", "vst2:1", "A"), in ("vst3", "Comp", vst3A), in ("vst2", "Comp", "vst2:0", "A") }, { 0, 0, 0 } },
        { "two identifiers in one format, one in another",
          { in ("vst2", "Comp", "vst2:1"), in ("vst2", "Comp", "vst2:2"), in ("vst3", "Comp", vst3A) }, { 0, 1, 2 } },
        { "id-less devices of one name", { in ("vst2", "Pad", "vst2:0"), in ("unknown", "pad"), in ("vst2", "PAD") }, { 0, 0, 0 } },
        { "vst2:0 never joins by identifier", { in ("vst2", "One", "vst2:0"), in ("vst2", "Two", "vst2:0") }, { 0, 1 } },
        { "AAX ids that differ in their last part, one name",
          { in ("aax", "Verb", "aax:Ab:Cd:1"), in ("aax", "Verb", "aax:Ab:Cd:2") }, { 0, 0 } },
        { "AAX ids that differ in their last part, two names",
          { in ("aax", "Verb", "aax:Ab:Cd:1"), in ("aax", "Hall", "aax:Ab:Cd:2") }, { 0, 1 } },
        { "an AAX id without two colons has no base",
          { in ("aax", "Verb", "aax:AbCd:1"), in ("aax", "Verb", "aax:AbCd:2") }, { 0, 1 } },
        { "built-in devices join by identifier only",
          { in ("builtin", "EQ Eight", "builtin:ableton:eq8"), in ("builtin", "EQ Eight", "builtin:ableton:eq8"),
            in ("builtin", "EQ Eight", "builtin:ableton:eq8b"), in ("vst3", "builtin:ableton:eq8") },
          { 0, 0, 1, 2 } },
        { "an empty list", {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (groupDevices (c.inputs).groupOf, c.groups) << c.what;
}

TEST (DeviceGroups, AGroupClaimedByTwoNamesIsMergedThroughNeither)
{
    const auto a = "vst3:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    const auto c = "vst3:CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC";
    // Group of a is named "Alpha" and "Beta"; each name holds two groups: both are blocked.
    const std::vector<DeviceGroupInput> blocked {
        in ("vst3", "Alpha", a), in ("vst3", "Beta", a), in ("vst2", "Alpha", "vst2:7"), in ("vst2", "Beta", "vst2:8"),
    };
    EXPECT_EQ (groupDevices (blocked).groupOf, (std::vector<std::int32_t> { 0, 0, 1, 2 }));

    // "Gamma" has only the group of c and an id-less member: it merges even though that group
    // also belongs to "Delta" with several groups.
    const std::vector<DeviceGroupInput> oneGroup {
        in ("vst3", "Gamma", c), in ("vst3", "Delta", c), in ("vst2", "Delta", "vst2:9"), in ("clap", "Gamma"),
    };
    EXPECT_EQ (groupDevices (oneGroup).groupOf, (std::vector<std::int32_t> { 0, 0, 0, 0 }));
}

TEST (DeviceGroups, GroupNamesAreTheMostFrequentSpelling)
{
    const auto id = "vst3:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    const auto groups = groupDevices ({ in ("vst3", "serum", id), in ("vst3", "Serum", id), in ("vst3", "Serum", id),
                                        in ("vst3", "Zeta", "vst3:1"), in ("vst3", "Alpha", "vst3:1") });
    // The names are indexed by group number. "Serum" wins with two uses against one; Zeta and
    // Alpha have one use each, and Alpha sorts first.
    EXPECT_EQ (groups.names, (std::vector<std::string> { "Serum", "Alpha" })) << "a tie goes to the smaller text";

    const auto single = groupDevices ({ in ("vst2", "Solo") });
    EXPECT_EQ (single.groupOf, (std::vector<std::int32_t> { 0 }));
    EXPECT_EQ (single.names, (std::vector<std::string> { "Solo" }));
}

TEST (DeviceGroups, InstalledPluginsJoinTheirDevices)
{
    // An installed file and a project device are compared in the same form: "Serum_x64.dll" and
    // "Serum.vst3" both come down to Serum once the ending and the 64-bit mark are gone.
    const auto inputs = std::vector<DeviceGroupInput> {
        in ("vst2", "Serum_x64.dll", "vst2:1", "Xfer Records"),
        groupInputOf (installed ("vst3", "Serum.vst3", "Xfer Records", "vst3:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")),
    };
    EXPECT_EQ (groupDevices (inputs).groupOf, (std::vector<std::int32_t> { 0, 0 }));
}
} // namespace
} // namespace tonvik
