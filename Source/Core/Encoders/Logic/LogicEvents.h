#pragma once

#include "Core/Formats/Logic/LogicEventLayout.h"

#include <cstdint>
#include <vector>

namespace tonvik
{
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
