#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tonvik
{
/** What a sample sounds like, for finding similar sounds. */
struct SoundFeatures
{
    static constexpr std::size_t timbreCount = 42;
    static constexpr std::size_t imageCount = 640; // 16 slots of 1/16 s by 40 mel bands
    static constexpr std::size_t shapeCount = 5;

    /** Cepstral means (0-18) and deviations (19-37), spectral centroid, spread, flatness
        and roll-off (38-41). */
    std::array<float, timbreCount> timbre {};

    /** Empty or `imageCount` levels in dB (-60 to 0), slot after slot; short sounds only. */
    std::vector<float> image;

    /** Empty or `shapeCount` numbers on the level's course; present exactly when `image` is. */
    std::vector<float> shape;

    bool operator== (const SoundFeatures&) const = default;
};
} // namespace tonvik
