#pragma once

#include "Core/Music/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One warp marker of an audio use: a clip position tied to a position in the audio file. */
struct WarpTempoMarker
{
    std::string time;
    std::string contentTime;

    bool operator== (const WarpTempoMarker&) const = default;
};

/** One audio use with its warp markers, as the library stores them for a content. */
struct WarpTempoUse
{
    /** Unit of the markers' `time`; "beats" expected. */
    std::string timeUnit;

    /** Unit of the markers' `contentTime`; "seconds" expected. */
    std::string contentTimeUnit;

    std::vector<WarpTempoMarker> markers;

    bool operator== (const WarpTempoUse&) const = default;
};

/** The tempo a file name states, as "120bpm" or "120" followed by "bpm" (any case), 40 to
    220 and without a leading zero; origin filename. Reasons "fehler" (no file name),
    "nicht_im_namen" and "mehrere_werte" (different tempos). */
Value<std::int32_t> tempoFromFilename (std::string_view path);

/** The tempo the warp markers of a sample's uses give, when all their marker pairs agree
    within 0.01 bpm. Reasons "warp markers in other units", "warp markers are not ascending",
    "not warped in the project" and "the warp markers give different tempos". */
Value<double> tempoFromWarps (const std::vector<WarpTempoUse>& uses);

/** The name's tempo unless the warps disagree by more than 0.05 bpm, else the warps' tempo,
    else the reason why neither is known. */
Value<double> sampleTempo (const Value<double>& fromName, const Value<double>& fromWarps);
} // namespace tonvik
