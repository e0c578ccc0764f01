#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Renoise/RenoiseDevices.h"
#include "Core/Formats/Renoise/RenoiseTimeMap.h"

#include <vector>

namespace tonvik::renoise
{
/** One "Scene" per pattern with notes, its clip slots holding each sequencer track's notes as
    if the pattern were launched alone. Patterns whose lines per beat at the start cannot be
    pinned down make none and are counted in tonvik::finding ("renoise_szene_lpb_mehrdeutig"). */
std::vector<XmlNode> makeScenes (const RenoiseSong& song, const RenoiseTimeMap& timeMap, const std::vector<const XmlNode*>& patterns,
                                 const std::vector<std::size_t>& trackIndices, FindingTally& findings);

/** Per instrument, the sequencer tracks ("renoise_track_" + k) that play notes with it
    anywhere in the pattern pool, in byte order, each once. */
InstrumentTracks instrumentUse (const RenoiseSong& song, const std::vector<const XmlNode*>& patterns,
                                const std::vector<std::size_t>& trackIndices);
} // namespace tonvik::renoise
