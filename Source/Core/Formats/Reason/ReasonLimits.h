#pragma once

#include <cstdint>

// The fixed sizes and limits of a Reason song file as read.
namespace tonvik::reason
{
/** The file is a chain of blocks of this size after its 52-byte head. */
inline constexpr std::uint64_t blockSize = 262'144;
inline constexpr std::uint64_t firstBlockOffset = 52;

/** The two saved states' entries in the file head. */
inline constexpr std::uint64_t stateEntryA = 16;
inline constexpr std::uint64_t stateEntryB = 34;

/** The body's head before its chunk tree. */
inline constexpr std::uint64_t bodyHeadBytes = 128;

/** Where a 128-byte head says that what follows it is enciphered: a fixed tag, then the length
    of the sections the cipher runs over (16,384), big-endian. Reason 11 and earlier write it in
    front of every song body, the whole old ".rns" file and the embedded block of every song. */
inline constexpr std::uint64_t encipheredMarkOffset = 120;
inline constexpr std::uint8_t encipheredMark[8] { 0xE7, 0x1F, 0xDE, 0x31, 0x00, 0x00, 0x40, 0x00 };

/** Containers nest at most this deep below the body; deeper songs are damaged or hostile. */
inline constexpr int maxChunkDepth = 64;

/** An effect chain longer than this is taken as not closing. */
inline constexpr std::size_t maxChainDevices = 64;

/** An embedded recording's samples start here in its stream. */
inline constexpr std::uint64_t audioSampleOffset = 1024;

/** Most samples of one recording given out as WAV: the data size plus 36 must fit 32 bits. */
inline constexpr std::uint64_t maxWavSamples = 1'073'741'814;

/** Ticks of one beat. */
inline constexpr double ticksPerBeat = 15360.0;
} // namespace tonvik::reason
