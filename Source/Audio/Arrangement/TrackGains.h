#pragma once

#include <cstdint>
#include <vector>

/** How mute, solo, folder membership and volume combine into the gain a track plays at, and
    how that gain becomes a MIDI channel volume. Pure; the engine runs its own allocation-free
    copy of these rules on the audio thread. */
namespace tonvikAudio
{
/** One track, in track order. */
struct TrackGainInput
{
    /** 0 to 1; values outside are clamped. */
    float gain = 1.0f;
    bool muted = false;
    bool solo = false;

    /** Index of the enclosing group track, -1 for none. */
    std::int32_t parent = -1;
};

/** One channel assignment: a track and the output channel (or slot) it plays on. */
struct TrackChannelGain
{
    std::int32_t track = 0;
    std::int32_t channel = 0;
};

/** A controller 7 value (0 to 127, a whole number) for `value` scaled by gain^(1/exponent):
    exponent 2 for the built-in sound generator, 1 for a plain MIDI device. An exponent that
    is not a positive finite number counts as 1. */
float controllerVolumeGain (std::int32_t value, float gain, double exponent);

/** Per track: 0 when it or an enclosing group is muted, 0 when some track is soloed but
    neither it nor an enclosing group is, else its own gain clamped to 0 to 1. Group gains are
    not multiplied in. A parent chain is followed at most as many steps as there are tracks. */
std::vector<float> effectiveTrackGains (const std::vector<TrackGainInput>& tracks);

/** Per output channel, the loudest effective gain of the tracks on it; long enough for the
    highest channel named, 0 for channels nobody plays. */
std::vector<float> sharedChannelGains (const std::vector<TrackGainInput>& tracks,
                                       const std::vector<TrackChannelGain>& channels);
} // namespace tonvikAudio
