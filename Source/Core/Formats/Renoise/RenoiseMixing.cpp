/*
 * Reads mute states, group nesting, volume and pan from a song's tracks and writes them as
 * "Channel" elements. Group membership is not stored as a link but worked out by groupAncestors
 * from nesting levels and track order; the parent lookup and both group mute functions build on
 * it. They therefore need the complete track list in song order, and the indices they return or
 * insert are positions in that list.
 */
#include "Core/Formats/Renoise/RenoiseMixing.h"

#include "Core/Bytes/NumberText.h"

#include <array>
#include <cmath>
#include <string_view>

namespace tonvik::renoise
{
namespace
{
// A level is set twice in the mixer, as `pre` and `post`. `neutral` is the value at which one of
// them changes nothing, and values outside 0 to `maximum` are rejected.
struct Level
{
    std::string_view pre;
    std::string_view post;
    double maximum;
    double neutral;
};

constexpr Level volumeLevel { "Volume", "PostVolume", largestTrackVolume, 1.0 };
constexpr Level panLevel { "Panning", "PostPanning", 1.0, 0.5 };

// A missing or unusable level counts as 0, which means the track lies in no group.
std::int32_t nestingLevel (const XmlNode& track)
{
    const auto level = value (track, "GroupNestingLevel");
    if (! level || *level < 0 || *level > largestWholeIndex || std::floor (*level) != *level)
        return 0;
    return static_cast<std::int32_t> (*level);
}

const XmlNode* mixerDevice (const XmlNode& track)
{
    const auto* devices = firstPath (track, { "FilterDevices", "Devices" });
    if (devices == nullptr || devices->children.empty())
        return nullptr;
    static constexpr std::array<std::string_view, 4> mixers { "TrackMixerDevice", "SequencerTrackDevice", "GroupTrackMixerDevice",
                                                             "SequencerGroupTrackDevice" };
    // Only the first device is examined; a mixer at a later position is not found.
    const auto& first = devices->children.front();
    for (const auto name : mixers)
        if (first.name == name)
            return &first;
    return nullptr;
}

std::optional<double> parameter (const XmlNode& device, std::string_view name, double maximum)
{
    const auto* element = firstChild (device, name);
    const auto number = element != nullptr ? value (*element, "Value") : std::nullopt;
    if (! number || *number < 0 || *number > maximum)
        return std::nullopt;
    return number;
}

std::optional<double> combinedLevel (const XmlNode& track, const Level& level)
{
    const auto* mixer = mixerDevice (track);
    if (mixer == nullptr)
        return std::nullopt;
    const auto pre = parameter (*mixer, level.pre, level.maximum);
    const auto post = parameter (*mixer, level.post, level.maximum);
    // Both values must be present and in range, even when the other one alone would decide the
    // result.
    if (! pre || ! post)
        return std::nullopt;
    // Volumes 1.0 and 0.5 give 0.5, and 0.8 and 1.0 give 0.8. With 0.8 and 0.5 neither is neutral,
    // and the track gets no level.
    if (*pre == level.neutral)
        return post;
    if (*post == level.neutral)
        return pre;
    return std::nullopt;
}
} // namespace

bool trackMuted (const XmlNode& track)
{
    const auto* state = firstChild (track, "State");
    return state != nullptr && (state->text == "Off" || state->text == "Mute");
}

// Lists the enclosing groups from the innermost outward. A group follows its members, so the
// search runs forward: for a track of level 2 followed by groups of levels 1 and 0, both are found
// in that order. An index outside the list gives none.
std::vector<std::size_t> groupAncestors (const std::vector<const XmlNode*>& tracks, std::size_t index)
{
    std::vector<std::size_t> ancestors;
    if (index >= tracks.size())
        return ancestors;
    auto level = nestingLevel (*tracks[index]);
    for (auto i = index + 1; i < tracks.size() && level > 0; ++i)
    {
        if (tracks[i]->name != "SequencerGroupTrack")
            continue;
        const auto groupLevel = nestingLevel (*tracks[i]);
        // A group at the same or a deeper level closes beside the track and does not contain it.
        if (groupLevel >= level)
            continue;
        // A skipped level, such as a level 2 track that meets a group of level 0 first, ends the
        // search with what was found so far.
        if (groupLevel < level - 1)
            break;
        ancestors.push_back (i);
        level = groupLevel;
    }
    return ancestors;
}

std::optional<std::size_t> groupParent (const std::vector<const XmlNode*>& tracks, std::size_t index)
{
    const auto ancestors = groupAncestors (tracks, index);
    return ancestors.empty() ? std::nullopt : std::optional<std::size_t> (ancestors.front());
}

bool routesToGroup (const XmlNode& track)
{
    const auto routing = value (track, "TrackRouting");
    return routing && *routing == -1;
}

// Looks at the enclosing groups only; the track's own state is left to trackMuted.
bool mutedByGroup (const std::vector<const XmlNode*>& tracks, std::size_t index)
{
    for (const auto group : groupAncestors (tracks, index))
        if (trackMuted (*tracks[group]))
            return true;
    return false;
}

void muteGroupChildren (std::vector<SequenceEntry>& entries, const std::vector<const XmlNode*>& tracks)
{
    // Nesting does not depend on the entries, so it is worked out once. Each list holds the outer
    // groups too, so muting an outer group reaches tracks in inner groups in one pass, whatever
    // the order.
    std::vector<std::vector<std::size_t>> ancestors;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        ancestors.push_back (groupAncestors (tracks, i));

    for (auto& entry : entries)
        for (std::size_t i = 0; i < tracks.size(); ++i)
            for (const auto group : ancestors[i])
                if (entry.mutedTracks.count (static_cast<std::int32_t> (group)) != 0)
                    entry.mutedTracks.insert (static_cast<std::int32_t> (i));
}

std::optional<double> trackVolume (const XmlNode& track) { return combinedLevel (track, volumeLevel); }
std::optional<double> trackPan (const XmlNode& track) { return combinedLevel (track, panLevel); }

// Returns one element or none, so a track with nothing to state adds no empty "Channel". A
// destination alone is enough to keep it, and a volume or pan that cannot be determined is left
// out.
std::vector<XmlNode> trackChannel (const XmlNode& track, bool muted, const std::string& destination)
{
    auto channel = xmlElement ("Channel");
    if (! destination.empty())
        channel.attributes.emplace_back ("destination", destination);
    if (muted)
        channel.children.push_back (xmlElement ("Mute", { { "value", "true" } }));
    if (const auto volume = trackVolume (track))
        channel.children.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", numberAttributeText (*volume) } }));
    if (const auto pan = trackPan (track))
        channel.children.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", numberAttributeText (*pan) } }));

    if (channel.children.empty() && channel.attributes.empty())
        return {};
    return { std::move (channel) };
}
} // namespace tonvik::renoise
