/*
 * Turns an edit's tracks, folders and master into XML elements: a nested tree of Track elements,
 * followed by a flat list of Channels. Members first sorts tracks and folders into one list per
 * parent, and childrenOf then walks those lists recursively from the top level. Tracks and folders
 * refer to each other by their index in the edit, and the ids are built from the same indexes, so
 * a destination matches its target without a lookup table. A submix folder appears twice, as a
 * Track that nests its contents and as a Channel that receives their sound.
 */
#include "Core/Formats/Tracktion/TracktionStructure.h"

#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tonvik
{
namespace
{
std::string folderId (std::size_t index)
{
    return "tracktion_folder_" + std::to_string (index);
}

// Kept apart from folderId because the same folder index gives both a Track and a Channel, and
// destinations must name the Channel.
std::string submixId (std::size_t index)
{
    return "tracktion_submix_" + std::to_string (index);
}

/** The fader's decibels, 20 ln(volume) + 6, as a gain rounded to six places. */
std::vector<XmlNode> levelNodes (const TracktionLevels& levels)
{
    std::vector<XmlNode> nodes;
    if (levels.volume && *levels.volume > 0)
    {
        // The logarithm is the natural one: volume 1 gives 6 dB and a gain of 1.995262, while
        // about 0.740818 gives 0 dB and a gain of 1.
        const auto gain = std::pow (10.0, (20.0 * std::log (*levels.volume) + 6.0) / 20.0);
        const auto scaled = gain * 1000000.0;
        // The constant is the largest double below 0.5. Adding 0.5 itself would carry a scaled
        // value just under one half up to 1.
        const auto rounded = std::trunc (scaled + std::copysign (0.49999999999999994, scaled)) / 1000000.0;
        // A very small volume can round to 0 and then gives no Volume: 0.001 scales to about 0.25,
        // which truncates to 0.
        if (rounded > 0 && std::isfinite (rounded))
            nodes.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", numberAttributeText (rounded) } }));
    }
    // Moves -1..1 to 0..1, so the centre 0 becomes 0.5.
    if (levels.pan)
        nodes.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", numberAttributeText ((*levels.pan + 1) * 0.5) } }));
    return nodes;
}

/** The nearest submix folder at or above `folder`; the walk is bounded, so a malformed chain
    of parents cannot loop. */
std::optional<std::size_t> submixAbove (const TracktionEdit& edit, std::optional<std::size_t> folder)
{
    for (std::size_t steps = 0; folder && *folder < edit.folders.size() && steps <= edit.folders.size(); ++steps)
    {
        if (edit.folders[*folder].submix)
            return folder;
        folder = edit.folders[*folder].parent;
    }
    return std::nullopt;
}

std::optional<std::string> trackDestination (const TracktionEdit& edit, std::size_t index)
{
    const auto& track = edit.tracks[index];
    if (const auto submix = submixAbove (edit, track.parent))
        return submixId (*submix);
    // Output numbers count from 1, with 0 naming no track. For index 2, output 1 gives
    // "tracktion_track_0", while output 3 is the track itself and is ignored, as is a number past
    // the last track.
    if (const auto output = track.outputTrack; output && *output != 0 && *output != index + 1 && *output <= edit.tracks.size())
        return tracktionTrackKey (*output - 1);
    return std::nullopt;
}

bool holdsMidi (const TracktionEdit& edit, const TracktionTrack& track)
{
    return std::any_of (track.clips.begin(), track.clips.end(), [&edit] (std::size_t clip)
    {
        return clip < edit.clips.size() && edit.clips[clip].type == "midi";
    });
}

/** The tracks and folders directly inside each folder, the top level last, each in index order. */
struct Members
{
    // Both have one slot more than there are folders; the extra last slot holds the top level, so
    // childrenOf can treat it like a folder.
    std::vector<std::vector<std::size_t>> tracks, folders;

    explicit Members (const TracktionEdit& edit)
        : tracks (edit.folders.size() + 1), folders (edit.folders.size() + 1)
    {
        const auto slot = [&edit] (std::optional<std::size_t> parent)
        {
            return parent && *parent < edit.folders.size() ? *parent : edit.folders.size();
        };
        for (std::size_t i = 0; i < edit.tracks.size(); ++i)
            tracks[slot (edit.tracks[i].parent)].push_back (i);
        // A folder listed under a later folder would let the nesting loop; the reader never
        // makes one, and anything else stands at the top.
        for (std::size_t i = 0; i < edit.folders.size(); ++i)
        {
            const auto parent = edit.folders[i].parent;
            folders[parent && *parent < i ? *parent : edit.folders.size()].push_back (i);
        }
    }
};

// Recursion ends because Members lists a folder only under one with a smaller index.
std::vector<XmlNode> childrenOf (const TracktionEdit& edit, const Members& members, std::optional<std::size_t> folder)
{
    const auto slot = folder.value_or (edit.folders.size());
    std::vector<std::pair<std::size_t, XmlNode>> ordered;
    for (const auto i : members.tracks[slot])
    {
        const auto& track = edit.tracks[i];
        auto element = xmlElement ("Track", { { "id", tracktionTrackKey (i) } });
        if (track.name)
            element.attributes.emplace_back ("name", *track.name);
        element.attributes.emplace_back ("contentType", holdsMidi (edit, track) ? "notes" : "audio");
        auto channel = xmlElement ("Channel", {}, levelNodes (track.levels));
        if (const auto destination = trackDestination (edit, i))
            channel.attributes.emplace_back ("destination", *destination);
        // A track without levels or destination gets no Channel rather than an empty one.
        if (! channel.attributes.empty() || ! channel.children.empty())
            element.children.push_back (std::move (channel));
        ordered.emplace_back (track.order, std::move (element));
    }
    for (const auto i : members.folders[slot])
    {
        const auto& inner = edit.folders[i];
        auto element = xmlElement ("Track", { { "id", folderId (i) } });
        if (inner.name)
            element.attributes.emplace_back ("name", *inner.name);
        element.attributes.emplace_back ("contentType", "tracks");
        element.children = childrenOf (edit, members, i);
        ordered.emplace_back (inner.order, std::move (element));
    }
    // Tracks and folders were gathered separately, so their saved order interleaves them here.
    // Stability matters on ties: equal orders keep tracks before folders, each by index.
    std::stable_sort (ordered.begin(), ordered.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<XmlNode> elements;
    elements.reserve (ordered.size());
    for (auto& [order, element] : ordered)
        elements.push_back (std::move (element));
    return elements;
}
} // namespace

std::string tracktionTrackKey (std::size_t index)
{
    return "tracktion_track_" + std::to_string (index);
}

bool isTracktionSubmixFolder (const XmlNode& folderTrack)
{
    // Only direct children are examined, and one qualifying plugin is enough.
    return std::any_of (folderTrack.children.begin(), folderTrack.children.end(), [] (const XmlNode& child)
    {
        if (child.name != "PLUGIN" && child.name != "FILTER")
            return false;
        const auto* type = child.findAttribute ("type");
        return type == nullptr || (*type != "vca" && *type != "text");
    });
}

std::vector<XmlNode> tracktionStructure (const TracktionEdit& edit)
{
    auto structure = childrenOf (edit, Members (edit), std::nullopt);
    for (std::size_t i = 0; i < edit.folders.size(); ++i)
    {
        const auto& folder = edit.folders[i];
        if (! folder.submix)
            continue;
        auto channel = xmlElement ("Channel", { { "id", submixId (i) }, { "role", "submix" } });
        if (folder.name)
            channel.attributes.emplace_back ("name", *folder.name);
        // The search starts at the parent, since starting at the folder itself would find it and
        // make the submix its own destination.
        if (const auto destination = submixAbove (edit, folder.parent))
            channel.attributes.emplace_back ("destination", submixId (*destination));
        channel.children = levelNodes (folder.levels);
        structure.push_back (std::move (channel));
    }
    if (edit.master)
        structure.push_back (xmlElement ("Channel", { { "id", "tracktion_master" }, { "name", "Master" }, { "role", "master" } },
                                         levelNodes (*edit.master)));
    return structure;
}
} // namespace tonvik
