/*
 * Splits a buffer into pieces, compresses them on several threads at once and joins them into one
 * raw deflate stream with its CRC-32. deflatePieces shares out the piece numbers through an atomic
 * counter, and packPiece makes each piece's bytes and checksum from the input alone, so order
 * matters only when the results are joined. An empty byte vector marks a failed piece, and one
 * failed piece empties the whole result.
 */
#include "Export/Run/ParallelDeflate.h"

#include "Core/Bytes/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace parallelDeflate
{
namespace
{
// zlib's defaults for its raw streams, as the framework's compressor opens them.
constexpr int memoryLevel = 8;
} // namespace

std::vector<std::uint8_t> deflatePiece (const std::uint8_t* dictionary, std::size_t dictionaryLength, const std::uint8_t* input,
                                        std::size_t inputLength, int level, bool last)
{
    z_stream zs {};
    // Negative window bits give a raw stream: a zlib header or trailer in each piece would break
    // the joined stream.
    if (deflateInit2 (&zs, level, Z_DEFLATED, -MAX_WBITS, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};

    const auto length = std::min (dictionaryLength, dictionaryBytes);
    // Only the end of a longer dictionary is set: of 100000 bytes offered, the last 32768.
    bool ok = length == 0 || deflateSetDictionary (&zs, dictionary + dictionaryLength - length, (uInt) length) == Z_OK;

    // Room for what deflate can make of the input, and the empty block that ends the piece;
    // not cleared, as text packs to a fraction of it and pages never written cost nothing.
    const auto room = (std::size_t) deflateBound (&zs, (uLong) inputLength) + 16;
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]> (room);
    zs.next_in = const_cast<Bytef*> (input);
    zs.avail_in = (uInt) inputLength;
    zs.next_out = out.get();
    zs.avail_out = (uInt) room;
    const auto status = ok ? deflate (&zs, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    // Success needs all the input taken and, for the last piece, the stream ended as well.
    ok = ok && zs.avail_in == 0 && (last ? status == Z_STREAM_END : status == Z_OK);
    const auto written = room - zs.avail_out;
    deflateEnd (&zs);
    if (! ok)
        return {};
    return { out.get(), out.get() + written };
}

Piece packPiece (const std::uint8_t* dictionary, std::size_t dictionaryLength, const std::uint8_t* input, std::size_t inputLength,
                 int level, bool last)
{
    Piece piece;
    piece.length = inputLength;
    piece.crc = tonvik::crc32Of (0, input, inputLength);
    piece.bytes = deflatePiece (dictionary, dictionaryLength, input, inputLength, level, last);
    return piece;
}

std::uint32_t crcWith (std::uint32_t crc, const Piece& piece)
{
    // crc32_combine needs just the checksums and the second length, so pieces can be summed in any
    // order but must be combined in input order.
    return (std::uint32_t) crc32_combine (crc, piece.crc, (z_off_t) piece.length);
}

std::vector<Piece> deflatePieces (const std::uint8_t* input, std::size_t length, int level)
{
    // Rounds up: 2.5 MiB makes three pieces, the last of 0.5 MiB. Empty input still makes one,
    // which ends the stream.
    const auto count = length < 2 * pieceBytes ? std::size_t { 1 } : (length + pieceBytes - 1) / pieceBytes;
    std::vector<Piece> pieces (count);
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> failed { false };

    const auto work = [&]
    {
        // The atomic increment gives each number to one thread, so no two write the same element
        // and the vector needs no lock.
        for (auto i = next++; i < count && ! failed; i = next++)
        {
            const auto from = count == 1 ? 0 : i * pieceBytes;
            const auto size = count == 1 ? length : std::min (pieceBytes, length - from);
            pieces[i] = packPiece (input, from, input + from, size, level, i + 1 == count);
            if (pieces[i].bytes.empty())
                failed = true;
        }
    };

    std::vector<std::thread> helpers;
    // The calling thread works too, so one helper fewer is started: 3 pieces on 8 cores need 2.
    // The floor of 1 covers hardware_concurrency() returning 0.
    const auto wanted = std::min<std::size_t> (count, std::max (1u, std::min (maxThreads, std::thread::hardware_concurrency()))) - 1;
    for (std::size_t i = 0; i < wanted; ++i)
    {
        try
        {
            helpers.emplace_back (work);
        }
        catch (const std::system_error&)
        {
            // No further thread to be had: those running and this one do the rest.
            break;
        }
    }
    work();
    // The helpers use this call's locals by reference, so they must end before the results are
    // read or returned.
    for (auto& helper : helpers)
        helper.join();

    if (failed)
        return {};
    return pieces;
}

std::uint32_t crcOf (const std::vector<Piece>& pieces)
{
    std::uint32_t crc = 0;
    for (const auto& piece : pieces)
        crc = crcWith (crc, piece);
    return crc;
}

Deflated deflate (const std::uint8_t* input, std::size_t length, int level)
{
    const auto pieces = deflatePieces (input, length, level);
    Deflated result;
    if (pieces.empty())
        return result;
    std::size_t total = 0;
    for (const auto& piece : pieces)
        total += piece.bytes.size();
    result.bytes.reserve (total);
    for (const auto& piece : pieces)
        result.bytes.insert (result.bytes.end(), piece.bytes.begin(), piece.bytes.end());
    result.crc = crcOf (pieces);
    result.ok = true;
    return result;
}
} // namespace parallelDeflate
