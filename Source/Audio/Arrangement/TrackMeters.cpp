/*
 * Holds the fall and hold rules of the meters as plain functions of the previous value, and a note
 * meter that keeps a cursor into each track's events between calls, so that an event is looked at
 * once as time moves on.
 */
#include "Audio/Arrangement/TrackMeters.h"

#include <algorithm>
#include <cmath>

namespace tonvikAudio
{
namespace
{
    constexpr float levelFall = 0.94f;
    constexpr float peakFall = 0.95f;
    constexpr std::int32_t peakHoldUpdates = 30;
    constexpr double largestStep = 0.25;
} // namespace

float updateMeterLevel (float level, float input)
{
    if (input > level)
        return input;
    // From 1.0 with no input the level goes 0.94, then 0.8836.
    return std::max (levelFall * level, input);
}

MeterPeak updateMeterPeak (float peak, float input, std::int32_t hold, bool active)
{
    if (! active)
        return {};
    if (input >= peak)
        return { input, 0 };
    // Holds 0 to 29 return the peak unchanged; from 30 on each update takes 5 %, since the count
    // keeps rising until a new peak sets it to 0.
    return { hold < peakHoldUpdates ? peak : peak * peakFall, hold + 1 };
}

void ArrangementNoteMeter::reset (const ArrangementProgramme& programme, double seconds)
{
    lastSeconds = std::isfinite (seconds) ? seconds : 0.0;
    nextEvent.clear();
    nextEvent.reserve (programme.tracks.size());
    for (const auto& track : programme.tracks)
    {
        const auto& events = track.programme.events;
        // The binary search needs events sorted by time. An event exactly at the start time is
        // kept as still to come.
        const auto first = std::lower_bound (events.begin(), events.end(), lastSeconds,
                                             [] (const PlayEvent& e, double t) { return e.seconds < t; });
        nextEvent.push_back (static_cast<std::size_t> (first - events.begin()));
    }
    ready = true;
}

std::vector<float> ArrangementNoteMeter::levelsAt (const ArrangementProgramme& programme, double seconds)
{
    if (! std::isfinite (seconds))
        return {};

    // After a restart the loop below still runs, so notes struck exactly at this time light the
    // meter at once.
    if (! ready || nextEvent.size() != programme.tracks.size() || seconds < lastSeconds
        || seconds - lastSeconds > largestStep)
        reset (programme, seconds);

    std::vector<float> levels (programme.tracks.size(), 0.0f);
    for (std::size_t t = 0; t < programme.tracks.size(); ++t)
    {
        const auto& events = programme.tracks[t].programme.events;
        auto& next = nextEvent[t];
        for (; next < events.size() && events[next].seconds <= seconds; ++next)
        {
            const auto& e = events[next];
            // A note-on with velocity 0 means note-off in MIDI and is passed over; velocity 64
            // gives about 0.5.
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                levels[t] = std::max (levels[t], static_cast<float> (e.data2) / 127.0f);
        }
    }
    lastSeconds = seconds;
    return levels;
}
} // namespace tonvikAudio
