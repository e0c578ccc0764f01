/*
 * Builds a graph of mixer destinations from the plan's tracks and channels, then points every
 * instrument and audio channel at a mixer track. Nodes are numbered in the order they are opened,
 * and that number decides who gets one of the 16 mixer tracks, so the order of the steps in
 * writeFlMixerRouting matters. Destinations of tracks with channels are opened first, then the
 * tracks that carry effects. RoutingGraph fills the shared FlMixerGraph, which writeFlMixerTracks
 * finally writes into the template events.
 */
#include "Core/Encoders/FlStudio/FlStudioMixerRouting.h"

#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioMixerGraph.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <cmath>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

// Tracks are keyed by index, not by id, so two tracks with the same id still get separate nodes.
// The prefix keeps track 3 ("t3") apart from a plan channel whose id is "3" ("c3").
std::string trackKey (std::size_t track)
{
    std::string key = "t";
    key += std::to_string (track);
    return key;
}

std::string channelKey (const std::string& id)
{
    std::string key = "c";
    key += id;
    return key;
}

/** A track or a plan channel that may become a node. */
struct Source
{
    bool isChannel = false;
    std::size_t index = 0;
};

// Infinity and NaN become "no value", which leaves the template's level in place.
std::optional<double> finite (const std::optional<double>& value)
{
    return value && std::isfinite (*value) ? value : std::nullopt;
}

bool isMasterChannel (const tonvik::Channel& channel)
{
    return channel.role.has_value() && *channel.role == "master";
}

/** The routing graph of one plan. Following a chain of sends opens one node after the other; a
    send into a node still being opened goes to the master, which ends routing loops. The chain
    is followed in a loop, not by recursion, so that a long one cannot exhaust the stack. */
class RoutingGraph
{
public:
    // Ids may repeat, so each one maps to a list of indices in plan order, from which firstOther
    // picks.
    RoutingGraph (const Plan& plan, FlMixerGraph& graph) : plan (plan), graph (graph), groups (groupTracks (plan.tracks))
    {
        for (std::size_t i = 0; i < plan.tracks.size(); ++i)
            tracksById[plan.tracks[i].id].push_back (i);
        for (std::size_t j = 0; j < plan.channels.size(); ++j)
            channelsById[plan.channels[j].dawId].push_back (j);
    }

    std::int32_t trackNode (std::size_t track) { return open ({ false, track }); }

    /** The node a track sends to, -1 for the master. */
    std::int32_t trackTarget (std::size_t track)
    {
        // Opens only the destination. The track itself gets a node just when something sends into
        // it or trackNode is called for it, which saves mixer tracks.
        const auto next = destinationOf ({ false, track });
        return next ? open (*next) : -1;
    }

private:
    const Plan& plan;
    FlMixerGraph& graph;
    TrackGroups groups;
    std::unordered_map<std::string, std::vector<std::size_t>> tracksById, channelsById;

    // Passing no `self` excludes nothing, since an index never equals an empty optional. With
    // `self` set, an entry that names its own id goes to the next holder of that id, or to none.
    static std::optional<std::size_t> firstOther (const std::unordered_map<std::string, std::vector<std::size_t>>& byId,
                                                  const std::string& id, std::optional<std::size_t> self)
    {
        const auto found = byId.find (id);
        if (found != byId.end())
            for (const auto index : found->second)
                if (index != self)
                    return index;
        return std::nullopt;
    }

    /** The next source the output of `from` goes to; none for the master. */
    std::optional<Source> destinationOf (const Source& from) const
    {
        if (! from.isChannel)
        {
            const auto& track = plan.tracks[from.index];
            // Only an empty destination falls back to the enclosing group track. One that is set
            // but matches nothing goes to the master, even for a track inside a group.
            if (track.destination.empty())
            {
                const auto parent = groups.parentIndex[from.index];
                return parent >= 0 ? std::optional<Source> ({ false, static_cast<std::size_t> (parent) }) : std::nullopt;
            }
            // Channels are looked up before tracks, so an id used by both means the channel. The
            // same holds for a channel's destination below.
            if (const auto channel = firstOther (channelsById, track.destination, std::nullopt))
                return Source { true, *channel };
            if (const auto other = firstOther (tracksById, track.destination, from.index))
                return Source { false, *other };
            return std::nullopt;
        }
        const auto& channel = plan.channels[from.index];
        if (! channel.destination.has_value() || channel.destination->empty())
            return std::nullopt;
        if (const auto other = firstOther (channelsById, *channel.destination, from.index))
            return Source { true, *other };
        if (const auto track = firstOther (tracksById, *channel.destination, std::nullopt))
            return Source { false, *track };
        return std::nullopt;
    }

    FlMixerNode nodeOf (const Source& source) const
    {
        FlMixerNode node;
        if (! source.isChannel)
        {
            const auto& track = plan.tracks[source.index];
            node.name = track.name;
            node.volume = track.volume;
            node.pan = track.pan;
        }
        else
        {
            const auto& channel = plan.channels[source.index];
            node.name = channel.name.value_or ("");
            node.volume = numberOf (channel.volume);
            node.pan = numberOf (channel.pan);
        }
        // Stays set until open() has worked out the target; a chain that comes back to this node
        // meanwhile has found a loop.
        node.opening = true;
        return node;
    }

    static std::string keyOf (const Source& source, const Plan& plan)
    {
        return source.isChannel ? channelKey (plan.channels[source.index].dawId) : trackKey (source.index);
    }

    /** The node of a source, opening it and the chain of nodes it sends into; -1 for the master. */
    std::int32_t open (Source source)
    {
        // First walks forward, creating nodes until the chain reaches the master, a known node or
        // no destination, then walks back to set the targets. Say B sends to A and A to B, and B
        // is opened first: B becomes node 0, A node 1, and B is met again while opening, so the
        // end is -1. Going back, A gets target -1 and B gets target 1, and 0 is returned.
        std::vector<std::int32_t> chain;
        std::int32_t end = -1;
        for (;;)
        {
            // The master has no node. When it is the very first source, the chain is empty and -1
            // is returned.
            if (source.isChannel && isMasterChannel (plan.channels[source.index]))
                break;
            auto key = keyOf (source, plan);
            if (const auto known = graph.nodeOfKey.find (key); known != graph.nodeOfKey.end())
            {
                // A finished node already has its target, so the chain can simply end in it.
                end = graph.nodes[static_cast<std::size_t> (known->second)].opening ? -1 : known->second;
                break;
            }
            const auto index = static_cast<std::int32_t> (graph.nodes.size());
            graph.nodes.push_back (nodeOf (source));
            graph.nodeOfKey.emplace (std::move (key), index);
            chain.push_back (index);
            const auto next = destinationOf (source);
            if (! next)
                break;
            source = *next;
        }
        // Runs from the last node opened to the first, so each node's target is the one opened
        // after it, and the result is the node of the source asked for.
        for (auto k = chain.size(); k-- > 0;)
        {
            auto& node = graph.nodes[static_cast<std::size_t> (chain[k])];
            node.target = end;
            node.opening = false;
            end = chain[k];
        }
        return end;
    }
};

FlMixerNode masterOf (const Plan& plan)
{
    FlMixerNode master;
    master.name = "Master";
    const tonvik::Channel* channel = nullptr;
    for (const auto& c : plan.channels)
        if (isMasterChannel (c))
        {
            channel = &c;
            break;
        }
    if (channel != nullptr)
    {
        master.name = channel->name.value_or ("Master");
        master.volume = numberOf (channel->volume);
        master.pan = numberOf (channel->pan);
    }
    // A master channel with a volume or a pan is enough. Without either, a track with this id
    // replaces the name and both levels together, so values of the two sources are never mixed.
    if (channel == nullptr || (! channel->volume.has_value() && ! channel->pan.has_value()))
        for (const auto& track : plan.tracks)
            if (track.id == "als_main_track")
            {
                master.name = track.name.empty() ? "Master" : track.name;
                master.volume = finite (track.volume);
                master.pan = finite (track.pan);
                break;
            }
    return master;
}

/** Event 22 names the mixer track a channel plays into; routing reaches mixer tracks 1 to 16 only,
    so the byte holds every number. */
void setMixerTrack (std::vector<FlEvent>& events, std::int32_t number)
{
    for (auto& event : events)
        if (event.id == channelInsertByte && event.payload.size() == 1)
        {
            setFlEventValue (event, static_cast<std::uint32_t> (number));
            return;
        }
}
} // namespace

std::int32_t FlMixerGraph::nodeOfTrack (std::size_t track) const
{
    const auto found = nodeOfKey.find (trackKey (track));
    return found == nodeOfKey.end() ? -1 : found->second;
}

std::set<std::size_t> writeFlMixerRouting (const Plan& plan, std::vector<FlInstrumentChannel>& channels,
                                           std::vector<FlAudioChannel>& audioChannels, std::vector<FlEvent>& templateEvents,
                                           FlWriteResult& result)
{
    FlMixerGraph graph;
    RoutingGraph routing (plan, graph);
    graph.master = masterOf (plan);

    const auto n = plan.tracks.size();
    std::vector<bool> hasChannel (n, false);
    // Channels whose track index lies outside the plan are ignored here; mixerTrackOf sends them
    // to the master.
    const auto mark = [&] (std::int32_t track)
    {
        if (track >= 0 && static_cast<std::size_t> (track) < n)
            hasChannel[static_cast<std::size_t> (track)] = true;
    };
    for (const auto& channel : channels)
        mark (channel.trackIndex);
    for (const auto& channel : audioChannels)
        mark (channel.track);

    // Must come before the effect tracks are opened: the routing destinations then take the low
    // node numbers, and effects on other tracks use what remains of the 16.
    std::vector<std::int32_t> targetOf (n, -1);
    for (std::size_t i = 0; i < n; ++i)
        if (hasChannel[i])
            targetOf[i] = routing.trackTarget (i);

    const auto effects = collectFlEffects (plan, hasChannel, result);
    for (const auto& effect : effects)
        routing.trackNode (static_cast<std::size_t> (effect.trackIndex));

    // Looked up only after all nodes exist, because a later track's chain or an effect may have
    // opened a node for an earlier track. Such a track's channels feed its own node, whose target
    // leads on to the destination; feeding the destination directly would bypass the track's
    // effects and levels.
    std::set<std::size_t> own;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto node = graph.nodeOfTrack (i);
        if (node < 0)
            continue;
        if (node < flMixerTracks)
            own.insert (i);
        // Also done for a node beyond the sixteenth. Its channels then go to the master, and the
        // node is listed as unplaced.
        if (hasChannel[i])
            targetOf[i] = node;
    }

    // Node 0 gives mixer track 1 and node 15 gives 16. Node 16 gives 0, the master, and is
    // remembered in `unplaced`.
    const auto mixerTrackOf = [&] (std::int32_t track)
    {
        const auto node = track >= 0 && static_cast<std::size_t> (track) < n ? targetOf[static_cast<std::size_t> (track)] : -1;
        if (node < 0)
            return 0;
        if (node < flMixerTracks)
            return node + 1;
        graph.unplaced.insert (node);
        return 0;
    };
    for (auto& channel : channels)
        setMixerTrack (channel.events, mixerTrackOf (channel.trackIndex));
    for (auto& channel : audioChannels)
        setMixerTrack (channel.events, mixerTrackOf (channel.track));

    // Comes last because it reports `unplaced`, which the calls above still add to.
    writeFlMixerTracks (plan, graph, effects, templateEvents, result);
    return own;
}
} // namespace tonvikExport
