#pragma once

#include "Core/Formats/MorningDaw/MdDocument.h"
#include "Core/Data/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** readMorningDaw's one failure. */
inline constexpr const char* mdNotAProject = "Not a MorningDAW project";

/** Reads a MorningDAW project: every song with its tracks, note clips, audio, markers and
    devices, and counts of what was left out. Only a text that is no MorningDAW project fails,
    with mdNotAProject; inside one, wrong entries are counted and passed over.
    Pure; never throws for bad input. */
MdRead readMorningDaw (const char* text, std::size_t size);

/** The song's valid "arr_clips" in file order; an invalid name is counted and left empty. */
std::vector<MdClip> readMdClips (const JsonValue& song, MdCounts& counts);

/** A track whose mix values (gain, pan, mute, solo, colour, routing) are those of a track
    position in "track_mix"; all absent when it has no entry there, and each wrong value counted.
    Name, clips and index stay empty. */
MdTrack readMdMix (const JsonValue& song, std::int64_t trackPosition, MdCounts& counts);

/** The song's markers, ascending by start, equal starts in file order. */
void readMdMarkers (const JsonValue& song, MdSong& read);

/** Title, author and description; the title "Untitled" is kept as empty. */
void readMdSongInfo (const JsonValue& song, MdSong& read);
} // namespace tonvik
