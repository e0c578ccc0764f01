/*
 * Turns the channels each track uses into places on output devices, in three steps. The tracks are
 * flattened into one request per pair of track and source channel; the target kind picks one of
 * two planners, which place the requests one by one while counting how many already sit on a
 * channel; the finished assignments are then put in order. Both planners write into the same plan,
 * whose flags must already hold one entry per track. Drum requests go only to channel 9 and
 * melodic ones never do.
 */
#include "Audio/Arrangement/ChannelPlan.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace tonvikAudio
{
namespace
{
    constexpr std::int32_t drumChannel = 9;

    /** Melodic channels in the order they are handed out: 1 to 9, then 11 to 16. */
    constexpr std::array<std::int32_t, 15> melodicChannels { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15 };

    struct Request
    {
        std::int32_t track = 0;
        std::int32_t sourceChannel = 0;
        std::int32_t program = 0;
        std::int32_t weight = 0;
        bool drums = false;

        /** -1 for a track with one source channel, so that such tracks may share by program;
            otherwise unique, which keeps a multi-channel track's channels apart. */
        std::int32_t splitKey = -1;
    };

    // Yields requests by track, then ascending source channel. The set drops duplicates, and
    // channels outside 0 to 15 are skipped.
    std::vector<Request> requestsOf (const std::vector<ChannelTrackInput>& tracks)
    {
        std::vector<Request> requests;
        for (std::size_t t = 0; t < tracks.size(); ++t)
        {
            const auto& track = tracks[t];
            std::set<std::int32_t> sources;
            for (const auto c : track.channels)
                if (c >= 0 && c <= 15)
                    sources.insert (c);
            // A track with notes but no usable channel still gets one request, so that its notes
            // have a place to go; a track with neither yields no request and does not appear in
            // the assignments.
            if (sources.empty() && track.noteOns > 0)
                sources.insert (track.drums ? drumChannel : 0);

            const auto index = static_cast<std::int32_t> (t);
            // With two or more sources the key is index * 16 + source: track 2 on channels 0 and 3
            // gets 32 and 35. As source stays below 16, no two pairs can meet, and none can equal
            // -1.
            for (const auto source : sources)
                requests.push_back ({ index, source, track.program, std::max (0, track.noteOns),
                                      source == drumChannel || track.drums,
                                      sources.size() < 2 ? -1 : index * 16 + source });
        }
        return requests;
    }

    void planForMidiDevice (std::vector<Request> requests, ChannelPlan& plan)
    {
        // The order decides who picks first: after the drums come the requests with the most
        // note-ons, so once channels run out it is the lighter newcomers that double up. Program
        // and track settle ties, which keeps the plan the same for the same input.
        std::stable_sort (requests.begin(), requests.end(), [] (const Request& a, const Request& b)
        {
            if (a.drums != b.drums) return a.drums;
            if (a.weight != b.weight) return a.weight > b.weight;
            if (a.program != b.program) return a.program < b.program;
            return a.track < b.track;
        });

        std::array<std::int32_t, 16> uses {};
        std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> channelOf;
        bool firstDrums = true;
        for (const auto& r : requests)
        {
            if (r.drums)
            {
                // The first drum request stays unflagged; a later one marks its track, even when
                // it is a second source channel of the same track.
                if (! firstDrums)
                    plan.sharedTracks[static_cast<std::size_t> (r.track)] = true;
                firstDrums = false;
                plan.assignments.push_back ({ r.track, r.sourceChannel, 0, drumChannel });
                continue;
            }

            // Two single-channel tracks on program 5 both have the key (5, -1), so the second
            // reuses the channel of the first and is flagged as shared below.
            const auto key = std::make_pair (r.program, r.splitKey);
            auto found = channelOf.find (key);
            if (found == channelOf.end())
            {
                auto chosen = melodicChannels.front();
                const auto unused = std::find_if (melodicChannels.begin(), melodicChannels.end(),
                                                  [&] (std::int32_t c) { return uses[static_cast<std::size_t> (c)] == 0; });
                if (unused != melodicChannels.end())
                {
                    chosen = *unused;
                }
                else
                {
                    // All 15 channels are taken, so the least used one is doubled up. The strict
                    // comparison keeps the earlier channel on a tie, and the counts are of
                    // requests, so a channel with three tracks of one program loses to a channel
                    // with one.
                    for (const auto c : melodicChannels)
                        if (uses[static_cast<std::size_t> (c)] < uses[static_cast<std::size_t> (chosen)])
                            chosen = c;
                }
                found = channelOf.emplace (key, chosen).first;
            }

            auto& count = uses[static_cast<std::size_t> (found->second)];
            if (count > 0)
                plan.sharedTracks[static_cast<std::size_t> (r.track)] = true;
            ++count;
            plan.assignments.push_back ({ r.track, r.sourceChannel, 0, found->second });
        }
        plan.devices = requests.empty() ? 0 : 1;
    }

    // Places requests in the order given, without grouping by program. maxDevices must be at least
    // 1: the first request then always opens a device, and the fallbacks below can start from
    // device 0.
    void planForSoundGenerator (const std::vector<Request>& requests, std::int32_t maxDevices, ChannelPlan& plan)
    {
        std::vector<std::array<std::int32_t, 16>> uses;
        for (const auto& r : requests)
        {
            std::vector<bool>::reference shared = plan.sharedTracks[static_cast<std::size_t> (r.track)];
            std::int32_t device = -1;
            std::int32_t channel = drumChannel;

            if (r.drums)
            {
                // Only channel 9 counts here: a second drum request opens another device if
                // allowed, even while melodic channels of the first are free.
                for (std::size_t d = 0; d < uses.size() && device < 0; ++d)
                    if (uses[d][drumChannel] == 0)
                        device = static_cast<std::int32_t> (d);
                if (device < 0 && static_cast<std::int32_t> (uses.size()) < maxDevices)
                {
                    uses.push_back ({});
                    device = static_cast<std::int32_t> (uses.size()) - 1;
                }
                if (device < 0)
                {
                    device = 0;
                    for (std::size_t d = 1; d < uses.size(); ++d)
                        if (uses[d][drumChannel] < uses[static_cast<std::size_t> (device)][drumChannel])
                            device = static_cast<std::int32_t> (d);
                    shared = true;
                }
            }
            else
            {
                // Of 16 melodic requests, 15 fill device 0 and the last gets channel 0 of device
                // 1; a later drum request still finds channel 9 of device 0 free. The break leaves
                // only the channel loop; the test of device ends the outer one.
                for (std::size_t d = 0; d < uses.size() && device < 0; ++d)
                {
                    for (const auto c : melodicChannels)
                    {
                        if (uses[d][static_cast<std::size_t> (c)] == 0)
                        {
                            device = static_cast<std::int32_t> (d);
                            channel = c;
                            break;
                        }
                    }
                }
                if (device < 0 && static_cast<std::int32_t> (uses.size()) < maxDevices)
                {
                    uses.push_back ({});
                    device = static_cast<std::int32_t> (uses.size()) - 1;
                    channel = 0;
                }
                if (device < 0)
                {
                    // Everything is full: the least used melodic channel of all devices wins, with
                    // ties going to the lowest device, then the earliest channel.
                    device = 0;
                    channel = melodicChannels.front();
                    for (std::size_t d = 0; d < uses.size(); ++d)
                        for (const auto c : melodicChannels)
                            if (uses[d][static_cast<std::size_t> (c)]
                                < uses[static_cast<std::size_t> (device)][static_cast<std::size_t> (channel)])
                            {
                                device = static_cast<std::int32_t> (d);
                                channel = c;
                            }
                }
            }

            auto& count = uses[static_cast<std::size_t> (device)][static_cast<std::size_t> (channel)];
            if (count > 0)
                shared = true;
            ++count;
            plan.assignments.push_back ({ r.track, r.sourceChannel, device, channel });
        }
        plan.devices = static_cast<std::int32_t> (uses.size());
    }
} // namespace

ChannelPlan buildChannelPlan (const std::vector<ChannelTrackInput>& tracks, const ChannelTarget& target)
{
    ChannelPlan plan;
    // Must come before planning, as the planners index the flags by track without a bounds check.
    plan.sharedTracks.assign (tracks.size(), false);
    const auto requests = requestsOf (tracks);
    if (target.kind == ChannelTargetKind::midiDevice)
        planForMidiDevice (requests, plan);
    else
        planForSoundGenerator (requests, std::clamp (target.maxDevices, 1, 32), plan);

    // The MIDI device planner appends by weight, so the promised order by track and source channel
    // is made here.
    std::stable_sort (plan.assignments.begin(), plan.assignments.end(), [] (const TrackChannel& a, const TrackChannel& b)
    {
        if (a.track != b.track) return a.track < b.track;
        return a.sourceChannel < b.sourceChannel;
    });
    return plan;
}

void rewriteMidiChannel (std::uint8_t& status, std::int32_t channel) noexcept
{
    if (channel < 0 || channel > 15 || status >= 0xF0)
        return;
    // The upper four bits keep the message kind: 0x93 sent to channel 9 becomes 0x99.
    status = static_cast<std::uint8_t> ((status & 0xF0) | channel);
}
} // namespace tonvikAudio
