/*
 * Collects region starts per track from a finished document and tests a region's loop length
 * against its own length and the track's next start.
 */
#include "Core/Formats/Logic/LogicRegionLoops.h"

#include <algorithm>

namespace tonvik::logic
{
RegionStarts::RegionStarts (const Document& document)
{
    for (const auto& region : document.midiRegions)
        starts[region.trackObject].push_back (region.position);
    for (const auto& region : document.audioRegions)
        starts[region.trackObject].push_back (region.position);
    // The binary search in next needs ascending order, and MIDI and audio starts were appended one
    // after the other.
    for (auto& [track, positions] : starts)
        std::sort (positions.begin(), positions.end());
}

std::optional<std::int64_t> RegionStarts::next (std::uint32_t trackObject, std::int64_t position) const
{
    const auto found = starts.find (trackObject);
    if (found == starts.end())
        return std::nullopt;
    // Strictly later, so regions that share this position never count as the next one.
    const auto after = std::upper_bound (found->second.begin(), found->second.end(), position);
    return after == found->second.end() ? std::nullopt : std::optional<std::int64_t> (*after);
}

std::optional<std::uint32_t> keptLoop (std::optional<std::uint32_t> loop, double length, std::int64_t position,
                                       std::optional<std::int64_t> next, std::int64_t& refused)
{
    if (! loop)
        return std::nullopt;
    // With length 3840.5 a loop of 3840 stays, with 3841 it is refused; ending exactly on the next
    // start is allowed.
    if (*loop + 0.5 < length || (next && position + std::int64_t { *loop } > *next))
    {
        ++refused;
        return std::nullopt;
    }
    return loop;
}
} // namespace tonvik::logic
