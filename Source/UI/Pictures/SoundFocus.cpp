/*
 * Finds the loudest column, cuts the quiet tail relative to it and scales what remains by the same
 * peak.
 */
#include "UI/Pictures/SoundFocus.h"

#include <algorithm>
#include <cmath>

namespace
{
float loudness (const WavePoint& p)
{
    return std::max (std::abs (p.min), std::abs (p.max));
}
} // namespace

SoundFocus SoundFocus::of (const std::vector<WavePoint>& input)
{
    SoundFocus focus;
    float peak = 0.0f;
    for (const auto& p : input)
        peak = std::max (peak, loudness (p));
    if (input.empty() || ! (peak > 0.0f))
    {
        focus.points = input;
        return focus;
    }

    const float threshold = 0.01f * peak;
    size_t last = 0;
    // The search runs backwards and must succeed, since the peak column itself lies above 1 % of
    // the peak.
    for (size_t i = input.size(); i-- > 0;)
        if (loudness (input[i]) > threshold)
        {
            last = i;
            break;
        }

    constexpr size_t minimumKept = 32;
    const size_t audible = last + 1;
    // Of 1000 columns with the last audible one at index 399, 400 + 20 = 420 are kept and shown
    // becomes 0.42.
    const size_t kept = std::min (std::max (audible + audible / 20, minimumKept), input.size());

    focus.points.assign (input.begin(), input.begin() + (std::ptrdiff_t) kept);
    for (auto& p : focus.points)
    {
        p.min /= peak;
        p.max /= peak;
    }
    focus.shown = (double) kept / (double) input.size();
    return focus;
}
