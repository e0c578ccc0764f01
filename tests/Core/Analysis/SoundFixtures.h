#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tonvik::test
{
/** `frames` samples of a sine at `hz`, one channel. */
inline std::vector<float> sine (double hz, double sampleRate, std::size_t frames, float amplitude = 0.5f)
{
    std::vector<float> v (frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = amplitude * static_cast<float> (std::sin (2.0 * std::numbers::pi * hz * static_cast<double> (i) / sampleRate));
    return v;
}

/** Pushes interleaved `samples` into an extractor that has begun, `block` frames at a time,
    as a decoder hands them over. */
template <typename Extractor>
void pushInBlocks (Extractor& extractor, const std::vector<float>& samples, std::int32_t channels, std::size_t block)
{
    const auto width = static_cast<std::size_t> (std::max (channels, 1));
    const auto frames = samples.size() / width;
    for (std::size_t f = 0; f < frames; f += block)
        extractor.push (samples.data() + f * width, std::min (block, frames - f));
}
} // namespace tonvik::test
