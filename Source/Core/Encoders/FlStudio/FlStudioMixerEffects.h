#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

#include <cstdint>
#include <vector>

namespace tonvikExport
{
/** One audio effect to put into a slot of its track's mixer track. */
struct FlEffect
{
    std::int32_t trackIndex = 0;

    /** 0 to 9, in carrying order. */
    std::int32_t slot = 0;

    /** The wrapper state. */
    std::vector<std::uint8_t> state;

    bool isAudioUnit = false;
};

/** The effect states that can be carried, by source track index and then plan order, at most
    ten per track; the others are counted as left out and listed. `trackHasChannel` is set per
    plan track that has an instrument or audio channel. */
std::vector<FlEffect> collectFlEffects (const Plan& plan, const std::vector<bool>& trackHasChannel, FlWriteResult& result);

/** The six events of one effect slot: wrapper name, placement, three fixed settings and the
    wrapper state. */
std::vector<FlEvent> makeFlEffectEvents (int mixerTrack, int slot, const std::vector<std::uint8_t>& state);
} // namespace tonvikExport
