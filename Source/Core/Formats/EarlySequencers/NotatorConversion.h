#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/EarlySequencers/NotatorReader.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <limits>
#include <optional>
#include <vector>

namespace tonvik
{
struct NotatorConversion
{
    /** Absent when no track has a note; the findings are then empty too. */
    std::optional<XmlNode> project;
    /** One per code, in code order; the detail is the count in decimal. */
    std::vector<ImportFinding> findings;
};

/** A clip stop that cuts nothing. */
constexpr std::uint32_t notatorNoStop = std::numeric_limits<std::uint32_t>::max();

/** The song as a DAWproject-shaped tree: the one pattern the arrangement plays as the
    arrangement, every other pattern with notes as a scene, one track per slot. Pure. */
NotatorConversion convertNotatorSong (const NotatorSong& song);

/** The tracks of a pattern file, each with notes a track with one clip. Pure. */
NotatorConversion convertNotatorPattern (const std::vector<NotatorTrack>& tracks);

/** The track is valid and has notes. */
bool hasNotes (const NotatorTrack& track);

/** The clip of one track, its notes from `stop` on left out and counted. */
XmlNode notatorClip (const NotatorTrack& track, std::uint32_t stop, FindingTally& findings);

/** Counts the notes a valid track dropped before its start or without an end. */
void countDroppedNotes (const NotatorTrack& track, FindingTally& findings);

/** The project element from its parts, and the findings in code order. */
NotatorConversion notatorProject (std::vector<XmlNode> transport, std::vector<XmlNode> structure, std::vector<XmlNode> lanes,
                                  std::vector<XmlNode> scenes, const FindingTally& findings);
} // namespace tonvik
