#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Formats/FlStudio/FlLimits.h"
#include "Core/Formats/FlStudio/FlPatternContent.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::flstudio
{
/** The "Clip" elements of each channel's arrangement lane, by channel. */
using ArrangementLanes = std::map<std::int32_t, std::vector<XmlNode>>;

/** Places every pattern clip of the playlist as one "Clip" per note channel of its pattern,
    notes "fl_arr_notes_" + entry + "_" + channel, then the audio clips (moved out of
    `audio`). Entries that place no pattern, a pattern without notes, or more notes and curve
    points than `noteBudget` leaves are counted as tonvik::finding ("playlist_zeigt_ins_leere"). None, with
    `error` set, when a time cannot be written. */
std::optional<ArrangementLanes> arrangementLanes (const FlGathered& gathered, PatternContents& patterns, std::int32_t ppq,
                                                  std::vector<std::pair<std::int32_t, XmlNode>>& audio,
                                                  std::vector<ImportFinding>& findings, std::string& error,
                                                  std::int64_t noteBudget = maxArrangementNotes);
} // namespace tonvik::flstudio
