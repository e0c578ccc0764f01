#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** The plugin count of one project. */
struct PluginCount
{
    /** The plugin list is known: the format has a plugin reader and the stored devices are
        current. */
    bool known = false;
    /** Every counted device could be checked against the installed plugins. */
    bool installChecked = false;
    /** Distinct plugins (device groups) that are not the DAW's own devices. */
    std::int32_t pluginCount = 0;
    /** Of those, the ones checked and found missing; counted also when some other device of
        the project cannot be checked (installChecked false). 0 without a usable scan. */
    std::int32_t missingCount = 0;
    /** Shown names of the missing plugins, by group. */
    std::vector<std::string> missingNames;
    /** Name key and vendor of each missing plugin, in the same order. */
    std::vector<std::pair<std::string, std::string>> missingKeys;

    bool operator== (const PluginCount&) const = default;
};

/** The library's plugin filter. */
struct ProjectPluginFilterState
{
    enum class Kind : std::int32_t
    {
        None = 0,
        /** "Projects with plugin list". */
        WithPluginList = 1,
        /** "Projects with missing plugins". */
        MissingPlugins = 2,
        /** The projects that use one plugin. */
        OnePlugin = 3
    };

    Kind kind = Kind::None;
    /** The chosen plugin's group key, for OnePlugin. */
    std::string pluginKey;
    /** The chosen plugin's shown name. */
    juce::String label;
    /** The held plugin counts were made with a scan that can check installations. */
    bool canCheckInstalled = false;
};

/** Whether a project passes the filter, by the counts of the last count run. A project without
    a count passes only no filter, and the missing filter while installations cannot be
    checked (which lets every project through). */
bool projectMatchesPluginFilter (const ProjectPluginFilterState& filter, std::int64_t projectId,
                                 const std::map<std::int64_t, PluginCount>& counts,
                                 const std::map<std::string, std::set<std::int64_t>>& projectsByKey);

/** What the filter popup's missing choice shows: 0 ready, 1 "checking installed plugins...",
    2 "installed plugins could not be checked". */
int missingPluginFilterState (bool countsChecked, bool scanHeld, bool scanCanCheck);

/** The current group key of a plugin chosen by a key of an earlier count run: the key itself
    while `keys` (current group key to the identities of its group) holds it; otherwise the
    one group that holds every identity the key names (its pieces between "|"). Nothing for a
    numbered duplicate ("...#2") that is gone, a key without identities, an identity in no or
    in two groups, and identities now in different groups. Pure. */
std::optional<std::string> resolvePluginFilterKey (const std::string& key,
                                                   const std::map<std::string, std::set<std::string>>& keys);

/** The labels "VST3", "VST2", "AU" and "CLAP" of the formats in the set, in this order,
    joined by ", "; other formats are left out. */
juce::String pluginTooltipFormats (const std::set<std::string>& formats);
} // namespace tonvik
