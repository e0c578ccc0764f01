#include "Plugins/Catalogue/DeviceGroups.h"

#include "Core/PluginIds/PluginNameKey.h"

#include <map>
#include <numeric>
#include <set>
#include <string_view>

namespace tonvik
{
namespace
{
/** The id Pro Tools stores as "aax:A:B:C" without its last part, so that the builds of one
    plugin meet; empty for anything else. */
std::string aaxBaseId (std::string_view pluginId)
{
    if (! pluginId.starts_with ("aax:"))
        return {};
    const auto first = pluginId.find (':', 4);
    if (first == std::string_view::npos)
        return {};
    const auto second = pluginId.find (':', first + 1);
    if (second == std::string_view::npos)
        return {};
    return std::string (pluginId.substr (0, second));
}

bool hasUsableId (const DeviceGroupInput& input)
{
    return ! input.pluginId.empty() && input.pluginId != "vst2:0";
}

class DisjointSets
{
public:
    explicit DisjointSets (std::size_t size) : parent (size)
    {
        std::iota (parent.begin(), parent.end(), std::size_t { 0 });
    }

    std::size_t find (std::size_t i)
    {
        while (parent[i] != i)
        {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }

    void join (std::size_t a, std::size_t b)
    {
        const auto ra = find (a);
        const auto rb = find (b);
        if (ra != rb)
            parent[rb] = ra;
    }

private:
    std::vector<std::size_t> parent;
};

struct NameUses
{
    std::vector<std::size_t> idless;
    std::map<std::string, std::set<std::string>> identitiesByFormat;
    std::set<std::size_t> groups;
    std::set<std::string> vendors;
};
} // namespace

DeviceGroupInput groupInputOf (const ProjectDevice& device)
{
    return { device.pluginId, device.format == "builtin" ? device.pluginId : pluginNameKey (device.name), device.name,
             device.format, device.vendor };
}

DeviceGroupInput groupInputOf (const InstalledPlugin& plugin)
{
    return { plugin.id, plugin.nameKey, plugin.name, plugin.format, plugin.vendor };
}

DeviceGroups groupDevices (const std::vector<DeviceGroupInput>& inputs)
{
    DisjointSets sets (inputs.size());

    {
        std::map<std::string, std::size_t> firstWithId;
        std::map<std::pair<std::string, std::string>, std::size_t> firstWithAaxName;
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            const auto& input = inputs[i];
            if (! hasUsableId (input))
                continue;
            if (const auto [at, added] = firstWithId.try_emplace (input.pluginId, i); ! added)
                sets.join (at->second, i);
            auto base = aaxBaseId (input.pluginId);
            if (! base.empty() && ! input.nameKey.empty())
                if (const auto [at, added] = firstWithAaxName.try_emplace ({ std::move (base), input.nameKey }, i); ! added)
                    sets.join (at->second, i);
        }
    }

    std::map<std::string, NameUses> uses;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const auto& input = inputs[i];
        if (input.nameKey.empty() || input.format == "builtin")
            continue;
        auto& use = uses[input.nameKey];
        if (hasUsableId (input))
        {
            auto base = aaxBaseId (input.pluginId);
            use.identitiesByFormat[input.format].insert (base.empty() ? input.pluginId : std::move (base));
            use.groups.insert (sets.find (i));
        }
        else
            use.idless.push_back (i);
        if (! input.vendor.empty())
            use.vendors.insert (input.vendor);
    }

    // Counts are taken before any name merges, so the outcome does not depend on the order in
    // which names are visited.
    std::vector<const NameUses*> candidates;
    std::map<std::size_t, int> candidacies;
    for (const auto& [key, use] : uses)
    {
        bool ambiguous = use.vendors.size() >= 2;
        for (const auto& [format, identities] : use.identitiesByFormat)
            ambiguous = ambiguous || identities.size() >= 2;
        if (ambiguous || use.idless.size() + use.groups.size() < 2)
            continue;
        candidates.push_back (&use);
        if (use.groups.size() >= 2)
            for (const auto group : use.groups)
                ++candidacies[group];
    }

    for (const auto* use : candidates)
    {
        // A group claimed by two names of several groups each would tie those names together.
        bool blocked = false;
        for (const auto group : use->groups)
            blocked = blocked || candidacies[group] >= 2;
        if (blocked)
            continue;

        std::vector<std::size_t> members (use->groups.begin(), use->groups.end());
        members.insert (members.end(), use->idless.begin(), use->idless.end());
        for (std::size_t m = 1; m < members.size(); ++m)
            sets.join (members[0], members[m]);
    }

    DeviceGroups result;
    result.groupOf.reserve (inputs.size());
    std::map<std::size_t, std::int32_t> numberOf;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const auto [at, added] = numberOf.try_emplace (sets.find (i), (std::int32_t) numberOf.size());
        result.groupOf.push_back (at->second);
    }

    std::vector<std::map<std::string, int>> nameCounts (numberOf.size());
    for (std::size_t i = 0; i < inputs.size(); ++i)
        ++nameCounts[(std::size_t) result.groupOf[i]][inputs[i].name];
    result.names.reserve (nameCounts.size());
    for (const auto& counts : nameCounts)
    {
        // The map runs in byte order, so the first of the most frequent names is the smallest.
        const std::string* best = nullptr;
        int bestCount = 0;
        for (const auto& [name, count] : counts)
            if (count > bestCount)
            {
                best = &name;
                bestCount = count;
            }
        result.names.push_back (best != nullptr ? *best : std::string());
    }
    return result;
}
} // namespace tonvik
