/*
 * Computes the size in doubles and converts it to an integer only after checking that it fits.
 */
#include "Core/Analysis/Sound/DecodedSampleBytes.h"

#include <cmath>

namespace tonvik
{
std::optional<std::uint64_t> decodedSampleBytes (std::uint64_t frames, double sourceRate,
                                                 double targetRate, std::int32_t channels)
{
    // The negated comparisons also refuse NaN.
    if (! std::isfinite (sourceRate) || ! (sourceRate > 0.0) || ! (targetRate > 0.0) || channels <= 0)
        return std::nullopt;
    if (frames == 0)
        return std::uint64_t { 0 };

    const double decodedFrames = std::ceil (static_cast<double> (frames) * targetRate / sourceRate);
    if (! std::isfinite (decodedFrames))
        return std::nullopt;

    const double bytes = decodedFrames * static_cast<double> (channels) * 4.0;
    // Converting a double of 2^64 or more to a 64-bit integer is undefined, so the test comes
    // first.
    if (bytes >= 18446744073709551616.0) // 2^64
        return std::nullopt;
    return static_cast<std::uint64_t> (bytes);
}
} // namespace tonvik
