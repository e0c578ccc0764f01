#pragma once

#include "ViewModel/CellView.h"

#include <cstddef>
#include <functional>
#include <vector>

/** The stable order of a table's rows by one column under compareCellOrder, kept for the sort
    values it was made from: a table refreshed with rows that sort the same (new waveforms,
    new badges) is not sorted again, which for thousands of natural-order names costs more than
    the rest of the refresh. Message thread only. */
class CellSortOrder
{
public:
    /** The positions of `count` rows, `cellOf (i)` being row i's cell in the sorted column, in
        the order a stable sort by compareCellOrder gives them. */
    const std::vector<std::size_t>& of (std::size_t count, const std::function<const CellView& (std::size_t)>& cellOf, bool ascending);

    /** Sorts made since construction, as opposed to orders found kept (for tests). */
    int sortsMade() const noexcept { return sorts; }

private:
    std::vector<CellView> keys;
    std::vector<std::size_t> order;
    bool keptAscending = true;
    bool kept = false;
    int sorts = 0;
};
