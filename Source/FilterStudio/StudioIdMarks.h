#pragma once

#include <cstdint>
#include <set>
#include <vector>

/** A set of item ids as one bit per id over a span of clip ids, with ids outside the span (the
    instrument uses far above every clip id) in a side list. The word search combines hundreds
    of thousands of ids per keystroke: marking and reading them back in order costs a pass over
    the bits, where an ordered set would cost an allocation per id. Any thread, one at a time. */
class StudioIdMarks
{
public:
    /** The widest span kept as bits (8 MB); a wider one keeps every id in the side list. */
    static constexpr std::int64_t maxSpan = std::int64_t (1) << 26;

    StudioIdMarks() = default;

    /** Bits for the ids from low to high, both included; none when high is below low. */
    StudioIdMarks (std::int64_t low, std::int64_t high);

    /** The span of the ids of `ids` below `spanEnd`, with all of `ids` marked. */
    static StudioIdMarks of (const std::set<std::int64_t>& ids, std::int64_t spanEnd);

    /** The same span with nothing marked. */
    StudioIdMarks blank() const;

    void add (std::int64_t id);
    template <typename Ids>
    void addAll (const Ids& ids)
    {
        for (const auto id : ids)
            add (id);
    }

    /** The side list must be in order: true once sorted() or a constructor made it so, or
        when no id was added after. */
    bool contains (std::int64_t id) const;

    /** Every marked id once, ascending; puts the side list in order. */
    std::vector<std::int64_t> sorted();

private:
    std::vector<std::uint64_t> words;
    std::int64_t low = 0, count = 0;
    std::vector<std::int64_t> side;
};
