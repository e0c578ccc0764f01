#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik
{
/** What the choice of a song's standing version weighs for one version. */
struct SongVersionFacts
{
    /** The version's total note count; none when the library holds none for it. */
    std::optional<std::int64_t> notes;

    /** The version's tracks that hold notes or audio. */
    std::int64_t tracks = 0;

    /** The project file's modification time as stored (larger is newer). */
    std::int64_t modified = 0;

    bool operator== (const SongVersionFacts&) const = default;
};

/** The index of the version that stands for the song: the newest of those with at least
    60 % of the fullest version's notes and tracks (tracks alone when no version has a note
    count), the later one on equal times; when none passes both, the newest of those with
    the most notes. 0 for an empty list. Pure. */
std::size_t pickSongVersion (const std::vector<SongVersionFacts>& facts);
} // namespace tonvik
