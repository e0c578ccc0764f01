#pragma once

#include <cstdint>

namespace tonvik::sonar
{
/** The scans of the blocks that index entries name visit at most this many times the file's
    length; real files stay below a handful. */
inline constexpr std::uint64_t maxScanPasses = 64;

/** Pieces of one recorded audio list. */
inline constexpr std::uint32_t maxPiecesPerList = 4096;

/** Clips made from audio pieces in one conversion: every piece copies its clip, so many small
    clips with long piece lists would otherwise ask for millions of clips. */
inline constexpr std::uint64_t maxPieceClips = 100000;
} // namespace tonvik::sonar
