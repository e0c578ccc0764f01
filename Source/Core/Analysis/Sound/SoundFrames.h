#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tonvik
{
/** The sum of one frame's channel values, in double. Adds their squares to `sumSquares` and
    sets `invalid` when a value is infinite or NaN. Shared by the sound extractors so that
    both judge silence and damaged samples alike. */
inline double frameSum (const float* frame, std::uint64_t channels, double& sumSquares, bool& invalid) noexcept
{
    double sum = 0.0;
    for (std::uint64_t c = 0; c < channels; ++c)
    {
        const auto v = static_cast<double> (frame[c]);
        if (! std::isfinite (v))
            invalid = true;
        sum += v;
        sumSquares += v * v;
    }
    return sum;
}

/** Weight i of a Hann window of n values (n at least 2), 0 at both ends. */
inline double hannWeight (std::uint64_t i, std::uint64_t n) noexcept
{
    return 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (i) / static_cast<double> (n - 1));
}
} // namespace tonvik
