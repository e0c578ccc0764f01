/*
 * Flattens all chains into one array with a start offset per track: parents -1, 0, 1 give
 * ancestors 0, 1, 0 and offsets 0, 0, 1, 3.
 */
#include "Audio/Arrangement/ParentChains.h"

namespace tonvikAudio
{
void ParentChains::build (const std::vector<std::int32_t>& parents)
{
    const auto count = parents.size();
    offsets.assign (count + 1, 0);
    ancestors.clear();
    seen.assign (count, 0);

    for (std::size_t t = 0; t < count; ++t)
    {
        // A mark of its own per track spares clearing seen each time; starting at 1 keeps it apart
        // from the initial 0.
        const auto mark = static_cast<std::uint32_t> (t + 1);
        seen[t] = mark;
        for (auto at = parents[t]; at >= 0 && static_cast<std::size_t> (at) < count; at = parents[(std::size_t) at])
        {
            if (seen[(std::size_t) at] == mark)
                break;
            seen[(std::size_t) at] = mark;
            ancestors.push_back (at);
        }
        offsets[t + 1] = static_cast<std::uint32_t> (ancestors.size());
    }
}
} // namespace tonvikAudio
