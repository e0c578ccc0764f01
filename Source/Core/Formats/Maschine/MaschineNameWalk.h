#pragma once

#include "Core/Formats/Maschine/MaschineValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::maschine
{
/** An object's name found by namedTextAt at `at`; `after` is right behind its text. */
struct NamedText
{
    std::uint64_t at = 0, after = 0;
    std::int64_t objectNumber = 0;
    std::string text;
};

/** The names found by stepping through [from, to): at each position a name is tried, and the
    step goes behind a name found or one byte on. Where such a walk is started hardly changes
    where it goes, so walks from anywhere in the stretch follow this one once they meet it, and
    many walks over one stretch cost about one. */
class NameWalk
{
public:
    NameWalk (Bytes bytes, int archiveVersion, std::uint64_t from, std::uint64_t to);

    /** Calls `use` for every name the walk from `from` finds before `to` (both within the
        stretch), in order, and spends from `bytes` one step for every position it tries. */
    template <typename Use>
    void walk (Bytes bytes, std::uint64_t from, std::uint64_t to, Use&& use) const
    {
        std::uint64_t steps = 0;
        auto p = from;
        // Inside a name of this walk, the other walk goes its own way until it meets this one.
        for (; p < to && inside (p); ++steps)
        {
            if (auto found = nameAt (p))
            {
                p = found->after;
                use (*found);
            }
            else
                ++p;
        }
        if (p < to)
        {
            steps += to - p;
            for (auto name = firstFrom (p); name != names.end() && name->at < to; ++name)
            {
                steps -= std::min (name->after, to) - name->at - 1;
                use (*name);
            }
        }
        bytes.spend (steps);
    }

private:
    Bytes data;
    int version;
    std::vector<NamedText> names;

    std::optional<NamedText> nameAt (std::uint64_t p) const;
    std::vector<NamedText>::const_iterator firstFrom (std::uint64_t p) const;

    /** True where this walk steps over `p` inside a name it found. */
    bool inside (std::uint64_t p) const;
};
} // namespace tonvik::maschine
