/*
 * Builds ArrangementPlayback requests from the inside out: notes go into clips, clips into tracks,
 * and tracks into a request with its tempo and track ids. The defaults keep calls short, and
 * notesFrom runs the whole chain for the common case of one track with a steady beat.
 */
#pragma once

#include "Audio/Arrangement/ArrangementPlayback.h"

#include <cmath>
#include <string>
#include <vector>

/** Playback requests built from plain notes, at 120 BPM, for the tests of the arrangement
    playback and of its users. */
namespace tonvik::test
{
// Times and durations are in ticks, 960 to the beat. The default 480 is half a beat, or 0.25 s at
// 120 BPM.
inline tonvik::UsedNote used (std::int64_t time, std::int32_t key = 60, std::int64_t duration = 480, std::int32_t channel = 0)
{
    return { time, key, duration, channel, "0.8", std::nullopt, {} };
}

inline tonvikAudio::ArrangementTrackInput trackInput (std::string key, std::vector<tonvikAudio::ArrangementClipInput> clips,
                                                      std::int32_t program = 0)
{
    tonvikAudio::ArrangementTrackInput track;
    // The key is copied here and moved into the name on the next line; the other way round the key
    // would end up with a moved-from string.
    track.key = key;
    track.name = std::move (key);
    track.instrument = { 0, 0, 2, program };
    track.clips = std::move (clips);
    return track;
}

inline tonvikAudio::ArrangementClipInput clipAt (std::int64_t id, std::string beats, std::int64_t lengthTicks,
                                                 std::vector<tonvik::UsedNote> notes)
{
    tonvikAudio::ArrangementClipInput clip;
    clip.clipId = id;
    clip.time = std::move (beats);
    clip.timeUnit = "beats";
    clip.lengthTicks = lengthTicks;
    clip.notes = std::move (notes);
    return clip;
}

inline ArrangementPlayback::Request requestOf (std::vector<tonvikAudio::ArrangementTrackInput> tracks, std::int64_t sceneId = 0)
{
    ArrangementPlayback::Request request;
    request.input.tracks = std::move (tracks);
    request.input.tempo = "120";
    // Ids follow the order of the tracks and start at 1, so three tracks get 1, 2 and 3.
    for (std::size_t t = 0; t < request.input.tracks.size(); ++t)
        request.trackIds.push_back ((std::int64_t) t + 1);
    request.sceneId = sceneId;
    return request;
}

/** One track holding one note of `beats` at every beat from `fromBeat` to `toBeat`. */
inline ArrangementPlayback::Request notesFrom (double fromBeat, double toBeat = 40.0, std::string key = "Keys")
{
    std::vector<tonvik::UsedNote> notes;
    // `toBeat` itself is left out: from 38 to 40 gives notes at beats 38 and 39, which are ticks
    // 36480 and 37440. A start at or beyond `toBeat` gives a clip without notes.
    for (double b = fromBeat; b < toBeat; b += 1.0)
        notes.push_back (used ((std::int64_t) std::llround (b * 960.0)));
    return requestOf ({ trackInput (std::move (key), { clipAt (1, "0", 0, std::move (notes)) }) });
}
} // namespace tonvik::test
