#pragma once

#include "Core/Formats/C64/SidplayerVoice.h"

namespace tonvik
{
/** One voice's bytes inside a song file. */
struct SidplayerSlice
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

namespace sidplayer
{
constexpr std::size_t headerBytes = 8;
constexpr const char* badHeader = "The Sidplayer file could not be read because its header or voice lengths are invalid";
} // namespace sidplayer

/** Reads a Sidplayer song (".mus", or the ".str" that holds voices 4 to 6 of a stereo song):
    the header's three voice lengths, then each voice's commands, unfolded and scheduled. With
    `lenientRetry`, a song whose strict reading gives no notes at all is read again leniently,
    keeping what voices play before they go wrong. */
SidplayerRead readSidplayer (const std::uint8_t* data, std::size_t length, bool lenientRetry);

/** Notation files of the Finale program share the ".mus" extension. */
bool isFinaleNotationFile (const std::uint8_t* data, std::size_t length);

/** The voices of the slices, one record per slice. */
std::vector<SidplayerVoice> readSidplayerVoices (const std::vector<SidplayerSlice>& slices, bool lenientRetry);
} // namespace tonvik
