/*
 * Derives group nesting and output routing from flat lists of tracks. groupTracks resolves parent
 * ids to indices, then accepts a parent as a group only if its whole subtree follows it without a
 * gap. reaperRouting resolves destinations in a similar way and chooses between the main send and
 * a receive on the destination. An unresolved destination, or one whose chain runs into a loop,
 * leaves the track's main send untouched.
 */
#include "Core/Encoders/Plan/TrackGroups.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace tonvikExport
{
namespace
{
    /** True when every descendant of g can be reached one way only, lies after g, and all of
        them fill the positions right after g without a gap. */
    bool isWritableGroup (std::size_t g, const std::vector<std::vector<std::size_t>>& children, std::vector<char>& reached)
    {
        std::vector<std::size_t> descendants;
        std::vector<std::size_t> stack (children[g].begin(), children[g].end());
        bool broken = false;
        while (! stack.empty())
        {
            const auto d = stack.back();
            stack.pop_back();
            // A descendant at or before g breaks the order and also catches cycles back to g. One
            // already reached was listed twice or lies on a cycle, which would keep this loop
            // running forever.
            if (d <= g || reached[d])
            {
                broken = true;
                break;
            }
            reached[d] = 1;
            descendants.push_back (d);
            stack.insert (stack.end(), children[d].begin(), children[d].end());
        }
        // The marks are shared by all calls, so they are cleared even for a broken group; touching
        // only those set avoids wiping the whole list.
        for (const auto d : descendants)
            reached[d] = 0;
        if (broken)
            return false;

        // The caller passes only tracks with children, so there is a minimum to read. The
        // descendants are distinct, so first place and count prove there is no gap: for g = 2, {3,
        // 4, 5} passes as 5 - 2 = 3, but {3, 5} has only 2 members.
        const auto [low, high] = std::minmax_element (descendants.begin(), descendants.end());
        return *low == g + 1 && *high - g == descendants.size();
    }
} // namespace

TrackGroups groupTracks (const std::vector<Track>& tracks)
{
    const auto n = tracks.size();
    TrackGroups groups;
    groups.parentIndex.assign (n, -1);
    groups.isGroup.assign (n, false);

    std::unordered_map<std::string, std::size_t> byId;
    // Where ids repeat, emplace keeps the first track as the parent.
    for (std::size_t i = 0; i < n; ++i)
        if (! tracks[i].id.empty())
            byId.emplace (tracks[i].id, i);

    std::vector<std::optional<std::size_t>> candidate (n);
    std::vector<std::vector<std::size_t>> children (n);
    for (std::size_t j = 0; j < n; ++j)
    {
        if (tracks[j].parent.empty())
            continue;
        const auto parent = byId.find (tracks[j].parent);
        if (parent == byId.end() || parent->second == j)
        {
            groups.orphans.push_back (j);
            continue;
        }
        candidate[j] = parent->second;
        children[parent->second].push_back (j);
    }

    std::vector<char> reached (n, 0);
    for (std::size_t g = 0; g < n; ++g)
    {
        if (children[g].empty())
            continue;
        if (isWritableGroup (g, children, reached))
            groups.isGroup[g] = true;
        else
            groups.brokenGroups.push_back (g);
    }

    // This needs the finished isGroup list. Children of a broken group keep -1 but are not listed
    // as orphans.
    for (std::size_t j = 0; j < n; ++j)
        if (candidate[j].has_value() && groups.isGroup[*candidate[j]])
            groups.parentIndex[j] = (std::int32_t) *candidate[j];
    return groups;
}

Routing reaperRouting (const std::vector<RoutingInput>& inputs, const std::vector<std::string>& masterIds)
{
    const auto n = inputs.size();
    Routing routing;
    routing.mainSend.assign (n, MainSend::untouched);
    routing.receives.assign (n, {});

    std::unordered_map<std::string, std::vector<std::size_t>> byId;
    for (std::size_t i = 0; i < n; ++i)
        byId[inputs[i].id].push_back (i);

    std::vector<std::optional<std::size_t>> target (n);
    for (std::size_t j = 0; j < n; ++j)
    {
        if (inputs[j].destination.empty())
            continue;
        const auto found = byId.find (inputs[j].destination);
        if (found == byId.end())
            continue;
        // Skipping j itself lets a track whose destination equals its own id still reach another
        // track that shares it.
        for (const auto i : found->second)
            if (i != j)
            {
                target[j] = i;
                break;
            }
    }

    std::vector<char> visited (n, 0);
    std::vector<std::size_t> chain;
    for (std::size_t j = 0; j < n; ++j)
    {
        const auto& input = inputs[j];
        if (input.destination.empty())
            continue;
        if (std::find (masterIds.begin(), masterIds.end(), input.destination) != masterIds.end())
        {
            // A track inside a group keeps its main send untouched when it names the master.
            if (input.parentIndex < 0)
                routing.mainSend[j] = MainSend::on;
            continue;
        }
        if (! target[j].has_value())
            continue;

        chain.assign (1, j);
        visited[j] = 1;
        bool loop = false;
        // Any loop on the way counts, even one that j only leads into: j to a to b to a stops at
        // the second a.
        for (auto at = target[j]; at.has_value(); at = target[*at])
        {
            if (visited[*at])
            {
                loop = true;
                break;
            }
            visited[*at] = 1;
            chain.push_back (*at);
        }
        for (const auto c : chain)
            visited[c] = 0;
        if (loop)
            continue;

        const auto to = *target[j];
        // A destination that is the track's own group is reached through the main send, so no
        // receive is added.
        if (input.parentIndex >= 0 && (std::size_t) input.parentIndex == to)
        {
            routing.mainSend[j] = MainSend::on;
        }
        else
        {
            // With the main send off, the receive is the path to the destination.
            routing.mainSend[j] = MainSend::off;
            routing.receives[to].push_back (j);
        }
    }
    return routing;
}
} // namespace tonvikExport
