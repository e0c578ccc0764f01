#pragma once

#include "Core/Formats/StudioOne/StudioOneDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a Studio One song (a zip archive of XML documents with the note data in entries of
    their own) into its document: tempo, signatures and keys, folders, tracks with their parts,
    notes and audio events, the media pool, the mixer and the devices. The first fault ends the
    read with an English text; a tempo map that cannot be used is no fault. */
StudioOneReadResult readStudioOne (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
