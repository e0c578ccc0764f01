#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoiseTimeMap.h"

#include <vector>

namespace tonvik::renoise
{
/** The arrangement of the pattern sequence: "Markers" for the section starts and "Lanes" with
    one "Clips" per sequencer track, each clip a run of unmuted plays or one muted play, notes
    carried across plays until a note or note-off of their column. `trackIndices` gives each
    sequencer track's position among the song's tracks. Without `build`, nothing, and
    tonvik::finding ("renoise_sprungbefehl") when `jumpFound`. */
std::vector<XmlNode> makeArrangement (const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<SequenceEntry>& entries,
                                      const std::vector<const XmlNode*>& patterns, const std::vector<std::size_t>& trackIndices,
                                      FindingTally& findings, bool build, bool jumpFound);

/** Joins each run of enabled clips of one track into its first clip. */
void mergeArrangementClips (std::vector<XmlNode>& clips);
} // namespace tonvik::renoise
