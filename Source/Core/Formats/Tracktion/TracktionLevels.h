#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <optional>

namespace tonvik
{
/** The fader position of 0 dB in a volume plugin. */
inline constexpr double tracktionUnityVolume = 0.7408182206817179;

/** Volume and pan of the single enabled "volume" plugin among the element's plugins (a
    "TRACK", "FOLDERTRACK" or "MASTERVOLUME"). A plugin without the attribute gives 0 dB or the
    centre; a value out of range, or one that automation, a modifier or a macro drives, stays
    absent. No plugin or several give nothing. */
TracktionLevels readTracktionLevels (const XmlNode& element);

/** The levels of the edit's single "MASTERVOLUME"; nothing with none or several. */
std::optional<TracktionLevels> readTracktionMaster (const XmlNode& edit);

/** The 1-based track number N a track sends to: its single "OUTPUTDEVICES" holds a single
    "DEVICE" named "track " and N (1 to 999999999, no leading zero). */
std::optional<std::size_t> readTracktionOutputTrack (const XmlNode& track);
} // namespace tonvik
