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
} // namespace tonvik::flstudio
