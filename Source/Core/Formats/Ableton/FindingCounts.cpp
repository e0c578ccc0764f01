/*
 * Compares texts exactly and appends new ones at the end, which leaves earlier pairs in place.
 */
#include "Core/Formats/Ableton/FindingCounts.h"

namespace tonvik
{
void countUpFinding (FindingCounts& counts, std::string_view code)
{
    for (auto& [text, count] : counts)
    {
        if (text == code)
        {
            ++count;
            return;
        }
    }

    counts.emplace_back (std::string (code), 1);
}
} // namespace tonvik
