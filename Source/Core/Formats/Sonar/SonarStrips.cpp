/*
 * Finds a mixer strip's name by scanning its block and looks names up among the tracks, treating a
 * name that several tracks share as no match.
 */
#include "Core/Formats/Sonar/SonarStrips.h"

#include "Core/Formats/Sonar/SonarBlocks.h"
#include "Core/Bytes/LittleEndian.h"

namespace tonvik::sonar
{
std::string stripName (const std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint64_t end)
{
    if (end > bytes.size())
        return {};
    for (auto x = offset + 12; x + 12 <= end; ++x)
    {
        if (readLe32 (bytes.data() + x) != 0x20030000u)
            continue;
        const std::uint64_t k = readLe32 (bytes.data() + x + 4);
        // With k = 5 the closing zero must be at x + 12; otherwise the match counts as chance and
        // the scan goes on.
        if (k < 1 || k > end - (x + 8) || bytes[x + 7 + k] != 0)
            continue;
        return latin1 (bytes.data() + x + 8, k - 1);
    }
    return {};
}

TrackNames::TrackNames (const std::vector<SonarTrack>& tracks)
{
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const auto [at, added] = byName.emplace (tracks[i].name, i);
        // The emptied entry stays, so a third track cannot claim the name.
        if (! added)
            at->second.reset();
    }
}

std::optional<std::size_t> TrackNames::match (const std::string& name) const
{
    const auto found = byName.find (name);
    return found == byName.end() ? std::nullopt : found->second;
}
} // namespace tonvik::sonar
