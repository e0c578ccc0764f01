#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstdint>
#include <string>
#include <vector>

/*  Audio tracks are the environment objects 0x5C0000, 0x600000, ... whose linked strip is an
    audio strip. The second one comes from the two-audio-track reference, every further one is a
    light clone of the newest: a new object beside it, a free audio strip taken into use, the
    song's counters (raw 128, 244 to 251, 946, 950), the environment layout, the main sequence's
    track list height, the automation and channel list sequences, the mixer row order, a track
    row in front of the output row and a member of the drummer state text. */
namespace tonvik
{
/** Audio tracks plus free audio strips. */
int logicAudioTrackLimit (const LogicFile& file);

/** Makes the file hold `target` audio tracks and gives them the non-empty names in track order.
    From one audio track to two or more, the file becomes a copy of the reference, so whatever it
    held beyond the base template is lost. False, with `error` set and the file unchanged, when
    the target is below the existing count or a track cannot be added. */
bool addLogicAudioTracks (LogicFile& file, const LogicFile& plusOneAudio, int target, const std::vector<std::string>& names, std::string& error);
} // namespace tonvik

namespace tonvik::logic
{
/** Adds one audio track by cloning the newest; the counter gives its two identifiers. On failure
    the blocks may be partly edited and `error` says why. */
bool addLightTrack (std::vector<LogicBlock>& blocks, std::uint64_t& counter, std::string& error);
} // namespace tonvik::logic
