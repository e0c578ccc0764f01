#pragma once

#include "Core/Formats/Sonar/SonarDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>

/*  A clip record (the content of a block 0x10100000), little-endian, r = byte at 60:
    10 i32 start in ticks (960 per beat); 32 f64 audio: source length in seconds; 34 u32 length
    in ticks; 38 FF FF for MIDI, else audio; 60 u8 r and r name bytes; at 61 + r: i32 1, start
    shift (u16 fraction, i32 ticks), i16 -1, i32 1, end shift (u16 fraction, i32 ticks), i16 -1;
    122 + r u8 1; 123 + r FF FF FF FF (newer form); 127 + r u32 event count; 131 + r f64 audio:
    the negated source offset; 132 + r MIDI events; 139 + r u8 4 for a groove clip; size - 5
    audio: the tag of its piece list. An event: 1 byte, i32 time, FF FF, status, two data
    bytes, for a note u32 duration; 17 bytes for notes, 11 for 0xA, 0xB, 0xE, 13 for 0xC, 10 for 0xD. */
namespace tonvik::sonar
{
/** One clip record as a "Clip" element and what was left out of it. */
struct SonarClipResult
{
    /** An element with an empty name when no clip was made. */
    XmlNode clip;

    /** Every event of a MIDI clip was read. */
    bool complete = false;
    bool audio = false;

    /** Left out: a groove clip, a shifted window the tree cannot carry, a start before zero. */
    bool groove = false;
    bool shifted = false;
    bool beforeZero = false;

    /** Events not read, and notes outside the clip window. */
    std::uint64_t controllers = 0;
    std::uint64_t pitchBends = 0;
    std::uint64_t aftertouch = 0;
    std::uint64_t programChanges = 0;
    std::uint64_t notesOutside = 0;
};

/** The clip with its notes in beats; `newerVersion` for version numbers from 22 on, which
    carry a clip's shifted start. */
SonarClipResult convertClip (const SonarClip& clip, bool newerVersion);

/** Where an audio clip starts in its source, in seconds; only versions 26 and 32 record it. */
std::optional<double> audioOffset (const SonarClip& clip, std::uint32_t versionNumber);
} // namespace tonvik::sonar
