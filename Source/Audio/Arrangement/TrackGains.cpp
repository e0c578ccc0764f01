/*
 * Computes gains in layers: each track's effective gain from its parent chain, then the loudest of
 * them per output channel, with a separate conversion to a controller value.
 */
#include "Audio/Arrangement/TrackGains.h"

#include <algorithm>
#include <cmath>

namespace tonvikAudio
{
float controllerVolumeGain (std::int32_t value, float gain, double exponent)
{
    // NaN gain counts as silence rather than reaching the device as garbage.
    const double g = std::isnan (gain) ? 0.0 : std::clamp (static_cast<double> (gain), 0.0, 1.0);
    // Gain 0.25 at value 100 gives 50 with exponent 2 (square root 0.5) and 25 with exponent 1.
    // Adding 0.5 before the floor rounds to the nearest whole number.
    const double e = std::isfinite (exponent) && exponent > 0.0 ? 1.0 / exponent : 1.0;
    const double v = std::clamp (value, 0, 127);
    return static_cast<float> (std::clamp (std::floor (std::pow (g, e) * v + 0.5), 0.0, 127.0));
}

std::vector<float> effectiveTrackGains (const std::vector<TrackGainInput>& tracks)
{
    const auto count = tracks.size();
    const bool anySolo = std::any_of (tracks.begin(), tracks.end(), [] (const TrackGainInput& t) { return t.solo; });

    std::vector<float> gains;
    gains.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        bool mutedChain = false;
        bool soloChain = false;
        auto at = static_cast<std::int64_t> (i);
        // The walk starts at the track itself, so its own flags count too. The step limit ends it
        // when parents form a cycle.
        for (std::size_t steps = 0; steps < count && at >= 0 && at < static_cast<std::int64_t> (count); ++steps)
        {
            const auto& t = tracks[static_cast<std::size_t> (at)];
            mutedChain = mutedChain || t.muted;
            soloChain = soloChain || t.solo;
            at = t.parent;
        }

        // Mute outranks solo. Soloing a child does not open its group's own entry: the group gets
        // 0 while the child plays at its gain.
        if (mutedChain || (anySolo && ! soloChain))
            gains.push_back (0.0f);
        else
            gains.push_back (std::isnan (tracks[i].gain) ? 0.0f : std::clamp (tracks[i].gain, 0.0f, 1.0f));
    }
    return gains;
}

std::vector<float> sharedChannelGains (const std::vector<TrackGainInput>& tracks,
                                       const std::vector<TrackChannelGain>& channels)
{
    const auto gains = effectiveTrackGains (tracks);
    std::vector<float> result;
    for (const auto& entry : channels)
    {
        if (entry.channel < 0)
            continue;
        const auto channel = static_cast<std::size_t> (entry.channel);
        // The result grows even for an entry whose track is unknown, which leaves that channel at
        // 0.
        if (result.size() < channel + 1)
            result.resize (channel + 1, 0.0f);
        // Tracks at 0.2 and 0.8 on one channel give 0.8, so a muted track cannot silence a
        // neighbour sharing its channel.
        if (entry.track >= 0 && static_cast<std::size_t> (entry.track) < gains.size())
            result[channel] = std::max (result[channel], gains[static_cast<std::size_t> (entry.track)]);
    }
    return result;
}
} // namespace tonvikAudio
