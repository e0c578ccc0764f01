/*
 * Checks three questions put to a plugin scan: which plugins can be offered as instruments,
 * whether a VST3 gives sound, and which installed bundle a stored choice means. The helpers make
 * scan rows and choices by hand, so the answers depend on the fields of the rows and not on
 * plugins on disk. The two tables build a new scan for each row, so a row sees just the plugins it
 * names.
 */
#include "Plugins/PluginRows.h"

#include "Plugins/Catalogue/InstalledInstruments.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

// Works on its own copy, so the caller's row keeps its kind and can serve as a base for others.
InstalledPlugin withKind (InstalledPlugin plugin, std::int32_t kind)
{
    plugin.kind = kind;
    return plugin;
}

/** An Audio Unit as the scan lists it: the full name, the maker before ": ". */
InstalledPlugin audioUnit (const std::string& name, std::int32_t kind, const std::string& id = "au:aumu:Prod:Makr")
{
    // "Maker: Syn" has the separator at 5 and gives the vendor "Maker". Without a separator the
    // length is 0 and the vendor stays empty.
    auto plugin = installed ("au", name, std::string (name.substr (0, name.find (": ") == std::string::npos ? 0 : name.find (": "))), id);
    // The key is made from the part after the two characters of ": ", so "MAKER: syn" gives the
    // key of "syn". "Maker:Syn" lacks the space and is keyed whole.
    plugin.nameKey = pluginNameKey (name.find (": ") == std::string::npos ? name : name.substr (name.find (": ") + 2));
    // All units made here share this path, so tests must tell them apart by name, kind or id.
    plugin.path = "/Library/Audio/Plug-Ins/Components/Prod.component";
    return withKind (plugin, kind);
}

ExportInstrumentChoice choiceOf (std::string format, std::string name, std::string pluginId = {}, std::string vendor = {})
{
    ExportInstrumentChoice choice;
    choice.format = std::move (format);
    choice.name = std::move (name);
    choice.pluginId = std::move (pluginId);
    choice.vendor = std::move (vendor);
    return choice;
}

TEST (InstalledInstruments, OfferEverythingButEffectsSortedByNameIgnoringCase)
{
    // a.clap has an unknown kind and is still offered; just the known effect drops out. B.vst3 and
    // b.vst3 are equal without case and are expected in the order they have here.
    const auto scan = scanOf ({ withKind (installed ("vst3", "B.vst3"), PluginKind::instrument),
                                withKind (installed ("vst3", "Delay.vst3"), PluginKind::effect),
                                withKind (installed ("clap", "a.clap"), PluginKind::notKnown),
                                withKind (installed ("vst3", "b.vst3"), PluginKind::instrument),
                                withKind (installed ("au", "Maker: Alto"), PluginKind::instrument) });
    std::vector<std::string> names;
    for (const auto& plugin : installedInstruments (scan))
        names.push_back (plugin.name);
    // The Audio Unit sorts under M, by its full name with the maker, not under A for Alto.
    EXPECT_EQ (names, (std::vector<std::string> { "a.clap", "B.vst3", "b.vst3", "Maker: Alto" }));
    EXPECT_TRUE (installedInstruments (InstalledPluginScan {}).empty());
}

TEST (InstalledInstruments, AudioUnitsOfTheSameProductTellWhetherAVst3GivesSound)
{
    const auto vst3 = withKind (installed ("vst3", "Syn.vst3", "Maker"), PluginKind::notKnown);
    const auto effectVst3 = withKind (installed ("vst3", "Syn.vst3", "Maker"), PluginKind::effect);
    struct Case
    {
        const char* what;
        std::vector<InstalledPlugin> units;
        InstalledPlugin plugin;
        // "midi" and "effect" speak against sound. An empty text and "?" tell nothing, and a
        // plugin of unknown kind then counts as giving sound.
        const char* probed;
        bool sound;
    };
    // Audio Units of the same product and maker come first when they agree on a known kind: an
    // instrument overrides the probe's "midi", an effect overrides an empty probe. When they
    // disagree, have no known kind or belong to another product, the answer is the same as without
    // them.
    const Case cases[] = {
        { "no Audio Unit, the probe found a MIDI effect", {}, vst3, "midi", false },
        { "no Audio Unit, the probe found an effect", {}, vst3, "effect", false },
        { "no Audio Unit, the probe found nothing", {}, vst3, "", true },
        { "no Audio Unit, the probe failed", {}, vst3, "?", true },
        // The bundle's ending is not part of the product's name.
        { "an instrument Audio Unit in other letter case", { audioUnit ("MAKER: syn", PluginKind::instrument) }, vst3, "midi", true },
        { "an effect Audio Unit", { audioUnit ("Maker: Syn", PluginKind::effect) }, vst3, "", false },
        { "an instrument Audio Unit outweighs the plugin's own kind", { audioUnit ("Maker: Syn", PluginKind::instrument) }, effectVst3, "", true },
        { "Audio Units that disagree leave the plugin's own kind",
          { audioUnit ("Maker: Syn", PluginKind::instrument), audioUnit ("Maker: Syn", PluginKind::effect) }, vst3, "midi", false },
        { "an Audio Unit of unknown kind says nothing", { audioUnit ("Maker: Syn", PluginKind::notKnown) }, vst3, "effect", false },
        { "another maker's Audio Unit says nothing", { audioUnit ("Other: Syn", PluginKind::instrument) }, vst3, "midi", false },
        { "an Audio Unit without maker matches by its whole name", { audioUnit ("Syn", PluginKind::instrument) }, vst3, "midi", true },
        { "the maker stays part of a name without the separator", { audioUnit ("Maker:Syn", PluginKind::instrument) }, vst3, "midi", false },
    };
    for (const auto& c : cases)
    {
        // The plugin in question is part of the scan as well, and its own row must not count as an
        // Audio Unit's word.
        auto plugins = c.units;
        plugins.push_back (c.plugin);
        EXPECT_EQ (vst3GivesSound (scanOf (plugins), c.plugin, c.probed), c.sound) << c.what;
    }
    // With nothing scanned, the plugin's own kind is enough: the same empty probe gives true for
    // the VST3 of unknown kind.
    EXPECT_FALSE (vst3GivesSound (InstalledPluginScan {}, effectVst3, ""));
}

TEST (InstalledInstruments, AChoiceNamesOneInstalledBundleOrNone)
{
    const auto synId = "vst3:0123456789ABCDEF0123456789ABCDEF";
    const auto synth = withKind (installed ("vst3", "Syn.vst3", "Maker", synId), PluginKind::instrument);
    // Has no id, so a choice that carries an id can still reach it by name. The synth above has
    // one, and a choice with a different id must not match it.
    const auto noId = withKind (installed ("vst3", "Pad.vst3", "Maker"), PluginKind::notKnown);
    // The copy keeps the file name and changes the folder, which still means one plugin. The other
    // bundle shares the name key but has a different file name, which makes the name ambiguous.
    auto userCopy = noId;
    userCopy.path = "/home/user/.vst3/Pad.vst3";
    auto otherBundle = noId;
    otherBundle.path = "/usr/lib/vst3/Pad (x64).vst3";
    const auto effect = withKind (installed ("vst3", "Verb.vst3", "", "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), PluginKind::effect);
    const auto unit = audioUnit ("Maker: Keys", PluginKind::instrument, "au:aumu:Keys:Makr");
    const auto unitEffect = audioUnit ("Maker: Echo", PluginKind::effect, "au:aufx:Echo:Makr");
    const auto unitUnknown = audioUnit ("Maker: Gen", PluginKind::notKnown, "au:augn:Gen_:Makr");

    struct Case
    {
        const char* what;
        std::vector<InstalledPlugin> plugins;
        ExportInstrumentChoice choice;
        // Empty where the choice must find nothing.
        std::string bundle;
    };
    // Names are compared by key and makers without case: "PAD" finds Pad.vst3 and "maker" agrees
    // with "Maker". Of two copies, the first in the scan gives the path. Audio Units are found by
    // id alone and must be known instruments, while a VST3 of unknown kind is accepted.
    const Case cases[] = {
        { "by id, whatever the name", { synth }, choiceOf ("vst3", "Renamed", synId), synth.path },
        { "by name when the id is not installed", { noId }, choiceOf ("vst3", "PAD", "vst3:11111111111111111111111111111111"), noId.path },
        { "an installed id of its own is another plugin", { synth }, choiceOf ("vst3", "Syn", "vst3:11111111111111111111111111111111"), "" },
        { "by name without an id of the choice", { synth }, choiceOf ("vst3", "Syn.vst3", {}, "maker"), synth.path },
        { "another maker is another plugin", { synth }, choiceOf ("vst3", "Syn", {}, "Other"), "" },
        { "the format must agree", { synth }, choiceOf ("clap", "Syn"), "" },
        { "one bundle in two folders is one plugin", { noId, userCopy }, choiceOf ("vst3", "Pad"), noId.path },
        { "two bundle files of one name key are ambiguous", { noId, otherBundle }, choiceOf ("vst3", "Pad"), "" },
        { "effects are never instruments", { effect }, choiceOf ("vst3", "Verb", "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"), "" },
        { "an empty name finds nothing", { noId }, choiceOf ("vst3", " "), "" },
        { "an Audio Unit by its id", { unit }, choiceOf ("au", "Whatever", "au:aumu:Keys:Makr"), unit.path },
        { "an Audio Unit without id is never found", { unit }, choiceOf ("au", "Keys"), "" },
        { "an Audio Unit effect is no instrument", { unitEffect }, choiceOf ("au", "Echo", "au:aufx:Echo:Makr"), "" },
        { "an Audio Unit of unknown kind is no instrument", { unitUnknown }, choiceOf ("au", "Gen", "au:augn:Gen_:Makr"), "" },
        { "a DAW's own instrument is never installed", { synth }, choiceOf ("stock", "Syn", "stock:syn"), "" },
    };
    for (const auto& c : cases)
    {
        const auto scan = scanOf (c.plugins);
        // Both functions must agree: a choice counts as installed exactly when a bundle is found
        // for it. A juce::File without a path gives the empty text of the rows that find nothing.
        EXPECT_EQ (installedInstrumentChoice (scan, c.choice), ! c.bundle.empty()) << c.what;
        EXPECT_EQ (installedInstrumentBundle (scan, c.choice).getFullPathName().toStdString(), c.bundle) << c.what;
    }
}
} // namespace
} // namespace tonvik
