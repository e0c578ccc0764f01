#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/*  Logic keeps notes, tempo changes, time signatures and markers as fixed-size events in event
    sequence blocks ("qSvE"). Positions are ticks at 960 per quarter note; note, tempo, signature
    and marker events store the ticks plus 38400. Every sequence ends with the end record.

    Note event, 32 bytes: 0 = 0x90; 4 u32 stored position; 11 velocity; 12 pitch; 15 = 0x81 on
    the last note of the sequence, 0x01 on the others; 16 = 0x40; 23 = 0x89; 28 u32 length.

    Tempo event, 32 bytes: 0 = 0x60; 4 u64 stored position; 12 = 0x7F; 16 u32 BPM times 10000;
    20 = 00 00 40 88; 24 u32 seconds from the start times 2000, plus 7200000.

    Region event of the arrangement, 80 bytes: 0 = 32 (MIDI) or 36 (audio); 4 u32 position plus
    34560, 3840 ticks fewer than the other events add; 16 u16 the track's object; 32 u16 the
    region's sequence. */
namespace tonvik
{
inline constexpr std::uint32_t logicEventOrigin = 38400;
inline constexpr std::uint32_t logicTicksPerBeat = 960;
inline constexpr std::uint32_t logicRegionOrigin = 34560;
inline constexpr std::size_t logicRegionEventSize = 80;
inline constexpr std::uint8_t logicMidiRegionEvent = 32;
inline constexpr std::array<std::uint8_t, 16> logicEndRecord { 0xF1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 };
} // namespace tonvik
