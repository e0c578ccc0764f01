/*
 * Builds the XML list of tracks, folders and mixer channels from a CubaseDocument. The constructor
 * prepares one element per folder and maps channel keys to ids. Each addTrack call then files a
 * track under its folder or at the top level and marks that folder and its ancestors as used.
 * finish nests the used folders, appends the mixer channels and moves the list out, so it has to
 * run once, after the last track.
 */
#include "Core/Formats/Cubase/CubaseConversionSteps.h"

#include "Core/Bytes/NumberText.h"

namespace tonvik::cubase
{
namespace
{
// An unknown mute state writes nothing, which keeps it apart from a known "false".
void addMute (XmlNode& element, const std::optional<bool>& mute)
{
    if (mute)
        element.children.push_back (xmlElement ("Channel", {}, { xmlElement ("Mute", { { "value", *mute ? "true" : "false" } }) }));
}

/** A value that is not finite is still written, with an empty text. */
XmlNode level (const char* name, const char* unit, double value)
{
    return xmlElement (name, { { "unit", unit }, { "value", plainNumberText (value).value_or ("") } });
}

/** An audio track stays one while it holds no clip yet, as a template's or a project's being
    set up does. */
bool audioTrack (const CubaseTrack& track)
{
    return ! track.audioClips.empty() || track.kind == "MAudioTrackEvent";
}

/** The first child named "Channel", appended empty when there is none. */
XmlNode& channelOf (XmlNode& track)
{
    // The reference points into track.children and holds only until that list grows again.
    for (auto& child : track.children)
        if (child.name == "Channel")
            return child;
    return track.children.emplace_back (xmlElement ("Channel"));
}
} // namespace

Structure::Structure (const CubaseDocument& doc) : document (doc), used (doc.folders.size(), false)
{
    // try_emplace keeps the first id when two channels share a key; channels without a key cannot
    // be a destination.
    for (const auto& channel : document.mixerChannels)
        if (channel.key)
            channelIds.try_emplace (*channel.key, channel.id);

    folders.reserve (document.folders.size());
    // An element's index in `folders` equals its index in document.folders; addTrack, `used` and
    // finish all rely on that.
    for (std::size_t f = 0; f < document.folders.size(); ++f)
    {
        const auto& folder = document.folders[f];
        auto& element = folders.emplace_back (
            xmlElement ("Track", { { "id", "cubase_folder_" + std::to_string (f) }, { "name", folder.name }, { "contentType", "tracks" } }));
        addMute (element, folder.mute);
    }
}

// The id has the same form that placeDevices writes to trackDawId, so devices match only if index
// is the track's position in document.tracks.
void Structure::addTrack (std::size_t index, const CubaseTrack& track)
{
    XmlNode element = xmlElement ("Track", { { "id", "cubase_track_" + std::to_string (index) },
                                             { "name", track.name },
                                             { "contentType", audioTrack (track) ? "audio" : "notes" } });
    addMute (element, track.mute);

    std::vector<XmlNode> levels;
    if (track.pan)
        levels.push_back (level ("Pan", "normalized", *track.pan));
    if (track.volume)
        levels.push_back (level ("Volume", "linear", *track.volume));
    if (! levels.empty())
    {
        // Mute, pan and volume share one "Channel": the one addMute just appended, if there was a
        // mute state.
        if (element.children.empty() || element.children.back().name != "Channel")
            element.children.push_back (xmlElement ("Channel"));
        for (auto& value : levels)
            element.children.back().children.push_back (std::move (value));
    }

    // The id is looked up before channelOf runs, so an unknown output key leaves no empty
    // "Channel" behind.
    if (track.output)
        if (const auto id = channelIds.find (*track.output); id != channelIds.end())
            channelOf (element).attributes.emplace_back ("destination", id->second);

    const auto f = track.folder;
    if (f >= 0 && static_cast<std::size_t> (f) < folders.size())
    {
        folders[static_cast<std::size_t> (f)].children.push_back (std::move (element));
        // A parent's index is below its child's; a folder whose parent breaks that stands at
        // the top level, so the walk up always ends.
        for (auto up = f; up >= 0 && ! used[static_cast<std::size_t> (up)];)
        {
            // A folder already marked ends the walk, since its ancestors were marked with it. With
            // 2 inside 1 inside 0, a track in 2 marks all three, and a later track in 1 stops at
            // once.
            used[static_cast<std::size_t> (up)] = true;
            const auto parent = document.folders[static_cast<std::size_t> (up)].parent;
            up = parent < up ? parent : -1;
        }
    }
    else
    {
        topLevel.push_back (std::move (element));
    }
}

std::vector<XmlNode> Structure::finish()
{
    // Runs from the highest index down so that a folder has received its subfolders before it is
    // moved into its own parent; the other way round, children would be added to an element
    // already moved from.
    for (auto f = folders.size(); f-- > 0;)
    {
        // Folders with no track in them or below them are left out.
        if (! used[f])
            continue;
        const auto parent = document.folders[f].parent;
        if (parent < 0 || static_cast<std::size_t> (parent) >= f)
            topLevel.push_back (std::move (folders[f]));
        else
            folders[static_cast<std::size_t> (parent)].children.push_back (std::move (folders[f]));
    }

    for (const auto& channel : document.mixerChannels)
    {
        XmlNode element = xmlElement ("Channel", { { "id", channel.id }, { "name", channel.name }, { "role", channel.role } });
        // A destination key that no channel carries is left out, and the channel itself is still
        // written.
        if (channel.destination)
            if (const auto id = channelIds.find (*channel.destination); id != channelIds.end())
                element.attributes.emplace_back ("destination", id->second);
        if (channel.mute)
            element.children.push_back (xmlElement ("Mute", { { "value", *channel.mute ? "true" : "false" } }));
        if (channel.pan)
            element.children.push_back (level ("Pan", "normalized", *channel.pan));
        if (channel.volume)
            element.children.push_back (level ("Volume", "linear", *channel.volume));
        topLevel.push_back (std::move (element));
    }
    return std::move (topLevel);
}
} // namespace tonvik::cubase
