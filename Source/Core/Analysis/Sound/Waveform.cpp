/*
 * Reduces interleaved samples to a limited number of points for drawing, once as min/max pairs and
 * once as shares of three frequency bands. Both functions take their point count and frame limits
 * from the same two helpers, so entry p of one covers exactly the frames of entry p of the other.
 * The envelope looks at the channels' separate values, the bands at their mean.
 */
#include "Core/Analysis/Sound/Waveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonvik
{
namespace
{
    std::uint64_t pointCount (std::uint64_t frames, std::int32_t channels, std::uint64_t points)
    {
        if (channels < 1)
            return 0;
        // No more points than frames, so each point owns at least one frame and its first sample
        // can be read without a check.
        return std::min ({ points, frames, maxWaveformPoints });
    }

    /** First frame of point p of n. The product is taken in 128 bits so that no frame
        count can make the points overlap. */
    std::uint64_t pointStart (std::uint64_t p, std::uint64_t frames, std::uint64_t n)
    {
        // Rounds down, and point n starts at `frames`, so the points join without gaps: 10 frames
        // in 4 points start at 0, 2, 5 and 7.
        return static_cast<std::uint64_t> (static_cast<unsigned __int128> (p) * frames / n);
    }
} // namespace

std::vector<EnvelopePair> envelope (const float* samples, std::uint64_t frames,
                                    std::int32_t channels, std::uint64_t points)
{
    const auto n = pointCount (frames, channels, points);
    std::vector<EnvelopePair> result;
    if (n == 0 || samples == nullptr)
        return result;

    // The cast is sound because pointCount has already returned 0 for fewer than one channel.
    const auto width = static_cast<std::uint64_t> (channels);
    result.reserve (n);
    for (std::uint64_t p = 0; p < n; ++p)
    {
        const auto first = pointStart (p, frames, n) * width;
        const auto end = pointStart (p + 1, frames, n) * width;
        EnvelopePair pair { samples[first], samples[first] };
        for (auto i = first; i < end; ++i)
        {
            const float v = samples[i];
            if (v < pair.min)
                pair.min = v;
            if (v > pair.max)
                pair.max = v;
        }
        result.push_back (pair);
    }
    return result;
}

std::vector<BandShares> waveformBands (const float* samples, std::uint64_t frames,
                                       std::int32_t channels, std::uint64_t points, double sampleRate)
{
    const auto n = pointCount (frames, channels, points);
    std::vector<BandShares> result;
    // Written as a negation so that a NaN sample rate is turned away too.
    if (n == 0 || samples == nullptr || ! (sampleRate > 0.0))
        return result;

    // Step size of a one-pole low-pass, 1 - exp(-2 pi fc / rate). At 48000 Hz this is about 0.230
    // for 2000 Hz and 0.032 for 250 Hz.
    const double aHigh = 1.0 - std::exp (-2.0 * std::numbers::pi * 2000.0 / sampleRate);
    const double aLow = 1.0 - std::exp (-2.0 * std::numbers::pi * 250.0 / sampleRate);
    // Declared outside the point loop: restarting the filters at each point would add a false
    // onset to its shares.
    double lp2000 = 0.0;
    double lp250 = 0.0;

    const auto width = static_cast<std::uint64_t> (channels);
    result.reserve (n);
    for (std::uint64_t p = 0; p < n; ++p)
    {
        const auto first = pointStart (p, frames, n);
        const auto end = pointStart (p + 1, frames, n);
        double eLow = 0.0, eMid = 0.0, eHigh = 0.0;

        for (auto f = first; f < end; ++f)
        {
            const float* frame = samples + f * width;
            double sum = 0.0;
            for (std::uint64_t c = 0; c < width; ++c)
                sum += static_cast<double> (frame[c]);
            // Channels in opposite phase cancel here: 0.5 and -0.5 give 0, though the envelope
            // shows both.
            const double x = sum / static_cast<double> (channels);

            lp2000 += aHigh * (x - lp2000);
            lp250 += aLow * (x - lp250);
            // The three signals add up to x again, but their energies do not add up to the energy
            // of x, so the shares are taken of the sum of the three.
            const double low = lp250;
            const double mid = lp2000 - lp250;
            const double high = x - lp2000;
            eLow += low * low;
            eMid += mid * mid;
            eHigh += high * high;
        }

        const double total = eLow + eMid + eHigh;
        // Avoids dividing by zero or by a vanishing energy in silent stretches.
        if (total <= 1e-9)
            result.push_back ({ 0.0f, 1.0f, 0.0f });
        else
            result.push_back ({ static_cast<float> (eLow / total), static_cast<float> (eMid / total),
                                static_cast<float> (eHigh / total) });
    }
    return result;
}
} // namespace tonvik
