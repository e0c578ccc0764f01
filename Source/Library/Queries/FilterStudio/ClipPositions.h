#pragma once

#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace TonvikStudioQueries
{
/** Where each clip of a list in clip id order stands, by id. Clip ids are dense, so the
    positions are a table over the ids' range; a sparse range is searched instead. */
class ClipPositions
{
public:
    static constexpr std::size_t none = SIZE_MAX;

    explicit ClipPositions (const std::vector<ClipRow>& clips) : rows (clips)
    {
        if (rows.empty())
            return;

        lowest = rows.front().clipId;
        const auto range = static_cast<std::uint64_t> (rows.back().clipId) - static_cast<std::uint64_t> (lowest);

        if (rows.size() >= unlisted || range >= 4 * (std::uint64_t) rows.size() + 1024)
            return;

        table.assign ((std::size_t) range + 1, unlisted);
        for (std::size_t i = 0; i < rows.size(); ++i)
            table[(std::size_t) (rows[i].clipId - lowest)] = (std::uint32_t) i;
    }

    /** The position of the clip with this id; `none` when it is not listed. */
    std::size_t of (std::int64_t clipId) const
    {
        if (! table.empty())
        {
            const auto at = static_cast<std::uint64_t> (clipId) - static_cast<std::uint64_t> (lowest);
            if (at >= table.size() || table[(std::size_t) at] == unlisted)
                return none;
            return table[(std::size_t) at];
        }

        const auto found = std::lower_bound (rows.begin(), rows.end(), clipId,
                                             [] (const ClipRow& row, std::int64_t id) { return row.clipId < id; });
        return found != rows.end() && found->clipId == clipId ? (std::size_t) (found - rows.begin()) : none;
    }

private:
    static constexpr std::uint32_t unlisted = UINT32_MAX;

    const std::vector<ClipRow>& rows;
    std::int64_t lowest = 0;
    std::vector<std::uint32_t> table;
};
} // namespace TonvikStudioQueries
