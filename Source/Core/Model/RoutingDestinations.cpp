/*
 * Turns the output destinations of tracks and channels into ids that name exactly one element,
 * clears those that cannot be, and then breaks cycles. The order matters: ids are counted before
 * ambiguous channels are dropped, destinations are resolved with those counts, and only then are
 * addresses into the track and channel lists taken, as erasing would move the channels. The cycle
 * search relies on each remaining destination being unambiguous.
 */
#include "Core/Model/RoutingDestinations.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tonvik::tomodel
{
namespace
{
using Occurrences = std::unordered_map<std::string, int>;

int occurrences (const Occurrences& counts, const std::string& id)
{
    const auto found = counts.find (id);
    return found == counts.end() ? 0 : found->second;
}

// With a track "t1" and a routing from "c1" to "t1", a destination "c1" becomes "t1". On "t1"
// itself that would be a loop to its own id and is cleared here, without entering the count of
// removed cycles.
void resolve (std::optional<std::string>& destination, const std::string& ownId, const Occurrences& counts,
              const RoutingMap& routing)
{
    if (! destination)
        return;

    if (occurrences (counts, *destination) != 1)
    {
        destination.reset();
        return;
    }

    if (const auto owner = routing.find (*destination); owner != routing.end())
        *destination = owner->second;

    if (destination->empty() || occurrences (counts, *destination) != 1 || *destination == ownId)
        destination.reset();
}
} // namespace

void resolveDestinations (Project& project, const RoutingMap& routing, std::string& findings, bool& first)
{
    Occurrences counts;

    for (const auto& track : project.tracks)
        ++counts[track.dawId];

    for (const auto& channel : project.channels)
        ++counts[channel.dawId];

    for (const auto& [channelId, trackId] : routing)
        if (channelId != trackId)
            ++counts[channelId];

    // The counts are left as they are, so a destination that names a dropped channel is still
    // ambiguous and gets cleared below.
    std::erase_if (project.channels, [&] (const Channel& channel) { return occurrences (counts, channel.dawId) != 1; });

    for (auto& track : project.tracks)
        resolve (track.destination, track.dawId, counts, routing);

    for (auto& channel : project.channels)
        resolve (channel.destination, channel.dawId, counts, routing);

    // One entry per DAW id, the first element counting; a cleared destination is seen by
    // every later walk.
    std::unordered_map<std::string, std::optional<std::string>*> destinationOf;
    std::vector<const std::string*> starts;

    for (auto& track : project.tracks)
    {
        destinationOf.try_emplace (track.dawId, &track.destination);
        starts.push_back (&track.dawId);
    }

    for (auto& channel : project.channels)
    {
        destinationOf.try_emplace (channel.dawId, &channel.destination);
        starts.push_back (&channel.dawId);
    }

    std::int64_t removed = 0;

    // Destinations are only ever cleared, so a walk that once ended without a cycle ends the
    // same way from any of its ids; stopping there keeps long chains linear.
    std::unordered_set<std::string> settled;

    for (const auto* start : starts)
    {
        std::vector<std::string> walk;
        std::unordered_map<std::string, std::size_t> placeInWalk;
        std::string id = *start;

        for (;;)
        {
            if (settled.contains (id))
                break;

            if (const auto met = placeInWalk.find (id); met != placeInWalk.end())
            {
                // Only the part from the first meeting on is the cycle. For A to B, B to C and C
                // to B the walk is A, B, C and B is met at place 1: B and C lose their
                // destinations, `removed` grows by 2, and A still leads to B.
                for (auto i = met->second; i < walk.size(); ++i)
                {
                    auto* destination = destinationOf.at (walk[i]);

                    if (destination->has_value())
                    {
                        destination->reset();
                        ++removed;
                    }
                }

                break;
            }

            const auto element = destinationOf.find (id);

            // An id without an element or a destination ends the chain and is not added to the
            // walk.
            if (element == destinationOf.end() || ! element->second->has_value())
                break;

            placeInWalk.emplace (id, walk.size());
            walk.push_back (id);
            id = **element->second;
        }

        settled.insert (walk.begin(), walk.end());
    }

    // One finding carries the total for all cycles.
    if (removed > 0)
        addFinding (findings, first, tonvik::finding ("spurziel_kreis"), std::nullopt, removed);
}
} // namespace tonvik::tomodel
