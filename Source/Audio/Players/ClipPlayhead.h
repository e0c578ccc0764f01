#pragma once

#include "Audio/Players/PlayProgramme.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tonvikAudio
{
/** Where a single clip stands while the audio thread plays it. A plain value: the owner
    changes it only while its callback is detached. */
struct ClipPlayhead
{
    const ClipProgramme* programme = nullptr;

    /** The first event not sent yet; the event count when all are sent. */
    std::size_t nextEvent = 0;

    /** Seconds into the programme (into the loop while looping). */
    double position = 0.0;

    bool looping = false;

    /** How long a generator's release sounds after a non-looping programme ends. */
    static constexpr double releaseSeconds = 1.5;

    /** Stands at `startSeconds`: the next event is the first at or after it; loops when asked
        and the programme has a loop length. */
    void start (const ClipProgramme* clip, double startSeconds, bool loop) noexcept;

    /** A non-looping programme has sent every event and is past its length by more than the
        release time. */
    bool finished() const noexcept;
};

/** Walks one block of numSamples frames at sampleRate, calling send (event, frame offset)
    for every event that falls in it, in order, and wrapping at the loop end: the events
    exactly at the loop length go out at the wrap frame, and a loop shorter than a frame still
    moves one frame per step. Allocation-free when `send` is. */
template <typename Send>
void walkClipBlock (ClipPlayhead& head, int numSamples, double sampleRate, Send&& send)
{
    if (head.programme == nullptr || numSamples <= 0 || ! (sampleRate > 0.0))
        return;
    const auto& events = head.programme->events;
    const double loopSeconds = head.programme->loopSeconds;

    for (int offset = 0; offset < numSamples;)
    {
        if (head.looping && head.position >= loopSeconds - 1e-10)
        {
            for (; head.nextEvent < events.size() && events[head.nextEvent].seconds <= loopSeconds; ++head.nextEvent)
                send (events[head.nextEvent], offset);
            head.nextEvent = 0;
            head.position = 0.0;
        }

        const int remaining = numSamples - offset;
        const double toLoopEnd = head.looping ? std::ceil ((loopSeconds - head.position) * sampleRate - 1e-7) : remaining;
        const int chunk = toLoopEnd < 1.0 ? 1 : (int) std::min (toLoopEnd, (double) remaining);
        const double chunkEnd = head.position + chunk / sampleRate;

        for (; head.nextEvent < events.size() && events[head.nextEvent].seconds < chunkEnd - 1e-10; ++head.nextEvent)
        {
            const double frames = std::trunc ((events[head.nextEvent].seconds - head.position) * sampleRate);
            send (events[head.nextEvent], offset + (int) std::clamp (frames, 0.0, (double) (numSamples - 1 - offset)));
        }

        head.position = head.looping && toLoopEnd <= remaining ? loopSeconds : chunkEnd;
        offset += chunk;
    }
}
} // namespace tonvikAudio
