#pragma once

#include "Core/Music/Clip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/** A clip's content hash: the SHA-256 of a canonical byte stream of what the clip plays, so
    that the library can tell whether the clips under one use key still have the same content.

    The stream of one clip, never stored, only hashed:

        10                          clip start
        12 optional texts           time, duration, playStart, playStop, loopStart, loopEnd,
                                    timeUnit, contentTimeUnit, fadeTimeUnit, fadeInTime,
                                    fadeOutTime, enable
        per clip point              14, text time, text value, optional interpolation, optional unit
        per content it plays        12, text of the kind's name, then for notes the notes
                                    packet as block 02; for other kinds text audioPath, optional
                                    audioExternal, audioDuration, audioChannels,
                                    audioSampleRate, audioAlgorithm, and per warp 15, text time,
                                    text contentTime; then 13
        per inner clip              its whole stream
        11                          clip end

    A block is a tag byte, a u32le byte count and the bytes; a text is block 01; an optional
    text is the byte 00 when absent, else a text block (so present but empty is 01 00 00 00 00).

    Names, colours, comments, placement, track, scene, slot, curves, content ids, warp time units
    and the notes' `rel` and expressions are not part of it.
*/
namespace tonvik
{
/** Inner clips may nest this deep below their outer clip (the outer clip is level 1); deeper
    trees are refused instead of walked, so a forged project cannot exhaust the stack. */
inline constexpr int maxClipNesting = 200;

/** The notes packet of each notes content the hash packed, by its content. */
using NotesPacketsByContent = std::unordered_map<const Content*, std::vector<std::uint8_t>>;

/** 64 lower-case hex digits into `out`; an error text (and `out` empty) when a notes content
    cannot be packed or the clips nest too deep. With `packets`, each notes packet made on the
    way is kept there, so that the writer need not pack the same notes again. */
std::string contentHash (const Clip& clip, std::string& out, NotesPacketsByContent* packets = nullptr);

/** The stream itself; empty on error. */
std::string contentHashBytes (const Clip& clip, std::vector<std::uint8_t>& out, NotesPacketsByContent* packets = nullptr);

/** The refusal of clip trees deeper than maxClipNesting. */
std::string clipNestingError();
} // namespace tonvik
