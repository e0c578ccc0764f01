#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstddef>
#include <cstdint>

/*  The song of GarageBand's older Mac bundles (songVersionNumber 8) has no blocks: its records
    lie back to back, each beginning with its own size (LogicOlderRecords.h). Event sequences,
    environment objects and the mixer's strips and plug-in slots keep the current layout's
    fields at places of their own (LogicOlderParts.h). */
namespace tonvik::logic
{
/** The tempo, signature and key of such a song; the tracks of its arrangement with their kind,
    levels and plug-ins; their MIDI regions with the notes and their audio regions with their
    files.
    Errors: "older song: no event sequence after the song's settings" and
    "older song: no tempo sequence". Pure. */
ReadResult readOlderSong (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
