/*
 * Selects the projects that use a plugin in a given role, either as a set or as a number of
 * matches within a given list of projects. Both public functions start from byRole, so a picked
 * set and a count rest on the same choice of projects. They read only their arguments and change
 * nothing.
 */
#include "Plugins/Catalogue/PluginProjectSets.h"

namespace tonvik
{
namespace
{
const std::set<std::int64_t>& byRole (const PluginProjectSets& sets, std::int32_t role)
{
    return role == 1 ? sets.instrumentProjects : role == 2 ? sets.audioEffectProjects : sets.projects;
}
} // namespace

std::set<std::int64_t> pickedPluginProjects (const PluginProjectSets& sets, std::int32_t role, bool missingOnly)
{
    const auto& chosen = byRole (sets, role);
    if (! missingOnly)
        return chosen;
    std::set<std::int64_t> picked;
    for (const auto id : chosen)
        if (sets.missingProjects.count (id) != 0)
            picked.insert (id);
    return picked;
}

std::int32_t countPluginProjects (const PluginProjectSets& sets, std::int32_t role, bool missingOnly,
                                  const std::set<std::int64_t>& projectIds, const std::optional<std::string>& dawFilter,
                                  const std::map<std::int64_t, std::string>& projectFormats)
{
    const auto& chosen = byRole (sets, role);
    if (chosen.empty() || projectIds.empty())
        return 0;
    std::int32_t count = 0;
    for (const auto id : chosen)
    {
        if (projectIds.count (id) == 0 || (missingOnly && sets.missingProjects.count (id) == 0))
            continue;
        // A project without an entry in projectFormats fails any DAW filter; without a filter the
        // map is not read.
        if (dawFilter)
        {
            const auto format = projectFormats.find (id);
            if (format == projectFormats.end() || format->second != *dawFilter)
                continue;
        }
        ++count;
    }
    return count;
}
} // namespace tonvik
