/*
 * Answers which scanned plugins can be offered as instruments, whether a VST3 plugin gives sound,
 * and which installed plugin an export choice means. The last two public functions share
 * findInstrument, so a choice reported as installed and the bundle returned for it come from the
 * same match. Names and makers are compared through juce::String to ignore case, while ids and
 * formats must match exactly. Nothing is kept between calls; the scan is only read.
 */
#include "Plugins/Catalogue/InstalledInstruments.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Core/PluginStates/AudioUnitComponents.h"
#include "Plugins/Catalogue/SimilarInstalled.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace tonvik
{
namespace
{
juce::String textOf (std::string_view text)
{
    // A string_view need not end in a null character, so the length is passed along.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool equalIgnoringCase (std::string_view a, std::string_view b)
{
    return textOf (a).equalsIgnoreCase (textOf (b));
}

// An empty maker agrees with any other, so this is not an equivalence: "A" and "B" both agree with
// "" but not with each other.
bool makersAgree (const std::string& a, const std::string& b)
{
    return a.empty() || b.empty() || equalIgnoringCase (a, b);
}

std::string_view fileNameOf (std::string_view path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string_view::npos ? path : path.substr (slash + 1);
}

const InstalledPlugin* findInstrument (const InstalledPluginScan& scan, const ExportInstrumentChoice& choice)
{
    const bool audioUnit = choice.format == "au";
    // An Audio Unit must be known to be an instrument; for other formats a kind that is not known
    // is enough.
    const auto qualifies = [audioUnit] (const InstalledPlugin& p) {
        return audioUnit ? p.kind == PluginKind::instrument : p.kind != PluginKind::effect;
    };

    if (! choice.pluginId.empty())
        for (const auto& plugin : scan.plugins)
            if (qualifies (plugin) && plugin.format == choice.format && plugin.id == choice.pluginId)
                return &plugin;
    // An Audio Unit is named by its codes; a name alone could be any of a maker's units.
    if (audioUnit)
        return nullptr;

    const auto key = pluginNameKey (choice.name);
    if (key.empty())
        return nullptr;
    std::vector<const InstalledPlugin*> candidates;
    // A plugin with an id can only be a candidate when the choice has none. Had both an id, the
    // loop above has compared them already, and matching by name would override that they differ.
    for (const auto& plugin : scan.plugins)
        if (plugin.kind != PluginKind::effect && plugin.format == choice.format && plugin.nameKey == key
            && ! (! plugin.id.empty() && ! choice.pluginId.empty()) && makersAgree (plugin.vendor, choice.vendor))
            candidates.push_back (&plugin);
    if (candidates.empty())
        return nullptr;

    // Candidates are measured against the first one. Entries without ids at /a/X.vst3 and
    // /b/X.vst3 count as one plugin, while X.vst3 and Y.vst3 sharing a name key are ambiguous and
    // give null. Two different ids are ambiguous even within one bundle.
    const auto& first = *candidates.front();
    for (const auto* candidate : candidates)
    {
        const bool sameId = ! first.id.empty() && candidate->id == first.id;
        const bool differentIds = ! first.id.empty() && ! candidate->id.empty() && candidate->id != first.id;
        // The same bundle in the system and in the user folder is one plugin.
        const bool sameFile = fileNameOf (candidate->path) == fileNameOf (first.path);
        if (! sameId && (differentIds || ! sameFile))
            return nullptr;
    }
    // Points into the scan, so it is valid only as long as the scan's plugin list stays unchanged.
    return &first;
}
} // namespace

std::vector<InstalledPlugin> installedInstruments (const InstalledPluginScan& scan)
{
    std::vector<const InstalledPlugin*> kept;
    std::vector<juce::String> names;
    for (const auto& plugin : scan.plugins)
        if (plugin.kind != PluginKind::effect)
        {
            kept.push_back (&plugin);
            names.push_back (textOf (plugin.name));
        }

    // Positions are sorted instead of plugins, so each name is converted once and kept and names
    // stay in step.
    std::vector<std::size_t> order (kept.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::sort (order.begin(), order.end(), [&] (std::size_t a, std::size_t b) {
        // "bass" and "Bass" tie here, and the byte order then puts "Bass" first.
        const auto ignoringCase = names[a].compareIgnoreCase (names[b]);
        return ignoringCase != 0 ? ignoringCase < 0 : kept[a]->name < kept[b]->name;
    });

    std::vector<InstalledPlugin> instruments;
    instruments.reserve (order.size());
    for (const auto i : order)
        instruments.push_back (*kept[i]);
    return instruments;
}

bool vst3GivesSound (const InstalledPluginScan& scan, const InstalledPlugin& plugin, const std::string& probedKind)
{
    // The bundle name keeps its ending, which no Audio Unit name carries.
    const auto product = shownPluginName (plugin.name);
    std::optional<std::int32_t> audioUnitKind;
    bool disagree = false;
    for (const auto& unit : scan.plugins)
    {
        if (unit.format != "au" || unit.kind == PluginKind::notKnown)
            continue;
        if (! equalIgnoringCase (audioUnitShortName (unit.name), product) || ! makersAgree (unit.vendor, plugin.vendor))
            continue;
        // The kind found first stays set after the break, so the flag is what tells the decision
        // below to ignore it.
        if (audioUnitKind.has_value() && *audioUnitKind != unit.kind)
        {
            disagree = true;
            break;
        }
        audioUnitKind = unit.kind;
    }

    const auto kind = audioUnitKind.has_value() && ! disagree ? *audioUnitKind : plugin.kind;
    if (kind == PluginKind::instrument)
        return true;
    if (kind == PluginKind::effect)
        return false;
    // Any other report, an empty one included, counts as giving sound.
    return probedKind != "midi" && probedKind != "effect";
}

bool installedInstrumentChoice (const InstalledPluginScan& scan, const ExportInstrumentChoice& choice)
{
    return findInstrument (scan, choice) != nullptr;
}

juce::File installedInstrumentBundle (const InstalledPluginScan& scan, const ExportInstrumentChoice& choice)
{
    const auto* plugin = findInstrument (scan, choice);
    // juce::File expects an absolute path, so any other path is treated like a plugin that was not
    // found.
    if (plugin == nullptr || ! juce::File::isAbsolutePath (juce::String::fromUTF8 (plugin->path.c_str())))
        return {};
    return juce::File (juce::String::fromUTF8 (plugin->path.c_str()));
}
} // namespace tonvik
