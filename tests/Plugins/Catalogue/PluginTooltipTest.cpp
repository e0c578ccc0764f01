/*
 * Pins the exact text of two tooltips: the head for a plugin group, built from a
 * PluginTooltipInput, and the one for a project, built from its PluginCount, its format and an
 * optional scan. In both, similar installed names appear only beside something missing. When a
 * project's count is not known, the format decides the message, which is why the formats with a
 * plugin reader are checked here too.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "Plugins/Catalogue/PluginTooltip.h"
#include "Plugins/Catalogue/SimilarInstalled.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;
using State = DeviceInstallState;

// Formats, roles and DAWs are written here in another order than the head shows them, so the
// expected text does not simply echo the input. Two vendors tie at 2, and Xfer is the one
// expected.
PluginTooltipInput serum()
{
    PluginTooltipInput input;
    input.name = "Serum";
    input.vendorCounts = { { "Xfer", 2 }, { "Xfer Records", 2 }, { "Other", 1 } };
    input.usedFormats = { "au", "vst2" };
    input.installStates = { State::installed };
    input.roles = { "noteFX", "instrument" };
    input.daws = { "REAPER", "Ableton Live" };
    return input;
}

TEST (PluginTooltip, TheHeadNamesMakerFormatsInstallationRoleAndDaws)
{
    EXPECT_EQ (pluginTooltipHead (serum()), "Serum\n"
                                            "Vendor: Xfer\n"
                                            "Used as: VST2, AU\n"
                                            "Installed here: yes\n"
                                            "Role: Instrument, MIDI effect\n"
                                            "DAWs: Ableton Live, REAPER");

    // As text, audioFX sorts before instrument, yet Instrument must still come first: roles follow
    // a display order of their own.
    auto effect = serum();
    effect.roles = { "audioFX", "instrument" };
    EXPECT_TRUE (pluginTooltipHead (effect).contains ("\nRole: Instrument, Effect\n"));

    // Neither builtin nor unknown is named as a format, so the "Used as" line disappears, as does
    // the DAWs line when there are none. Vendor, installation and role keep their lines even
    // without data.
    PluginTooltipInput bare;
    bare.name = "Plain";
    bare.usedFormats = { "builtin", "unknown" };
    EXPECT_EQ (pluginTooltipHead (bare), "Plain\nVendor: unknown\nInstalled here: not checked\nRole: unknown");
}

// A DAW device gives 0 whatever its states are. One installed or otherFormat state is enough for
// 1, even beside a missing one. State 2 needs all states to be missing; an empty list, or missing
// mixed with unknown or builtIn, gives 3.
TEST (PluginTooltip, TheInstallLineFollowsTheGroupsStates)
{
    struct Case
    {
        const char* what;
        std::vector<State> states;
        std::set<std::string> installedFormats;
        std::vector<std::string> similar;
        bool dawDevice;
        std::int32_t state;
        const char* line;
    };
    // At most two similar names are written and the rest become a number, so A, B, C, D ends as
    // "A, B +2". With one state unknown the similar name A is left out, because the group does not
    // count as missing.
    const Case cases[] = {
        { "a DAW's device", { State::missing }, {}, {}, true, 0, "Installed here: DAW device" },
        { "no states", {}, {}, {}, false, 3, "Installed here: not checked" },
        { "installed in another format", { State::otherFormat, State::missing }, {}, {}, false, 1, "Installed here: yes" },
        { "installed formats named", { State::installed }, { "clap", "vst3" }, {}, false, 1, "Installed here: VST3, CLAP" },
        { "missing", { State::missing, State::missing }, {}, {}, false, 2, "Installed here: no" },
        { "missing, one similar name", { State::missing }, {}, { "A" }, false, 2, "Installed here: no (Similar name installed: A)" },
        { "missing, three similar names", { State::missing }, {}, { "A", "B", "C" }, false, 2,
          "Installed here: no (Similar name installed: A, B +1)" },
        { "missing, four similar names", { State::missing }, {}, { "A", "B", "C", "D" }, false, 2,
          "Installed here: no (Similar name installed: A, B +2)" },
        { "one missing, one unknown", { State::missing, State::unknown }, {}, { "A" }, false, 3, "Installed here: not checked" },
        { "missing and built in", { State::missing, State::builtIn }, {}, {}, false, 3, "Installed here: not checked" },
    };
    for (const auto& c : cases)
    {
        PluginTooltipInput input;
        input.name = "P";
        input.installStates = c.states;
        input.installedFormats = c.installedFormats;
        input.similarNames = c.similar;
        input.dawDevice = c.dawDevice;
        EXPECT_EQ (pluginGroupInstallState (input), c.state) << c.what;
        const auto lines = juce::StringArray::fromLines (pluginTooltipHead (input));
        // Index 2 is right only while usedFormats stays empty: the lines are then name, vendor,
        // installation. A "Used as" line would push the installation to index 3.
        EXPECT_EQ (lines[2], c.line) << c.what;
    }
}

// Builds a known count whose missingCount and missingKeys both come from the given names, so the
// three agree. Each key pairs a name's pluginNameKey with an empty vendor.
PluginCount countOf (std::int32_t plugins, bool checked, std::vector<std::string> missing)
{
    PluginCount count;
    count.known = true;
    count.installChecked = checked;
    count.pluginCount = plugins;
    count.missingCount = (std::int32_t) missing.size();
    for (const auto& name : missing)
        count.missingKeys.emplace_back (pluginNameKey (name), "");
    // The move comes last because the size and the loop above still read the names.
    count.missingNames = std::move (missing);
    return count;
}

TEST (PluginTooltip, AProjectsCountSaysWhatIsMissingAndWhatIsInstalledInstead)
{
    auto scan = scanOf ({ installed ("vst3", "Zebra 2.vst3"), installed ("clap", "Zebra 3.clap"), installed ("vst3", "Diva.vst3"), installed ("vst3", "1176 2.vst3") });
    // The version bases are built before any tooltip asks for similar names. Through them a
    // missing Zebra finds Zebra 2 and Zebra 3, and a missing Diva 2 finds Diva.
    buildVersionBases (scan);

    struct Case
    {
        const char* what;
        PluginCount count;
        std::string format;
        // Null means that no scan is held. Plugin and missing numbers come from the count and are
        // still written.
        const InstalledPluginScan* scan;
        const char* tooltip;
    };
    // Five missing names are written out and the rest become a number: seven give five names and
    // "+ 2". Each missing plugin with matches gets its own line of similar names, so Lost adds
    // none.
    const Case cases[] = {
        { "not known, with a reader", PluginCount {}, "reaper", &scan, "Plugin count is not known" },
        { "no plugin data", PluginCount {}, "acid", &scan, "No plugin data for this format" },
        { "tracker modules have none", PluginCount {}, "mpc", nullptr, "No plugin data for this format" },
        { "no plugins", countOf (0, true, {}), "reaper", &scan, "No plugins in this project" },
        { "one of one missing", countOf (1, true, { "Lost" }), "reaper", &scan, "1 plugin, 1 missing\nLost" },
        { "one, nothing missing", countOf (1, true, {}), "reaper", &scan, "1 plugin" },
        { "counted without a scan", countOf (3, false, {}), "reaper", nullptr, "3 plugins" },
        // What was found missing counts even when not every device could be checked.
        { "missing, not fully checked", countOf (3, false, { "Lost" }), "reaper", nullptr, "3 plugins, 1 missing\nLost" },
        { "five missing", countOf (9, true, { "A", "B", "C", "D", "E" }), "reaper", nullptr, "9 plugins, 5 missing\nA, B, C, D, E" },
        { "six missing", countOf (9, true, { "A", "B", "C", "D", "E", "F" }), "reaper", nullptr,
          "9 plugins, 6 missing\nA, B, C, D, E, + 1" },
        { "a name with a placeholder word", countOf (9, true, { "COUNTER", "B", "C", "D", "E", "F", "G" }), "reaper", nullptr,
          "9 plugins, 7 missing\nCOUNTER, B, C, D, E, + 2" },
        { "similar names installed", countOf (4, true, { "Zebra", "Diva 2", "Lost" }), "bitwig", &scan,
          "4 plugins, 3 missing\nZebra, Diva 2, Lost\nSimilar name installed: Zebra 2, Zebra 3\nSimilar name installed: Diva" },
        // A name of digits alone has no version base to share.
        { "a missing name of digits alone", countOf (2, true, { "1176" }), "reaper", &scan, "2 plugins, 1 missing\n1176" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (projectPluginTooltip (c.count, c.format, c.scan), c.tooltip) << c.what;
}

TEST (PluginTooltip, OnlyTheFormatsWithAPluginReaderKnowTheirPlugins)
{
    for (const char* format : { "dawproject", "bitwig", "ableton", "reaper", "studioone", "logic", "garageband", "flstudio", "cubase",
                                "nuendo", "tracktion", "renoise", "mixcraft", "maschine", "sonar", "audition", "reason", "protools" })
        EXPECT_TRUE (hasPluginReader (format)) << format;
    // The lookup is exact, so a capital letter or a trailing space already fails. The tooltip
    // cases above rely on acid and mpc being in this list; giving either a reader changes their
    // expected text.
    for (const char* format : { "mpc", "acid", "luna", "digitalperformer", "morningdaw", "Reaper", "", "reaper " })
        EXPECT_FALSE (hasPluginReader (format)) << format;
}
} // namespace
} // namespace tonvik
