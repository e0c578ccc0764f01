#pragma once

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** What became of one raw deflate stream. */
struct RawInflateResult
{
    enum class Status
    {
        finished, ///< the stream ended within the room given
        tooLarge, ///< the stream would produce more than the room given
        damaged   ///< the stream is broken or ends before its last block
    };

    Status status = Status::damaged;
    std::uint64_t produced = 0; ///< output bytes, when finished
    std::size_t consumed = 0;   ///< input bytes up to and including the last block, when finished
    std::uint32_t crc = 0;      ///< CRC-32 of the output, when finished (inflateRawInto only)
};

/** Inflates the raw deflate stream (no zlib or gzip wrapper) at the start of `input` into
    `output`, which has room for `capacity` bytes. Bytes after the stream's end are not read.
    A stream that would produce more than `capacity` stops with tooLarge. */
RawInflateResult inflateRawInto (const std::uint8_t* input, std::size_t inputLength,
                                 std::uint8_t* output, std::uint64_t capacity);

/** Runs the stream through a small window only to learn its output size and where it ends,
    so that a caller can allocate exactly once. More than `maxBytes` gives tooLarge. */
RawInflateResult measureRaw (const std::uint8_t* input, std::size_t inputLength, std::uint64_t maxBytes);

/** The most bytes a deflate stream of `inputLength` bytes can expand to: a size claimed beyond
    it is false, and nothing need be allocated for it. */
std::uint64_t mostInflatedBytes (std::size_t inputLength);
} // namespace tonvik
