/*
 * Keeps a set of ids as bits over a fixed span, with the rest in a side list. The span is set at
 * construction, or copied by blank(), before the first id is added, so an id belongs either to the
 * bits or to the side list, never to both. sorted() relies on that when it joins the two parts.
 */
#include "FilterStudio/StudioIdMarks.h"

#include <algorithm>
#include <bit>
#include <iterator>

StudioIdMarks::StudioIdMarks (std::int64_t first, std::int64_t last)
{
    if (last < first || last - first >= maxSpan)
        return;
    low = first;
    // Both ends count: ids 100 to 164 give a count of 65, which rounds up to two words.
    count = last - first + 1;
    words.assign ((std::size_t) ((count + 63) / 64), 0);
}

StudioIdMarks StudioIdMarks::of (const std::set<std::int64_t>& ids, std::int64_t spanEnd)
{
    const auto end = ids.lower_bound (spanEnd);
    StudioIdMarks marks = ids.begin() == end ? StudioIdMarks() : StudioIdMarks (*ids.begin(), *std::prev (end));
    // A std::set yields its ids ascending, so the side list is in order here and contains() works
    // without a call to sorted().
    marks.addAll (ids);
    return marks;
}

StudioIdMarks StudioIdMarks::blank() const
{
    StudioIdMarks marks;
    marks.low = low;
    marks.count = count;
    marks.words.assign (words.size(), 0);
    return marks;
}

void StudioIdMarks::add (std::int64_t id)
{
    // With low 100, id 170 is at 70: word 1, bit 6.
    const auto at = id - low;
    if (at >= 0 && at < count)
        words[(std::size_t) (at / 64)] |= std::uint64_t (1) << (at % 64);
    else
        side.push_back (id);
}

bool StudioIdMarks::contains (std::int64_t id) const
{
    const auto at = id - low;
    if (at >= 0 && at < count)
        return (words[(std::size_t) (at / 64)] >> (at % 64)) & 1;
    return std::binary_search (side.begin(), side.end(), id);
}

std::vector<std::int64_t> StudioIdMarks::sorted()
{
    std::sort (side.begin(), side.end());
    side.erase (std::unique (side.begin(), side.end()), side.end());

    std::vector<std::int64_t> marked;
    // Clearing the lowest set bit each round visits only the marked ids, in ascending order.
    for (std::size_t w = 0; w < words.size(); ++w)
        for (auto bits = words[w]; bits != 0; bits &= bits - 1)
            marked.push_back (low + (std::int64_t) (w * 64) + std::countr_zero (bits));
    if (side.empty())
        return marked;

    std::vector<std::int64_t> all;
    all.reserve (marked.size() + side.size());
    std::merge (marked.begin(), marked.end(), side.begin(), side.end(), std::back_inserter (all));
    return all;
}
