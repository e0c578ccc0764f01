/*
 * Chooses in two passes: one finds the highest note and track counts, the next takes the newest
 * version close enough to both. The two maxima may come from different versions, so it can happen
 * that none qualifies and the note count decides.
 */
#include "Core/Music/SongVersion.h"

#include <algorithm>

namespace tonvik
{
std::size_t pickSongVersion (const std::vector<SongVersionFacts>& facts)
{
    std::int64_t maxNotes = 0, maxTracks = 0;
    bool anyNotes = false;
    for (const auto& version : facts)
    {
        if (version.notes)
        {
            anyNotes = true;
            maxNotes = std::max (maxNotes, *version.notes);
        }
        maxTracks = std::max (maxTracks, version.tracks);
    }

    const auto fullEnough = [&] (const SongVersionFacts& version)
    {
        // The 60 % test in whole numbers, free of rounding: of at most 10 tracks, 6 pass and 5
        // fail.
        if (version.tracks * 10 < maxTracks * 6)
            return false;
        if (! anyNotes)
            return true;
        // Once some version has a note count, one without a count fails here.
        return version.notes && *version.notes * 10 >= maxNotes * 6;
    };

    // Later entries win on equal times, hence >=.
    const auto newest = [&] (auto&& passes) -> std::optional<std::size_t>
    {
        std::optional<std::size_t> winner;
        for (std::size_t i = 0; i < facts.size(); ++i)
            if (passes (facts[i]) && (! winner || facts[i].modified >= facts[*winner].modified))
                winner = i;
        return winner;
    };

    if (const auto winner = newest (fullEnough))
        return *winner;
    const auto mostNotes = newest ([&] (const SongVersionFacts& version) { return version.notes && *version.notes == maxNotes; });
    return mostNotes.value_or (0);
}
} // namespace tonvik
