#pragma once

#include <cstddef>
#include <cstdint>

/*  The limits of the FL Studio importer, each with the reason it exists. */
namespace tonvik::flstudio
{
/** Every placement copies its pattern's notes and curve points into the arrangement, so a
    file of a few megabytes could ask for a billion; pattern clips beyond this many placed
    notes and points are left out and counted. */
inline constexpr std::int64_t maxArrangementNotes = 4000000;

/** No file system here holds a longer path, and the places tried for a reference grow with
    the square of its length; longer references are looked for nowhere. */
inline constexpr std::size_t maxSamplePathBytes = 4096;

/** Event 0 with value 0 is a switched-off channel, written once among each channel's events, so
    saved files hold no two in a row, while zeroed bytes between events parse as a run of them.
    More than a few in a row, or a stream that ends in one, is damage. */
inline constexpr std::size_t maxZeroEventsInARow = 3;

/** Every note, curve point, playlist item and mixer parameter has a field that is never zero
    (its flags, base, length or target), so the lists FL saves hold no more than a record's
    length of zero bytes in a row, 88 at the most. Far past that, and short of a 512-byte
    sector, zeros in such a list are damage; so is a wrapped plugin's record that begins in
    such zeros, as its id is never zero. */
inline constexpr std::size_t maxZeroBytesInARecordList = 255;
} // namespace tonvik::flstudio
