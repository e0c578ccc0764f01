#pragma once

#include "Core/Formats/ProTools/ProToolsDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** What every failure of readProTools begins with. */
inline constexpr const char* proToolsReaderPrefix = "Pro Tools reader: ";

/** Reads a ".ptx" or ".ptxt" session: its rate, audio files, regions, tracks with their
    placements, MIDI regions with their notes, tempo, meter and keys, plug-ins and the insert
    slots of the mixer channels. Fails only for bytes that are no
    session ("Pro Tools reader: empty session file", "... session file too short (N bytes)",
    "... not a Pro Tools session", "... unknown obfuscation N", "... no blocks in the
    session", "... more than 1000000 blocks in the session") and for a damaged session whose
    timeline did not survive ("... file is cut off", "... blocks are missing"); a damaged
    session that still holds its timeline says how in the document's damage. What does not
    read inside a session is left out and counted in the document's leftOut. Pure. */
ProToolsReadResult readProTools (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
