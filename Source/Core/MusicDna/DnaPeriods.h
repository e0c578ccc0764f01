#pragma once

#include <cstdint>
#include <vector>

namespace tonvik
{
/** A span of calendar years, both ends included. */
struct DnaPeriod
{
    std::int32_t first = 0;
    std::int32_t last = 0;

    bool operator== (const DnaPeriod&) const = default;
};

/** The fewest songs a period must hold, and a comparison needs on both sides. */
inline constexpr std::size_t dnaMinPeriodSongs = 15;

/** Cuts the dated songs (one year per song, any order) into the most even 3 periods of at
    least 15 songs each when there are 45 songs or more, else into 2 when there are 30 or
    more; none when no cut is valid. Ascending. Among equally even cuts the first in cut
    order wins. */
std::vector<DnaPeriod> dnaPeriods (const std::vector<std::int32_t>& years);

/** The index of the first period that holds the year; -1 when none does. */
std::int32_t dnaPeriodOf (std::int32_t year, const std::vector<DnaPeriod>& periods);
} // namespace tonvik
