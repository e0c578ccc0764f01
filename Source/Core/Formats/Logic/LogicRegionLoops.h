#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

/*  Which loop lengths of the arrangement's region events a region keeps. Logic repeats a looped
    region, from its start, for the loop length its event holds; the loop is at least the
    region's own length and ends by the track's next region at the latest. */
namespace tonvik::logic
{
/** Where the regions of each track begin, MIDI and audio, takes and comp sections among them. */
class RegionStarts
{
public:
    explicit RegionStarts (const Document& document);

    /** The start of the track's first region after `position`. */
    std::optional<std::int64_t> next (std::uint32_t trackObject, std::int64_t position) const;

private:
    std::map<std::uint32_t, std::vector<std::int64_t>> starts;
};

/** The loop of a region at `position` whose own length is `length` ticks, with `next` the start
    of the track's next region: absent when it has none, and when its loop length is shorter than
    the region or runs into the next region, which is then counted in `refused` and the region
    plays once. An audio region's length, which follows from its frames, may exceed its loop
    length by half a tick. */
std::optional<std::uint32_t> keptLoop (std::optional<std::uint32_t> loop, double length, std::int64_t position,
                                       std::optional<std::int64_t> next, std::int64_t& refused);
} // namespace tonvik::logic
