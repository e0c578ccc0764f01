#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <string>
#include <vector>

namespace tonvik::bitwig
{
/** One track or group of a project, in the order the track tree lists them: groups before
    their tracks. Every later step of the conversion, and the plugin states of the export,
    name tracks by `id`, so the vector must not change once built. */
struct TrackEntry
{
    /** The track (class 144) or group (class 477) as listed in the tree. */
    const BwObject* object = nullptr;

    /** What carries the clips, mixer and devices: the track itself, a group's master track,
        or nullptr for a group without one. */
    const BwObject* track = nullptr;

    /** "bw_track_" and the entry's index in the vector. */
    std::string id;

    bool isGroup = false;
};

/** The top-level "Track" elements of the track tree under the project's top group (lists 1246,
    then 1247, then its master track as a last ordinary track), groups holding theirs with the
    group master's levels as the group's "Channel". A track without a name of its own takes the
    one Bitwig shows (shownTrackNames). Fills `entries` in tree order; an object met a second
    time is left out and counted, as are tracks without any name, tracks of unknown type and
    group masters merged into their group. */
std::vector<XmlNode> buildStructure (const BwDocument& document, const BwObject& topGroup, std::vector<TrackEntry>& entries,
                                     std::vector<ImportFinding>& findings);

/** Gives each track's "Channel" the "destination" of the track its output feeds, by that
    track's entry id; no destination to itself or to a track that two entries carry. */
void addTrackDestinations (const BwDocument& document, const std::vector<TrackEntry>& entries, std::vector<XmlNode>& nodes);

/** "Volume" (the fader value cubed into a linear gain) and "Pan" (-1..1 onto 0..1) of a track's
    mixer, each as far as it is stored, not automated and can be written. */
std::vector<XmlNode> channelLevels (const BwDocument& document, const BwObject& track);
} // namespace tonvik::bitwig
