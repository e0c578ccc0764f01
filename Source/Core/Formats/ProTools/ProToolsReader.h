#pragma once

#include "Core/Formats/ProTools/ProToolsDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a ".ptx" or ".ptxt" session: its rate, audio files, regions, tracks with their
    placements, MIDI regions with their notes, tempo, meter and keys, plug-ins and the insert
    slots of the mixer channels. Fails only for bytes that are no
    session ("Pro Tools reader: empty session file", "... session file too short (N bytes)",
    "... not a Pro Tools session", "... unknown obfuscation N", "... no blocks in the
    session", "... more than 1000000 blocks in the session"); what does not read inside a session is left out and counted in the document's
    leftOut. Pure. */
ProToolsReadResult readProTools (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
