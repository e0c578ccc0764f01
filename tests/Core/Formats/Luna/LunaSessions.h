/*
 * Small builders fill in the session records that the LUNA tests need and leave the other fields
 * at their defaults. The records are linked by plain ids: a clip names its playlist, a MIDI event
 * its clip and an effect its track, so a test has to use matching texts.
 */
#pragma once

// LUNA sessions written in code as the database reader would give them.

#include "Core/Formats/Luna/LunaSession.h"

#include <cstdint>
#include <string>

namespace tonvik::test::luna
{
// One beat already exceeds 32 bits, so positions are std::int64_t. At 120 beats per minute, 4 *
// beat lies at 2 * second.
inline constexpr std::int64_t beat = 96000000000;
inline constexpr std::int64_t second = 1000000000;

/** A 32-digit source uid ending in the given digit. */
inline std::string uid (char last) { return std::string (31, 'a') + last; }

/** 120 beats per minute, 4/4, from the start. */
inline LunaSession session120()
{
    LunaSession session;
    session.tempoMap = { { 0, 0, "120" } };
    session.timeSignatures = { { 0, 4, 4 } };
    return session;
}

inline LunaTrack track (const std::string& id, std::int64_t type, std::int64_t order = 0, const std::string& playlist = "")
{
    // Without a playlist the track gets one made from its id, so track a has playlist pa.
    return { id, "Track " + id, playlist.empty() ? "p" + id : playlist, type, order };
}

inline LunaClip audioClip (const std::string& playlist, std::int64_t start, std::int64_t stop, const std::string& source,
                           std::int64_t sourceStart, std::int64_t sourceStop)
{
    LunaClip clip;
    // Two clips with the same start and source get the same uid, even on different playlists.
    clip.uid = "c" + std::to_string (start) + source;
    clip.playlist = playlist;
    clip.sourceUid = source;
    clip.start = start;
    clip.stop = stop;
    clip.sourceStart = sourceStart;
    clip.sourceStop = sourceStop;
    return clip;
}

inline LunaClip midiClip (const std::string& uidText, const std::string& playlist, std::int64_t start, std::int64_t stop)
{
    LunaClip clip;
    clip.uid = uidText;
    clip.playlist = playlist;
    clip.start = start;
    clip.stop = stop;
    clip.clipType = 1;
    return clip;
}

/** One MIDI message from its three bytes. */
inline LunaMidiEvent midi (const std::string& clip, std::int64_t tick, int status, int key, int velocity, std::int64_t row)
{
    // The status is the highest byte: 0x90, 60, 100 gives 9452644. Nothing is masked, so a test
    // can pass a key of 200.
    return { clip, tick, static_cast<std::int64_t> (status) * 65536 + key * 256 + velocity, row };
}

inline LunaEffect effect (const std::string& trackUid, const std::string& pluginId, std::int64_t type, const std::string& name = "Plug")
{
    LunaEffect e;
    e.track = trackUid;
    e.pluginId = pluginId;
    e.pluginName = name;
    e.type = type;
    return e;
}
} // namespace tonvik::test::luna
