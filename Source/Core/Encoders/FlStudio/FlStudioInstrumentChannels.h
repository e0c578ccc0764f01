#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvikExport
{
/** One channel that plays a track's notes: a sampler channel for one key, or the track's synth
    channel ("3x Osc", or its plugin instrument in the wrapper). */
struct FlInstrumentChannel
{
    /** The plan track it plays for. */
    std::int32_t trackIndex = 0;

    /** Its number in the output: instrument channels count from 0 in the order made. */
    std::int32_t channelIndex = 0;

    /** The key (0 to 127) of a sampler channel; -1 for the synth or plugin channel. */
    std::int32_t key = -1;

    bool isSampler = false;
    std::string name;

    /** The sample a sampler channel plays; empty otherwise. */
    std::string samplePath;

    /** The channel's whole event block. */
    std::vector<FlEvent> events;
};

/** Every track with notes gets a sampler channel per one-key instrument sample and, for the
    notes no sampler covers, a synth channel: the track's plugin instrument when its settings
    can be carried, else "3x Osc". Every instrument plugin state of the plan is counted as
    carried or left out here; effect states are left to the mixer. */
std::vector<FlInstrumentChannel> buildFlInstrumentChannels (const Plan& plan, const std::vector<std::uint8_t>& samplerTemplate,
                                                            const std::vector<std::uint8_t>& synthTemplate,
                                                            FlWriteResult& result);

/** The file name of a path without its folders (after the last slash or backslash) and without
    its extension (from the last dot, unless that dot starts the name). */
std::string flFileTitle (const std::string& path);

/** Every event 128 of the block gets the colour of the text, when it is one. */
void applyFlTrackColor (std::vector<FlEvent>& events, const std::string& colorText);
} // namespace tonvikExport
