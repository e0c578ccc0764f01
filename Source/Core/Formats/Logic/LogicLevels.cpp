/*
 * Converts pan and gain to the integers a channel strip stores and back, limiting out-of-range
 * input so that the cast to an integer stays defined.
 */
#include "Core/Formats/Logic/LogicLevels.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
    constexpr double fineUnit = 16777216.0;
} // namespace

std::uint8_t logicPanByte (double pan)
{
    if (std::isnan (pan))
        return 64;
    // The two halves scale differently so that 64 is the centre and 127 the right end: 0.25 gives
    // 32, 0.75 gives 95.5, rounded to 96.
    const double p = pan <= 0.5 ? 128 * pan : 64 + 126 * (pan - 0.5);
    return static_cast<std::uint8_t> (std::clamp (std::round (p), 0.0, 127.0));
}

double logicPanFromByte (std::uint8_t byte)
{
    return byte <= 64 ? byte / 128.0 : 0.5 + (byte - 64) / 126.0;
}

std::uint32_t logicVolumeFine (double gain)
{
    // The fader follows the square root of the gain: 1 gives 90, 0.25 gives 45.
    const double v = std::isnan (gain) || gain < 0 ? 0 : logicUnityFader * std::sqrt (gain);
    return static_cast<std::uint32_t> (std::round (std::clamp (v, 0.0, 127.0) * fineUnit));
}

double logicVolumeFromFine (std::uint32_t fine)
{
    const double fader = fine / fineUnit / logicUnityFader;
    return fader * fader;
}
} // namespace tonvik
