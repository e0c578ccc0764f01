#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Renoise/RenoiseSong.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"

#include <string>
#include <vector>

namespace tonvik::renoise
{
/** Per instrument (by its position among the song's instruments), the identifiers of the
    tracks that play it. */
using InstrumentTracks = std::vector<std::vector<std::string>>;

/** The song's plugins: each instrument's plugin and the effect plugins of its sample effect
    chain, then the effect plugins of every track's chain. When `deviceNodes` is not null, the
    song element of each device is appended to it at the same position; the elements live as
    long as the song. */
std::vector<ProjectDevice> readDevices (const RenoiseSong& song, const InstrumentTracks& instrumentTracks,
                                        std::vector<const XmlNode*>* deviceNodes);

/** The samples the song archive holds for its instruments, with the instrument's name and the
    sample's key range, one record per track that plays the instrument. A named sample without
    data in the archive counts tonvik::finding ("renoise_sample_ohne_daten"). */
std::vector<InstrumentSample> instrumentSamples (const RenoiseSong& song, const InstrumentTracks& instrumentTracks,
                                                 FindingTally& findings);
} // namespace tonvik::renoise
