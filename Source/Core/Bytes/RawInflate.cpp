#include "Core/Bytes/RawInflate.h"

#include "Core/Bytes/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>

namespace tonvik
{
namespace
{
// The CRC runs over each piece right after inflate wrote it, while it is still in cache.
constexpr std::uint64_t pieceBytes = 256 * 1024;
// Deflate refers back at most 32 KiB, so a window of that size is all a measuring pass needs.
constexpr std::size_t measureWindowBytes = 32 * 1024;

class InflateStream
{
public:
    InflateStream (const std::uint8_t* input, std::size_t inputLength)
        : unfed (input), unfedLength (input != nullptr ? inputLength : 0), totalLength (unfedLength)
    {
        open = inflateInit2 (&zs, -MAX_WBITS) == Z_OK;
    }

    ~InflateStream()
    {
        if (open)
            inflateEnd (&zs);
    }

    InflateStream (const InflateStream&) = delete;
    InflateStream& operator= (const InflateStream&) = delete;

    bool isOpen() const { return open; }

    enum class Step { more, ended, damaged };

    /** Inflates into `out`, which has `room` bytes (at most UINT_MAX); `written` tells how many it filled. */
    Step step (std::uint8_t* out, std::size_t room, std::size_t& written)
    {
        if (zs.avail_in == 0 && unfedLength > 0)
        {
            const auto feed = std::min<std::size_t> (unfedLength, UINT_MAX);
            zs.next_in = const_cast<Bytef*> (unfed);
            zs.avail_in = static_cast<uInt> (feed);
            unfed += feed;
            unfedLength -= feed;
        }

        zs.next_out = out;
        zs.avail_out = static_cast<uInt> (room);
        const int status = inflate (&zs, Z_NO_FLUSH);
        written = room - zs.avail_out;

        if (status == Z_STREAM_END)
            return Step::ended;
        // Z_BUF_ERROR only asks for more input while some is left to feed; otherwise the stream is cut short.
        if (status == Z_OK || (status == Z_BUF_ERROR && zs.avail_in == 0 && unfedLength > 0))
            return Step::more;
        return Step::damaged;
    }

    std::size_t consumed() const { return totalLength - unfedLength - zs.avail_in; }

private:
    z_stream zs {};
    bool open = false;
    const std::uint8_t* unfed;
    std::size_t unfedLength, totalLength;
};

RawInflateResult finishedAfter (const InflateStream& stream, std::uint64_t produced, std::uint32_t crc)
{
    RawInflateResult result;
    result.status = RawInflateResult::Status::finished;
    result.produced = produced;
    result.consumed = stream.consumed();
    result.crc = crc;
    return result;
}

RawInflateResult failed (RawInflateResult::Status status)
{
    RawInflateResult result;
    result.status = status;
    return result;
}
} // namespace

std::uint64_t mostInflatedBytes (std::size_t inputLength)
{
    // The densest deflate code is a 258-byte match in two bits: 1032 bytes per input byte.
    constexpr std::uint64_t ratio = 1032, lastMatch = 258;
    const auto length = static_cast<std::uint64_t> (inputLength);
    if (length > (std::numeric_limits<std::uint64_t>::max() - lastMatch) / ratio)
        return std::numeric_limits<std::uint64_t>::max();
    return length * ratio + lastMatch;
}

RawInflateResult inflateRawInto (const std::uint8_t* input, std::size_t inputLength,
                                 std::uint8_t* output, std::uint64_t capacity)
{
    InflateStream stream (input, inputLength);
    if (! stream.isOpen())
        return failed (RawInflateResult::Status::damaged);

    std::uint64_t produced = 0;
    auto crc = static_cast<std::uint32_t> (crc32_z (0, nullptr, 0));
    std::uint8_t spill = 0;

    for (;;)
    {
        // Once the room is full, one byte of spill space tells a stream that ends here from one that goes on.
        const bool full = produced == capacity;
        std::uint8_t* const piece = full ? &spill : output + produced;
        const auto room = full ? 1 : static_cast<std::size_t> (std::min (capacity - produced, pieceBytes));

        std::size_t written = 0;
        const auto step = stream.step (piece, room, written);
        if (full && written > 0)
            return failed (RawInflateResult::Status::tooLarge);

        crc = crc32Of (crc, piece, written);
        produced += written;

        if (step == InflateStream::Step::ended)
            return finishedAfter (stream, produced, crc);
        if (step == InflateStream::Step::damaged)
            return failed (RawInflateResult::Status::damaged);
    }
}

RawInflateResult measureRaw (const std::uint8_t* input, std::size_t inputLength, std::uint64_t maxBytes)
{
    InflateStream stream (input, inputLength);
    if (! stream.isOpen())
        return failed (RawInflateResult::Status::damaged);

    std::uint8_t window[measureWindowBytes];
    std::uint64_t produced = 0;
    for (;;)
    {
        std::size_t written = 0;
        const auto step = stream.step (window, sizeof (window), written);
        produced += written;

        if (produced > maxBytes)
            return failed (RawInflateResult::Status::tooLarge);
        if (step == InflateStream::Step::ended)
            return finishedAfter (stream, produced, 0);
        if (step == InflateStream::Step::damaged)
            return failed (RawInflateResult::Status::damaged);
    }
}
} // namespace tonvik
