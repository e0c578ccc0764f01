#pragma once

#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

/*  Mutes, group nesting, routing and levels of the song's tracks. `tracks` is the list of all
    children of the song's first "Tracks"; in it a group stands after the tracks it holds. */
namespace tonvik::renoise
{
/** Most linear gain a mixer's volume takes (plus 3 decibels). */
inline constexpr double largestTrackVolume = 1.412538;

/** The track's first "State" is "Off" or "Mute". */
bool trackMuted (const XmlNode& track);

/** Indices of the group tracks that enclose track `index`, nearest first. */
std::vector<std::size_t> groupAncestors (const std::vector<const XmlNode*>& tracks, std::size_t index);

/** The nearest enclosing group. */
std::optional<std::size_t> groupParent (const std::vector<const XmlNode*>& tracks, std::size_t index);

/** The track's output goes to its group (its "TrackRouting" is -1). */
bool routesToGroup (const XmlNode& track);

/** Some enclosing group is muted by its state. */
bool mutedByGroup (const std::vector<const XmlNode*>& tracks, std::size_t index);

/** Mutes, in every entry, the tracks inside a group that the entry mutes. */
void muteGroupChildren (std::vector<SequenceEntry>& entries, const std::vector<const XmlNode*>& tracks);

/** The linear volume and the pan (0 left, 1 right) of the track's mixer, where the pre and
    post parameters leave one value. */
std::optional<double> trackVolume (const XmlNode& track);
std::optional<double> trackPan (const XmlNode& track);

/** The track's "Channel" with mute, volume, pan and destination, or nothing when it would
    hold none of them. */
std::vector<XmlNode> trackChannel (const XmlNode& track, bool muted, const std::string& destination);
} // namespace tonvik::renoise
