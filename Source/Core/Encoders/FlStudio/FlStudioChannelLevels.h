#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioAudioClips.h"
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

#include <cstddef>
#include <set>
#include <vector>

/*  A channel keeps its levels in the first 8 of the 24 bytes of its event 219: u32 pan (0 left,
    6400 centre, 12800 right), then u32 volume (12800 unity). */
namespace tonvikExport
{
/** The FL volume of a linear gain v >= 0, 12800 * ln(1 + 10 v) / ln(11) rounded, so 1.0 is 12800;
    above `limit` it is `limit` and `limited` is set (never cleared). */
int flVolumeRaw (double v, int limit, bool& limited);

/** Writes each track's levels into every channel it plays through, or neutral levels for the
    tracks in `ownMixerTrack`, whose mixer track carries them. */
void writeFlChannelLevels (const Plan& plan, std::vector<FlInstrumentChannel>& channels, std::vector<FlAudioChannel>& audioChannels,
                           const std::set<std::size_t>& ownMixerTrack, FlWriteResult& result);
} // namespace tonvikExport
