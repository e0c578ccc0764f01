#pragma once

#include <array>
#include <cstdint>
#include <vector>

/*  Logic keeps notes, tempo changes, time signatures and markers as fixed-size events in event
    sequence blocks ("qSvE"). Positions are ticks at 960 per quarter note; note, tempo, signature
    and marker events store the ticks plus 38400. Every sequence ends with the end record.

    Note event, 32 bytes: 0 = 0x90; 4 u32 stored position; 11 velocity; 12 pitch; 15 = 0x81 on
    the last note of the sequence, 0x01 on the others; 16 = 0x40; 23 = 0x89; 28 u32 length.

    Tempo event, 32 bytes: 0 = 0x60; 4 u64 stored position; 12 = 0x7F; 16 u32 BPM times 10000;
    20 = 00 00 40 88; 24 u32 seconds from the start times 2000, plus 7200000. */
namespace tonvik
{
inline constexpr std::uint32_t logicEventOrigin = 38400;
inline constexpr std::uint32_t logicTicksPerBeat = 960;
inline constexpr std::array<std::uint8_t, 16> logicEndRecord { 0xF1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 };

struct LogicNote
{
    /** Ticks from the start of the region the note belongs to. */
    std::uint32_t position = 0;
    std::uint32_t pitch = 0;
    std::uint32_t velocity = 0;

    /** Ticks, at least 1. */
    std::uint32_t length = 0;

    bool operator== (const LogicNote&) const = default;
};

struct LogicTempoPoint
{
    /** Ticks from the project start. */
    std::uint32_t position = 0;

    /** Quarter notes per minute. */
    double bpm = 0;

    bool operator== (const LogicTempoPoint&) const = default;
};

/** A region's note sequence: the kept notes sorted stably by position, then the end record.
    A note with pitch above 127, velocity 0 or above 127, length 0 or a position whose stored form
    would not fit 32 bits is left out and counted in `refused`. */
std::vector<std::uint8_t> encodeLogicNotes (const std::vector<LogicNote>& notes, int& refused);

/** The points a tempo sequence keeps, sorted stably by position: finite tempos above 0 whose
    ten-thousandths fit 32 bits. `refused` counts the others. */
std::vector<LogicTempoPoint> keptLogicTempoPoints (const std::vector<LogicTempoPoint>& points, int& refused);

/** The tempo events of the kept points, without an end record. Empty, with every point counted
    as refused, when no point is kept or the first kept one is not at tick 0. */
std::vector<std::uint8_t> encodeLogicTempo (const std::vector<LogicTempoPoint>& points, int& refused);
} // namespace tonvik
