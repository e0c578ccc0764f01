/*
 * Decides which projects the library's plugin filter lets through, from counts made beforehand,
 * and supplies the small states and texts shown around it. A filter on one plugin holds a group
 * key that a newer count run may have replaced, so that key can be translated to the group now
 * holding the same identities. Nothing here keeps state between calls.
 */
#include "Plugins/Catalogue/PluginFilter.h"

#include <algorithm>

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
    // From here on a project that was never counted is hidden, whichever filter is set.
    const auto count = counts.find (projectId);
    if (count == counts.end())
        return false;
    const auto& c = count->second;
    switch (filter.kind)
    {
        case Kind::WithPluginList:
            return c.known && c.pluginCount > 0;
        case Kind::MissingPlugins:
            // What was checked and found missing counts, also beside devices that cannot be
            // told yet: the project's page names them the same way.
            return c.known && c.missingCount > 0;
        case Kind::OnePlugin:
        {
            if (! c.known || c.pluginCount == 0)
                return false;
            // A plugin key that no project uses any more hides every project.
            const auto users = projectsByKey.find (filter.pluginKey);
            return users != projectsByKey.end() && users->second.count (projectId) != 0;
        }
        case Kind::None:
            break;
    }
    return true;
}

std::optional<std::string> resolvePluginFilterKey (const std::string& key,
                                                   const std::map<std::string, std::set<std::string>>& keys)
{
    if (keys.count (key) != 0)
        return key;
    // Which of two groups of equal identities a number named cannot be told any more.
    if (const auto hash = key.rfind ('#'); hash != std::string::npos && hash + 1 < key.size()
        && std::all_of (key.begin() + (std::ptrdiff_t) hash + 1, key.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;

    // With "a|b|" chosen earlier and a current group "a|b|c|" holding a, b and c, both pieces lead
    // to that group and its key is returned. Had a and b moved to different groups, the result
    // would be nothing.
    std::optional<std::string> resolved;
    // The bound includes key.size() so that a last piece without a closing bar is read too; after
    // a closing bar that piece is empty and is skipped.
    for (std::size_t start = 0; start <= key.size();)
    {
        auto end = key.find ('|', start);
        if (end == std::string::npos)
            end = key.size();
        const auto identity = key.substr (start, end - start);
        start = end + 1;
        if (identity.empty())
            continue;

        const std::string* holder = nullptr;
        for (const auto& [current, identities] : keys)
        {
            if (identities.count (identity) == 0)
                continue;
            // All groups are searched even after a hit, since a second holder makes the identity
            // ambiguous.
            if (holder != nullptr)
                return std::nullopt;
            holder = &current;
        }
        if (holder == nullptr || (resolved.has_value() && *resolved != *holder))
            return std::nullopt;
        resolved = *holder;
    }
    return resolved;
}

int missingPluginFilterState (bool countsChecked, bool scanHeld, bool scanCanCheck)
{
    if (countsChecked)
        return 0;
    // State 2 needs a scan that is there and cannot check. With no scan held yet, scanCanCheck is
    // ignored and the state is 1.
    return scanHeld && ! scanCanCheck ? 2 : 1;
}

juce::String pluginTooltipFormats (const std::set<std::string>& formats)
{
    // The table, not the set's alphabetical order, fixes the order of the labels.
    static const std::pair<const char*, const char*> labels[] = { { "vst3", "VST3" }, { "vst2", "VST2" }, { "au", "AU" }, { "clap", "CLAP" } };
    juce::StringArray shown;
    for (const auto& [key, label] : labels)
        if (formats.count (key) != 0)
            shown.add (label);
    return shown.joinIntoString (", ");
}
} // namespace tonvik
