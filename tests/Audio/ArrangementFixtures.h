#pragma once

#include "AudioTestSupport.h"
#include "SampleFixtures.h"

#include "Audio/Arrangement/ArrangementAudioSourceSection.h"
#include "Audio/Arrangement/ChannelPlan.h"
#include "Audio/Players/PlayProgramme.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tonvik::test
{
/** A note as its two events: on at `from`, off at `to`. */
inline std::vector<tonvikAudio::PlayEvent> noteEvents (std::uint8_t channel, std::uint8_t key, std::uint8_t velocity,
                                                       double from, double to)
{
    return { { from, (std::uint8_t) (0x90 | channel), key, velocity }, { to, (std::uint8_t) (0x80 | channel), key, 0 } };
}

/** A track programme of these events, in time order. */
inline tonvikAudio::ArrangementTrackProgramme trackOf (std::vector<tonvikAudio::PlayEvent> events)
{
    tonvikAudio::ArrangementTrackProgramme track;
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    for (const auto& e : events)
        track.programme.lengthSeconds = std::max (track.programme.lengthSeconds, e.seconds);
    track.programme.events = std::move (events);
    return track;
}

inline std::vector<tonvikAudio::PlayEvent> joined (std::initializer_list<std::vector<tonvikAudio::PlayEvent>> parts)
{
    std::vector<tonvikAudio::PlayEvent> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

inline std::shared_ptr<const tonvikAudio::ArrangementProgramme>
    arrangementOf (std::vector<tonvikAudio::ArrangementTrackProgramme> tracks,
                   std::vector<tonvikAudio::ArrangementAudioSection> sections = {})
{
    auto p = std::make_shared<tonvikAudio::ArrangementProgramme>();
    p->tracks = std::move (tracks);
    p->audioSections = std::move (sections);
    return p;
}

/** Every channel a track uses, on device `track / perDevice` at the same channel number. */
inline tonvikAudio::ChannelPlan planOf (const tonvikAudio::ArrangementProgramme& programme, int perDevice = 1000)
{
    tonvikAudio::ChannelPlan plan;
    plan.sharedTracks.assign (programme.tracks.size(), false);
    for (std::size_t t = 0; t < programme.tracks.size(); ++t)
    {
        std::vector<bool> used (16, false);
        for (const auto& e : programme.tracks[t].programme.events)
            used[(std::size_t) (e.status & 0x0F)] = true;
        const auto device = (std::int32_t) t / perDevice;
        for (int c = 0; c < 16; ++c)
            if (used[(std::size_t) c])
                plan.assignments.push_back ({ (std::int32_t) t, c, device, c });
        plan.devices = std::max (plan.devices, device + 1);
    }
    return plan;
}

/** A section of `track` playing [sourceStart, sourceEnd) of the file over [start, end). */
inline tonvikAudio::ArrangementAudioSourceSection sectionOf (std::int32_t track, double start, double end,
                                                             double sourceStart, double sourceEnd,
                                                             juce::MemoryBlock file, bool repitch = false,
                                                             bool embedded = false)
{
    tonvikAudio::ArrangementAudioSourceSection s;
    s.track = track;
    s.start = start;
    s.end = end;
    s.sourceStart = sourceStart;
    s.sourceEnd = sourceEnd;
    s.repitch = repitch;
    s.embedded = embedded;
    s.open = [file] { return streamOf (file); };
    return s;
}

/** The programme's record of a source section. */
inline tonvikAudio::ArrangementAudioSection programmeSectionOf (const tonvikAudio::ArrangementAudioSourceSection& s)
{
    return { s.track, s.start, s.end, s.sourceStart, s.sourceEnd, "0", s.repitch };
}

/** Pumps the device at about ten times real time at most, so the mix thread keeps up. */
inline bool pumpPaced (OfflineAudioDevice& device, double seconds)
{
    for (double done = 0.0; done < seconds; done += 0.05)
    {
        if (! device.pumpSeconds (std::min (0.05, seconds - done)))
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}
} // namespace tonvik::test
