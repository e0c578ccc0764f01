#pragma once

#include <cstdint>
#include <vector>

namespace tonvik::tracker
{
/** Where the player stands: an order, the pattern it names and a row of that pattern. */
struct Position
{
    std::int32_t order = -1;
    std::int32_t pattern = -1;
    std::int32_t row = -1;

    bool operator== (const Position&) const = default;
};

/** Ticks in a row that share one position, speed and tempo. */
struct TickRun
{
    Position position;
    std::int32_t speed = 0;
    std::int32_t tempo = 0;
    std::uint64_t ticks = 0;
};

/** Every tick of the song as the player steps it. */
struct Ticks
{
    /** The tempo before the first tick. */
    std::int32_t startTempo = 0;
    std::vector<TickRun> runs;

    /** Where the player stands once it has found the end: the row it would go on with. */
    Position afterEnd;
};

/** Tick lengths at the rendering rate differ a little from their ideal; a song longer than
    this share of the longest play-through is left to the rendering way. */
inline constexpr double ticksNearLimitShare = 0.98;

/** More changes of state than this many per played row cannot stay within the row limit
    unless tempo slides split the rows; the rendering way decides those. */
inline constexpr std::size_t mostRunsPerPlayedRow = 4;
} // namespace tonvik::tracker
