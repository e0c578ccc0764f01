#pragma once

#include <cstdint>
#include <vector>

/** Which sound device and MIDI channel every (track, channel) pair of an arrangement plays
    on, computed once per prepared arrangement. Channel values are 0 to 15; 9 (MIDI channel
    10) is always and only the drum channel. */
namespace tonvikAudio
{
/** One track programme, in track order. */
struct ChannelTrackInput
{
    /** The distinct channels the track's messages use, ascending. */
    std::vector<std::int32_t> channels;

    /** A drum track: its only channel is 9. */
    bool drums = false;

    /** The program of the track's first program change. */
    std::int32_t program = 0;

    /** Note-ons with a velocity above 0. */
    std::int32_t noteOns = 0;
};

enum class ChannelTargetKind : std::int32_t
{
    /** Instances of the built-in sound generator, several side by side. */
    soundGenerator = 0,

    /** The single external MIDI output. */
    midiDevice = 1,
};

struct ChannelTarget
{
    ChannelTargetKind kind = ChannelTargetKind::soundGenerator;

    /** Most devices to open; below 1 counts as 1, above 32 as 32. */
    std::int32_t maxDevices = 32;
};

struct TrackChannel
{
    std::int32_t track = 0;

    /** The channel as the track programme uses it. */
    std::int32_t sourceChannel = 0;

    /** Device index from 0. */
    std::int32_t device = 0;

    /** Channel on that device. */
    std::int32_t channel = 0;

    bool operator== (const TrackChannel&) const = default;
};

struct ChannelPlan
{
    /** Ascending by track, then source channel. */
    std::vector<TrackChannel> assignments;

    /** One per input track: the track was put on a device channel already in use. */
    std::vector<bool> sharedTracks;

    /** Devices in use. */
    std::int32_t devices = 0;

    bool operator== (const ChannelPlan&) const = default;
};

/** On a MIDI device, one device whose channels are grouped by program (drums on 10, tracks
    of one program share a channel); on the sound generator, first fit in track order over as
    many devices as allowed, sharing only when all are full. */
ChannelPlan buildChannelPlan (const std::vector<ChannelTrackInput>& tracks, const ChannelTarget& target);

/** Sets the channel bits of a channel message; a status of 0xF0 or above, or a channel
    outside 0 to 15, stays as it is. */
void rewriteMidiChannel (std::uint8_t& status, std::int32_t channel) noexcept;
} // namespace tonvikAudio
