#pragma once

#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** The blobs of what an analysed clip really sounds: `used_notes` and `used_expressions`.

    Sounding notes are a notes packet "TVNP" whose texts are integers: time and duration in
    ticks, key, the velocity text unchanged, the channel (zero length when absent); at most
    200000 notes.

    Used-expressions packet "TVUE" (frame as in PacketFrame.h, with a second count):

        offset  size  field
        0       4     "TVUE"
        4       2     version 1, u16le
        6       4     N, u32le: note entries, one per sounding note
        10      ...   N entries: rel (optional text), E (u8, 0 to 8), E expressions, each
                      expression (required), unit (optional), P (u32le), P points of
                      time (decimal ticks, required), value (required), interpolation (optional)
        ...     4     C, u32le: curves
        ...     ...   C curves: expression (required), channel, controller, key, unit
                      (optional), B (u32le), then B bytes: a whole "TVCP" packet whose
                      point times are decimal ticks
        last 4  4     CRC-32 of everything before

    At most 4000000 entries, 4000000 curves and 4000000 points (note expressions and curves
    together) in one packet.

    Error texts are returned, empty on success; outputs are cleared first and stay empty (two
    empty lists) on every error. Pure functions, callable from any thread.
*/
namespace tonvik
{
inline constexpr std::size_t maxSoundingNotes = 200000;

std::string packUsedNotes (const std::vector<UsedNote>& usedNotes, std::vector<std::uint8_t>& out);

/** The notes come back without `rel` and expressions. */
std::string unpackUsedNotes (const std::uint8_t* bytes, std::size_t length, std::vector<UsedNote>& usedNotes);

/** Writes the "TVUE" packet; it is written even when it holds no expression and no curve. */
std::string packUsedExpressions (const UsedExpressions& usedExpressions, std::vector<std::uint8_t>& out);

/** Reads a "TVUE" packet of exactly `expectedNotes` entries (the count of the sounding notes).
    The entries carry only `rel` and expressions until completeUsedExpressionNotes runs. */
std::string unpackUsedExpressions (const std::uint8_t* bytes, std::size_t length, std::uint64_t expectedNotes,
                                   UsedExpressions& usedExpressions);

/** Copies time, key, duration, channel and vel of each sounding note into the entry of the
    same index, as far as both lists reach. */
void completeUsedExpressionNotes (UsedExpressions& usedExpressions, const std::vector<UsedNote>& usedNotes);

/** The note expressions of sounding notes as an expressions packet "TVXP" (point times as
    decimal ticks), with all of its rules, the empty result included. */
std::string packUsedExpressions (const std::vector<UsedNote>& usedNotes, std::vector<std::uint8_t>& out);
} // namespace tonvik
