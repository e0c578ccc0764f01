#pragma once

#include <cstdint>

/*  A channel strip's levels: the pan byte at payload 89 (0 to 127, 64 the centre) and the fine
    volume at payload 116, the fader position (0 to 127, 90 is unity) times 2^24. */
namespace tonvik
{
/** The fader position of unity gain. */
inline constexpr double logicUnityFader = 90;

/** Gains above (127 / 90)^2, about +5.98 dB, are limited to the fader's top. */
inline constexpr double logicHighestGain = (127.0 / 90.0) * (127.0 / 90.0);

/** Pan 0 (left) to 1 (right) as the strip's byte, and back. */
std::uint8_t logicPanByte (double pan);
double logicPanFromByte (std::uint8_t byte);

/** Linear gain (1 is unity) as the strip's fine volume, limited to the fader's range, and back. */
std::uint32_t logicVolumeFine (double gain);
double logicVolumeFromFine (std::uint32_t fine);
} // namespace tonvik
