/*
 * Converts the first Structure into tracks and mixer channels and settles where their signals go.
 * While addTrack descends through nested tracks, it notes in the routing map which track owns
 * which channel id. An empty owner in that map means the channel belongs to no track. Destinations
 * are resolved after the walk, once the map is complete.
 */
#include "Core/Conversion/TrackConversion.h"

#include "Core/DawTree/ChannelLevels.h"
#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"

namespace tonvik::tomodel
{
namespace
{
std::optional<std::string> muteValue (const DawNode& channel)
{
    if (const auto* mute = firstChild (channel, "Mute"))
        return text (*mute, "value");

    return std::nullopt;
}

// A channel claimed by two tracks belongs to neither.
void claimChannel (RoutingMap& routing, const std::string& channelId, const std::string& trackId)
{
    // try_emplace leaves an existing entry alone, which shows the second claim. If tracks A and B
    // both claim channel "c1", the entry goes from "A" to empty, and a third claim finds it taken
    // and clears it again.
    const auto [entry, added] = routing.try_emplace (channelId, trackId);

    if (! added)
        entry->second.clear();
}
} // namespace

void addTrack (Project& project, const DawNode& track, const std::optional<std::string>& parentId,
               std::string& findings, bool& first, RoutingMap& routing)
{
    const auto id = text (track, "id");
    const auto* channel = firstChild (track, "Channel");

    if (id)
    {
        Track converted;
        converted.dawId = *id;
        converted.parentDawId = parentId;
        converted.name = text (track, "name");
        converted.color = text (track, "color");
        converted.contentType = text (track, "contentType");

        if (channel != nullptr)
        {
            converted.muted = muteValue (*channel);

            // Brings the two spellings of a truth value together; any other text, or none, stays
            // as it is.
            if (converted.muted == "1")
                converted.muted = "true";
            else if (converted.muted == "0")
                converted.muted = "false";

            converted.volume = channelVolume (*channel);
            converted.pan = channelPan (*channel);
            converted.destination = text (*channel, "destination");

            if (const auto channelId = text (*channel, "id"))
                claimChannel (routing, *channelId, *id);
        }

        project.tracks.push_back (std::move (converted));
    }
    else
    {
        // Creates the entry if needed, with an empty owner. The channel id is thereby taken, so a
        // track that claims it later does not become its owner either.
        if (channel != nullptr)
            if (const auto channelId = text (*channel, "id"))
                routing[*channelId].clear();

        addFinding (findings, first, tonvik::finding ("track_ohne_id"), text (track, "name"));
    }

    // Children of a track without id move up to the nearest ancestor that has one, or to the top
    // level. The reference binds to one of two values that both outlive the loop.
    const auto& childParent = id ? id : parentId;

    for (const auto& child : track.children)
        if (child.name == "Track")
            addTrack (project, child, childParent, findings, first, routing);
}

void addTracks (Project& project, const DawNode& root, std::string& findings, bool& first)
{
    const auto* structure = firstChild (root, "Structure");

    if (structure == nullptr)
        return;

    RoutingMap routing;

    for (const auto& child : structure->children)
    {
        if (child.name == "Channel")
        {
            const auto id = text (child, "id");

            // A mixer channel without an id is skipped without a finding, unlike a track.
            if (! id)
                continue;

            Channel channel;
            channel.dawId = *id;
            channel.name = text (child, "name");
            channel.role = text (child, "role");
            channel.color = text (child, "color");
            channel.destination = text (child, "destination");
            channel.muted = muteValue (child);
            channel.volume = channelVolume (child);
            channel.pan = channelPan (child);
            project.channels.push_back (std::move (channel));
        }
        else if (child.name == "Track")
        {
            addTrack (project, child, std::nullopt, findings, first, routing);
        }
    }

    // Must follow the loop: a destination can name a channel whose track comes later in the
    // document, and a later second claim can still take an owner away.
    resolveDestinations (project, routing, findings, first);
}
} // namespace tonvik::tomodel
