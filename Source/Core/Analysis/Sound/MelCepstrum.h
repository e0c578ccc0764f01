#pragma once

#include <array>
#include <cstddef>

namespace tonvik
{
inline constexpr std::size_t melBandCount = 40;
inline constexpr std::size_t cepstrumCount = 19;

/** Cepstral coefficients 1 to 19 of 40 mel band energies:
    cₖ = Σₙ ln (bandₙ + floor) × cos (π / 40 × (n + 0.5) × k), without normalisation
    (half of an unscaled type-II cosine transform). `floor` keeps empty bands finite. */
std::array<double, cepstrumCount> melCepstrum (const std::array<float, melBandCount>& bands, double floor);
} // namespace tonvik
