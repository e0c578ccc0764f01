#include "UI/Widgets/CellSortOrder.h"

#include "UI/Widgets/CellOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace
{
// Only what compareCellOrder looks at: the same of these gives the same order. Texts are
// compared as bytes, as equal texts hold equal bytes; NaN never matches, so such rows sort again.
bool sortsAlike (const CellView& a, const CellView& b)
{
    if (a.known != b.known || a.number.has_value() != b.number.has_value())
        return false;
    if (a.number.has_value() && ! (*a.number == *b.number))
        return false;
    const auto* x = a.text.toRawUTF8();
    const auto* y = b.text.toRawUTF8();
    return x == y || std::strcmp (x, y) == 0;
}

CellView keyOf (const CellView& cell)
{
    CellView key;
    key.text = cell.text;
    key.known = cell.known;
    key.number = cell.number;
    return key;
}
} // namespace

const std::vector<std::size_t>& CellSortOrder::of (std::size_t count, const std::function<const CellView& (std::size_t)>& cellOf,
                                                   bool ascending)
{
    bool same = kept && keptAscending == ascending && keys.size() == count;
    for (std::size_t i = 0; same && i < count; ++i)
        same = sortsAlike (keys[i], cellOf (i));
    if (same)
        return order;

    keys.clear();
    keys.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
        keys.push_back (keyOf (cellOf (i)));
    // Positions are sorted rather than rows: a row with its waveform is dear to move.
    order.resize (count);
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort (order.begin(), order.end(),
                      [&] (std::size_t a, std::size_t b) { return compareCellOrder (keys[a], keys[b], ascending) < 0; });
    keptAscending = ascending;
    kept = true;
    ++sorts;
    return order;
}
