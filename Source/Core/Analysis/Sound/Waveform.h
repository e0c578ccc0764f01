#pragma once

#include <cstdint>
#include <vector>

namespace tonvik
{
/** Most points a drawn waveform has, however long the sample. */
inline constexpr std::uint64_t maxWaveformPoints = 1024;

/** One drawn point of a waveform: the smallest and largest value over all its channels. */
struct EnvelopePair
{
    float min = 0.0f;
    float max = 0.0f;

    bool operator== (const EnvelopePair&) const = default;
};

/** The energy shares of one drawn point below 250 Hz, from 250 to 2000 Hz and above
    2000 Hz; they add up to 1 (a point without energy is 0, 1, 0). */
struct BandShares
{
    float low = 0.0f;
    float mid = 1.0f;
    float high = 0.0f;

    bool operator== (const BandShares&) const = default;
};

/** The min/max envelope of interleaved float samples, in min (points, frames, 1024) points
    that split the frames as evenly as whole frames allow. Empty for no points, no frames
    or fewer than one channel. A point starts from its first value of channel 0; a NaN
    value met later never replaces its min or max. */
std::vector<EnvelopePair> envelope (const float* samples, std::uint64_t frames,
                                    std::int32_t channels, std::uint64_t points);

/** The band shares of the same points as `envelope`, from two one-pole low-passes on the
    channel mean whose state runs on across points. Empty also when the sample rate is not
    above 0. */
std::vector<BandShares> waveformBands (const float* samples, std::uint64_t frames,
                                       std::int32_t channels, std::uint64_t points, double sampleRate);
} // namespace tonvik
