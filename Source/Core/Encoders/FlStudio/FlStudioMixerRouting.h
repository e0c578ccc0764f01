#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioAudioClips.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

#include <cstddef>
#include <set>
#include <vector>

namespace tonvikExport
{
/** Maps the plan's routing (group tracks, sends into other tracks and into channels) onto the
    mixer: the first 16 routing targets become mixer tracks 1 to 16, each channel's event 22
    names the mixer track it feeds, and the template's mixer gets the levels, names, routing and
    effects. Returns the plan tracks with a mixer track of their own, whose channels then keep
    neutral levels. */
std::set<std::size_t> writeFlMixerRouting (const Plan& plan, std::vector<FlInstrumentChannel>& channels,
                                           std::vector<FlAudioChannel>& audioChannels, std::vector<FlEvent>& templateEvents,
                                           FlWriteResult& result);
} // namespace tonvikExport
