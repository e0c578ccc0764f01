#include "Export/Run/ParallelDeflate.h"

#include "Core/Bytes/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace
{
/** What one inflater makes of the whole stream in one go; empty when it does not end well. */
std::string inflated (const std::vector<std::uint8_t>& bytes, std::size_t expected)
{
    std::string out (expected + 1, '\0');
    z_stream zs {};
    EXPECT_EQ (inflateInit2 (&zs, -MAX_WBITS), Z_OK);
    zs.next_in = const_cast<Bytef*> (bytes.data());
    zs.avail_in = (uInt) bytes.size();
    zs.next_out = reinterpret_cast<Bytef*> (out.data());
    zs.avail_out = (uInt) out.size();
    const auto status = inflate (&zs, Z_FINISH);
    out.resize (out.size() - zs.avail_out);
    inflateEnd (&zs);
    return status == Z_STREAM_END && zs.avail_in == 0 ? out : std::string ("not a whole stream");
}
} // namespace

TEST (ParallelDeflate, PiecesJoinIntoOneStreamOfTheWholeInput)
{
    // Repeats that reach across the edges of the pieces, and bytes that do not pack at all,
    // at sizes around the edges of one and of several pieces.
    std::mt19937 random (3);
    std::string source;
    while (source.size() < 5 * parallelDeflate::pieceBytes)
    {
        source += "tempo " + std::to_string (random() % 200) + " at beat " + std::to_string (source.size() / 7) + "\n";
        for (int i = 0; i < 40; ++i)
            source += (char) random();
    }
    const auto piece = parallelDeflate::pieceBytes;
    for (const auto size : { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 70000 }, 2 * piece - 1, 2 * piece, 2 * piece + 1,
                             5 * piece - 17 })
    {
        const auto* data = reinterpret_cast<const std::uint8_t*> (source.data());
        const auto packed = parallelDeflate::deflate (data, size, 1);
        ASSERT_TRUE (packed.ok) << size;
        EXPECT_EQ (inflated (packed.bytes, size), source.substr (0, size)) << size;
        EXPECT_EQ (packed.crc, tonvik::crc32Of (0, data, size)) << size;
    }

    // A piece of its own uses what stands before it.
    const auto* data = reinterpret_cast<const std::uint8_t*> (source.data());
    const auto alone = parallelDeflate::deflatePiece (nullptr, 0, data + 1000, 1000, 6, true);
    const auto after = parallelDeflate::deflatePiece (data, 2000, data + 1000, 1000, 6, true);
    EXPECT_LT (after.size(), alone.size()) << "the same bytes stand in its dictionary";
}
