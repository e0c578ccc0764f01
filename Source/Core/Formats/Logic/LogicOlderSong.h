#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstddef>
#include <cstdint>

/*  The song of GarageBand's older Mac bundles (songVersionNumber 8) has no blocks: its records
    lie back to back, each beginning with its own fixed size as a u16 (little-endian).

      0      magic 23 47 C0 AB, then the song's settings, 3716 bytes in all
      3716   a table of u32 places in the song, of a length not stored
      then   records; an event sequence's record is 814 bytes (2E 03) and is followed by its
             events, in the units the current layout uses, up to the end record

    The first event sequences hold the tempo and the signature and key. How the later records
    (environment objects, tracks, regions) are sized is not known, so they are not walked; each
    track's name lies in a chunk of its own, found by its head. */
namespace tonvik::logic
{
/** The tempo, signature and key of such a song and its tracks' names, as instrument tracks
    (the data does not say which are audio tracks); no regions.
    Errors: "older song: no event sequence after the song's settings" and
    "older song: no tempo sequence". Pure. */
ReadResult readOlderSong (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
