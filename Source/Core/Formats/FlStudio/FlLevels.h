#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Formats/FlStudio/FlGathered.h"

#include <cstddef>
#include <cstdint>

/*  Event data of the mixer (offsets within the data, little-endian):

        219 channel levels, 24 bytes: +0 u32 pan, +4 u32 volume
        225 mixer parameters, 12-byte records: +4 u8 parameter, +6 u16 target, +8 i32 value
        227 automation link, 20 bytes: +8 u8 parameter, +9 u8 link kind, +10 u16 target
        235 routing of the insert before it: one byte per target insert, non-zero = routed

    Parameter 192 is an insert's fader, 193 its pan; a parameter target is a base (8192 or
    28672, as the first fader record shows) plus 64 per insert. Link target 16384 is the
    project itself, whose parameter 5 is the tempo. */
namespace tonvik::flstudio
{
/** The second pass over the events: channel levels and inserts, the mixer inserts with their
    levels and routing, and which levels automation moves. Reports nothing: what it cannot
    trust shows as `linksIncomplete` or as inserts left out. Events outside `length` bytes are
    passed over. */
void gatherFlLevels (const FlDocument& document, const std::uint8_t* bytes, std::size_t length, FlGathered& gathered);
} // namespace tonvik::flstudio
