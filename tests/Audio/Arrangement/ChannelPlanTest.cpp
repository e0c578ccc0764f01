/*
 * Checks how tracks are given MIDI channels and devices for two kinds of target, and how a status
 * byte is moved to another channel. On the MIDI device the tests expect one device, with tracks of
 * the same program sharing a channel; the sound generator may open further devices, up to a limit,
 * before anything is shared. In the expected assignments the fields are track, channel in the
 * source, device and channel to play on. `sharedTracks` has one flag per input track and marks
 * those that did not get a channel of their own.
 */
#include "Audio/Arrangement/ChannelPlan.h"

#include <gtest/gtest.h>

namespace tonvikAudio
{
namespace
{
    // Source channel 0 for melodic tracks and 9 for drums, counted from zero. The note count
    // matters on the MIDI device, where the busiest track is served first.
    ChannelTrackInput melodic (std::int32_t program, std::int32_t noteOns = 10) { return { { 0 }, false, program, noteOns }; }
    ChannelTrackInput drumTrack (std::int32_t noteOns = 10) { return { { 9 }, true, 0, noteOns }; }

    // The second field is the largest number of devices. It is 32 for both targets, yet the plans
    // for the MIDI device below still use one.
    constexpr ChannelTarget midiDevice { ChannelTargetKind::midiDevice, 32 };
    constexpr ChannelTarget generator { ChannelTargetKind::soundGenerator, 32 };

    std::vector<std::int32_t> channelsOf (const ChannelPlan& plan)
    {
        std::vector<std::int32_t> out;
        for (const auto& a : plan.assignments)
            out.push_back (a.channel);
        return out;
    }

    std::vector<bool> noneShared (std::size_t n) { return std::vector<bool> (n, false); }

    TEST (ChannelPlan, NoTracksNoDevices)
    {
        for (const auto target : { midiDevice, generator })
        {
            const auto plan = buildChannelPlan ({}, target);
            EXPECT_TRUE (plan.assignments.empty());
            EXPECT_EQ (plan.devices, 0);
        }
    }

    TEST (ChannelPlan, MidiDeviceGroupsTracksByProgram)
    {
        // Three tracks of program 0 end up on channel 0. Assignments stay in input order even
        // though track 1, with 30 notes, is served first.
        const auto plan = buildChannelPlan ({ melodic (0, 5), melodic (0, 30), drumTrack(), melodic (0, 10) }, midiDevice);
        EXPECT_EQ (plan.assignments, (std::vector<TrackChannel> { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 2, 9, 0, 9 }, { 3, 0, 0, 0 } }));
        // The busiest piano takes the channel first; the other two share it.
        EXPECT_EQ (plan.sharedTracks, (std::vector<bool> { true, false, false, true }));
        EXPECT_EQ (plan.devices, 1);
    }

    TEST (ChannelPlan, SixteenProgramsOnOneDeviceAndOnTheGenerator)
    {
        std::vector<ChannelTrackInput> tracks;
        for (std::int32_t p = 0; p < 16; ++p)
            tracks.push_back (melodic (p));

        const auto midi = buildChannelPlan (tracks, midiDevice);
        // Channel 9 is skipped because it is kept for drums, which leaves 15 channels. The
        // sixteenth program goes back to channel 0 and is the one marked as shared.
        EXPECT_EQ (channelsOf (midi), (std::vector<std::int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 0 }));
        auto shared = noneShared (16);
        shared[15] = true;
        EXPECT_EQ (midi.sharedTracks, shared);
        EXPECT_EQ (midi.devices, 1);

        const auto synth = buildChannelPlan (tracks, generator);
        EXPECT_EQ (channelsOf (synth), channelsOf (midi));
        // The same track gets channel 0 again, but on a second device, so nothing is shared.
        EXPECT_EQ (synth.assignments.back(), (TrackChannel { 15, 0, 1, 0 }));
        EXPECT_EQ (synth.sharedTracks, noneShared (16));
        EXPECT_EQ (synth.devices, 2);
    }

    TEST (ChannelPlan, DrumTracksBeyondTheLastDeviceShare)
    {
        // Drums stay on channel 9, and a device has only one of those, so each of the first 32
        // tracks needs its own device. Track 32 finds none left and returns to device 0.
        const std::vector<ChannelTrackInput> tracks (33, drumTrack());
        const auto plan = buildChannelPlan (tracks, generator);
        EXPECT_EQ (plan.devices, 32);
        for (std::int32_t t = 0; t < 32; ++t)
            EXPECT_EQ (plan.assignments[static_cast<std::size_t> (t)], (TrackChannel { t, 9, t, 9 }));
        EXPECT_EQ (plan.assignments[32], (TrackChannel { 32, 9, 0, 9 }));
        auto shared = noneShared (33);
        shared[32] = true;
        EXPECT_EQ (plan.sharedTracks, shared);

        // A single device counts as the least that may be opened.
        const auto one = buildChannelPlan ({ drumTrack(), drumTrack() }, { ChannelTargetKind::soundGenerator, 0 });
        EXPECT_EQ (one.devices, 1);
        EXPECT_EQ (one.sharedTracks, (std::vector<bool> { false, true }));
    }

    TEST (ChannelPlan, TrackOnSeveralChannelsKeepsThemApart)
    {
        // The source channels are given out of order and come back sorted. Both tracks use program
        // 0, but the one spread over several channels is not merged with the other.
        const std::vector<ChannelTrackInput> tracks = { { { 0, 9, 3 }, false, 0, 8 }, melodic (0) };
        const auto midi = buildChannelPlan (tracks, midiDevice);
        // The second track has 10 notes against 8, so it takes channel 0 first and the first
        // track's melodic channels move to 1 and 2. Source channel 9 stays on 9 although the track
        // is not marked as drums.
        EXPECT_EQ (midi.assignments, (std::vector<TrackChannel> { { 0, 0, 0, 1 }, { 0, 3, 0, 2 }, { 0, 9, 0, 9 }, { 1, 0, 0, 0 } }));
        EXPECT_EQ (midi.sharedTracks, (std::vector<bool> { false, false }));

        const auto synth = buildChannelPlan (tracks, generator);
        // The generator goes by track order instead of note count, so track 0 gets channels 0 and
        // 1 and track 1 gets 2.
        EXPECT_EQ (synth.assignments, (std::vector<TrackChannel> { { 0, 0, 0, 0 }, { 0, 3, 0, 1 }, { 0, 9, 0, 9 }, { 1, 0, 0, 2 } }));
    }

    TEST (ChannelPlan, TracksWithoutChannels)
    {
        // Bad channel values are ignored; a track with notes but no channel plays on 1 (10 for drums).
        const std::vector<ChannelTrackInput> tracks = { { { -1, 16 }, false, 0, 0 }, { {}, true, 0, 4 }, { {}, false, 7, 4 } };
        const auto plan = buildChannelPlan (tracks, generator);
        EXPECT_EQ (plan.assignments, (std::vector<TrackChannel> { { 1, 9, 0, 9 }, { 2, 0, 0, 0 } }));
        // Track 0 has no valid channel and no notes, so it gets no assignment, but its flag
        // remains and the vector can still be indexed by track.
        EXPECT_EQ (plan.sharedTracks.size(), 3u);
    }

    TEST (ChannelPlan, RewritingTheChannelOfAStatus)
    {
        struct Case
        {
            std::uint8_t status;
            std::int32_t channel;
            std::uint8_t result;
        };
        // Only the low four bits change: 0x93 moved to channel 5 becomes 0x95. System messages
        // such as 0xF8 carry no channel there and stay as they are, and so does a status when the
        // channel is outside 0 to 15.
        const Case cases[] = { { 0x93, 5, 0x95 }, { 0xB0, 15, 0xBF }, { 0xF8, 5, 0xF8 }, { 0x93, 16, 0x93 }, { 0x93, -1, 0x93 } };
        for (const auto& c : cases)
        {
            auto status = c.status;
            rewriteMidiChannel (status, c.channel);
            EXPECT_EQ (status, c.result) << int (c.status) << " to " << c.channel;
        }
    }
} // namespace
} // namespace tonvikAudio
