/*
 * Decides whether a project passes the plugin filter, and provides a state number and a tooltip
 * text about plugins. The filter works from counts and a plugin-to-projects index that the caller
 * has prepared, and looks up nothing on disk.
 */
#include "Plugins/PluginFilter.h"

namespace tonvik
{
bool projectMatchesPluginFilter (const ProjectPluginFilterState& filter, std::int64_t projectId,
                                 const std::map<std::int64_t, PluginCount>& counts,
                                 const std::map<std::string, std::set<std::int64_t>>& projectsByKey)
{
    using Kind = ProjectPluginFilterState::Kind;
    if (filter.kind == Kind::None)
        return true;
    // Until installations can be checked, the missing filter hides nothing.
    if (filter.kind == Kind::MissingPlugins && ! filter.canCheckInstalled)
        return true;
    const auto count = counts.find (projectId);
    // A project without an entry in the counts is hidden by each filter that gets this far.
    if (count == counts.end())
        return false;
    const auto& c = count->second;
    switch (filter.kind)
    {
        case Kind::WithPluginList:
            return c.known && c.pluginCount > 0;
        case Kind::MissingPlugins:
            // A project whose plugins were not checked is hidden, even if its missing count is
            // above 0.
            return c.installChecked && c.missingCount > 0;
        case Kind::OnePlugin:
        {
            if (! c.known || c.pluginCount == 0)
                return false;
            // A plugin key that is not in the index matches no project.
            const auto users = projectsByKey.find (filter.pluginKey);
            return users != projectsByKey.end() && users->second.count (projectId) != 0;
        }
        case Kind::None:
            break;
    }
    return true;
}

int missingPluginFilterState (bool countsChecked, bool scanHeld, bool scanCanCheck)
{
    if (countsChecked)
        return 0;
    // Without checked counts, a held scan that can't check gives 2; no scan, or one that can
    // check, gives 1.
    return scanHeld && ! scanCanCheck ? 2 : 1;
}

juce::String pluginTooltipFormats (const std::set<std::string>& formats)
{
    static const std::pair<const char*, const char*> labels[] = { { "vst3", "VST3" }, { "vst2", "VST2" }, { "au", "AU" }, { "clap", "CLAP" } };
    juce::StringArray shown;
    // The order is that of the labels, not of the set: "au" and "vst3" give "VST3, AU". Formats
    // without a label are left out.
    for (const auto& [key, label] : labels)
        if (formats.count (key) != 0)
            shown.add (label);
    return shown.joinIntoString (", ");
}
} // namespace tonvik
