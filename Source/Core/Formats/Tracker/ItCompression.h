#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik::tracker
{
/** Frames one compressed block of Impulse Tracker sample data decodes to. */
inline constexpr std::uint64_t itBlockFrames8 = 0x8000;
inline constexpr std::uint64_t itBlockFrames16 = 0x4000;

/** What decoding one channel of compressed data gave. */
struct ItDecoded
{
    /** Signed values: one byte each for 8-bit data, little-endian words for 16-bit. */
    std::vector<std::uint8_t> values;

    /** Bytes of the file the blocks took, so the next channel's data can follow. */
    std::uint64_t consumed = 0;
};

/** Decodes up to `frames` values of one channel of Impulse Tracker 2.14 compressed sample data
    (`it215`: the 2.15 form, which stores the second difference) from `data`. The data is a run
    of blocks, each a 16-bit byte count and a bit stream of values whose width changes in the
    stream. Damaged or missing data ends the decoding early: fewer values come back. */
ItDecoded decodeItSamples (const std::uint8_t* data, std::size_t size, std::uint64_t frames, bool sixteenBit, bool it215);
} // namespace tonvik::tracker
