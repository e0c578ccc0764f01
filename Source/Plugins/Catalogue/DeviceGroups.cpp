#include "Plugins/Catalogue/DeviceGroups.h"

#include "Core/PluginIds/PluginNameKey.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace tonvik
{
namespace
{
/** The id Pro Tools stores as "aax:A:B:C" without its last part, so that the builds of one
    plugin meet; empty for anything else. */
std::string_view aaxBaseId (std::string_view pluginId)
{
    if (! pluginId.starts_with ("aax:"))
        return {};
    const auto first = pluginId.find (':', 4);
    if (first == std::string_view::npos)
        return {};
    const auto second = pluginId.find (':', first + 1);
    if (second == std::string_view::npos)
        return {};
    return pluginId.substr (0, second);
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

/** The first identity a name key was seen with in one format, and whether another followed. */
struct FormatIdentity
{
    std::string_view format;
    std::string_view identity;
    bool several = false;
};

/** What the devices of one name key say; the views point into the inputs. */
struct NameUses
{
    std::vector<std::size_t> idless;
    std::vector<FormatIdentity> identities;
    /** Groups of the devices with an id; sorted and without repeats once all are seen. */
    std::vector<std::size_t> groups;
    std::string_view vendor;
    bool severalVendors = false;

    void addIdentity (std::string_view format, std::string_view identity)
    {
        for (auto& seen : identities)
            if (seen.format == format)
            {
                seen.several = seen.several || seen.identity != identity;
                return;
            }
        identities.push_back ({ format, identity, false });
    }

    void addVendor (std::string_view name)
    {
        if (vendor.empty())
            vendor = name;
        else if (name != vendor)
            severalVendors = true;
    }

    bool ambiguous() const
    {
        return severalVendors || std::any_of (identities.begin(), identities.end(), [] (const FormatIdentity& f) { return f.several; });
    }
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
    // Hash tables over views into the inputs: the ids share long prefixes, which made ordered
    // maps of copied strings spend most of their time comparing them.
    DisjointSets sets (inputs.size());

    {
        std::unordered_map<std::string_view, std::size_t> firstWithId;
        firstWithId.reserve (inputs.size());
        std::map<std::pair<std::string_view, std::string_view>, std::size_t> firstWithAaxName;
        for (std::size_t i = 0; i < inputs.size(); ++i)
        {
            const auto& input = inputs[i];
            if (! hasUsableId (input))
                continue;
            if (const auto [at, added] = firstWithId.try_emplace (input.pluginId, i); ! added)
                sets.join (at->second, i);
            const auto base = aaxBaseId (input.pluginId);
            if (! base.empty() && ! input.nameKey.empty())
                if (const auto [at, added] = firstWithAaxName.try_emplace ({ base, input.nameKey }, i); ! added)
                    sets.join (at->second, i);
        }
    }

    std::unordered_map<std::string_view, NameUses> uses;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const auto& input = inputs[i];
        if (input.nameKey.empty() || input.format == "builtin")
            continue;
        auto& use = uses[input.nameKey];
        if (hasUsableId (input))
        {
            const auto base = aaxBaseId (input.pluginId);
            use.addIdentity (input.format, base.empty() ? std::string_view (input.pluginId) : base);
            if (const auto group = sets.find (i); use.groups.empty() || use.groups.back() != group)
                use.groups.push_back (group);
        }
        else
            use.idless.push_back (i);
        if (! input.vendor.empty())
            use.addVendor (input.vendor);
    }

    // Counts are taken before any name merges, so the outcome does not depend on the order in
    // which names are visited.
    std::vector<const NameUses*> candidates;
    std::vector<int> candidacies (inputs.size(), 0);
    for (auto& [key, use] : uses)
    {
        std::sort (use.groups.begin(), use.groups.end());
        use.groups.erase (std::unique (use.groups.begin(), use.groups.end()), use.groups.end());
        if (use.ambiguous() || use.idless.size() + use.groups.size() < 2)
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
    std::vector<std::int32_t> numberOf (inputs.size(), -1);
    std::int32_t groupCount = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        auto& number = numberOf[sets.find (i)];
        if (number < 0)
            number = groupCount++;
        result.groupOf.push_back (number);
    }

    // Most groups carry one name throughout; only the others are counted, each name once and
    // then per group and name.
    std::vector<std::string_view> firstName ((std::size_t) groupCount);
    std::vector<bool> seen ((std::size_t) groupCount, false), mixed ((std::size_t) groupCount, false);
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        const auto g = (std::size_t) result.groupOf[i];
        if (! seen[g])
        {
            seen[g] = true;
            firstName[g] = inputs[i].name;
        }
        else if (! mixed[g] && firstName[g] != inputs[i].name)
            mixed[g] = true;
    }

    std::unordered_map<std::string_view, std::uint32_t> nameIds;
    std::vector<std::string_view> nameTexts;
    std::unordered_map<std::uint64_t, int> counts;
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        if (! mixed[(std::size_t) result.groupOf[i]])
            continue;
        const auto [at, added] = nameIds.try_emplace (inputs[i].name, (std::uint32_t) nameTexts.size());
        if (added)
            nameTexts.push_back (inputs[i].name);
        ++counts[(std::uint64_t) (std::uint32_t) result.groupOf[i] << 32 | at->second];
    }

    struct Best
    {
        int count = 0;
        std::string_view name;
    };
    std::vector<Best> best ((std::size_t) groupCount);
    for (std::size_t g = 0; g < best.size(); ++g)
        best[g].name = firstName[g];
    for (const auto& [groupAndName, count] : counts)
    {
        auto& chosen = best[(std::size_t) (groupAndName >> 32)];
        const auto name = nameTexts[(std::size_t) (groupAndName & 0xFFFFFFFFu)];
        // Of equally frequent names the smallest in byte order.
        if (count > chosen.count || (count == chosen.count && name < chosen.name))
            chosen = { count, name };
    }
    result.names.reserve (best.size());
    for (const auto& chosen : best)
        result.names.emplace_back (chosen.name);
    return result;
}
} // namespace tonvik
