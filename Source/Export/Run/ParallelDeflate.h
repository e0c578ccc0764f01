#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/*  A raw deflate stream made in pieces at once on several threads. Each piece is compressed on
    its own, with the 32 KB before it as its dictionary, and ends on a byte boundary with an
    empty stored block (a sync flush); the last one ends the stream. Joined in order, the pieces
    are one deflate stream that any inflater reads in one go, a few bytes longer than one made
    in one pass. */
namespace parallelDeflate
{
/** Bytes each piece takes in; below twice this, the data is compressed in one pass. */
inline constexpr std::size_t pieceBytes = 1 << 20;

/** Most threads one call starts. */
inline constexpr unsigned maxThreads = 4;

/** Deflate keeps references this far back. */
inline constexpr std::size_t dictionaryBytes = 32 * 1024;

/** One piece: `input` compressed at `level` (1 to 9) after `dictionary` and ended on a byte
    boundary, or ending the stream when `last`. Empty when zlib refused. */
std::vector<std::uint8_t> deflatePiece (const std::uint8_t* dictionary, std::size_t dictionaryLength, const std::uint8_t* input,
                                        std::size_t inputLength, int level, bool last);

/** A piece with what joins it to those before it: the CRC-32 and the length of its input. */
struct Piece
{
    /** Empty when zlib refused. */
    std::vector<std::uint8_t> bytes;
    std::uint32_t crc = 0;
    std::size_t length = 0;
};

/** deflatePiece's bytes of `input`, with its CRC-32 and length. */
Piece packPiece (const std::uint8_t* dictionary, std::size_t dictionaryLength, const std::uint8_t* input, std::size_t inputLength,
                 int level, bool last);

/** The CRC-32 of the input before the piece (`crc`) and of the piece's own. */
std::uint32_t crcWith (std::uint32_t crc, const Piece& piece);

struct Deflated
{
    /** The raw deflate stream. */
    std::vector<std::uint8_t> bytes;

    /** The zip and gzip CRC-32 of the input. */
    std::uint32_t crc = 0;

    /** False when zlib refused a piece; the rest is then of no use. */
    bool ok = false;
};

/** The whole input as one raw deflate stream at `level` (1 to 9), with its CRC-32. */
Deflated deflate (const std::uint8_t* input, std::size_t length, int level);

/** deflate's stream as the pieces it is joined from, in order, for a writer that sends them
    one after the other and so never copies them into one; empty when zlib refused a piece. */
std::vector<Piece> deflatePieces (const std::uint8_t* input, std::size_t length, int level);

/** The CRC-32 of the input of all the pieces, in order. */
std::uint32_t crcOf (const std::vector<Piece>& pieces);
} // namespace parallelDeflate
