#pragma once

#include "Core/AudioFiles/AudioHeader.h"

#include <cstdint>
#include <string>

namespace tonvik
{
/** Reads the header of a WAV, AIFF, AIFC, FLAC, Ogg Vorbis or MP3 file from its first bytes.

    `data` holds the first `have` bytes of a file of `fileSize` bytes. Returns an error text
    (German), empty on success. `header` is written only on success, all six fields at once.
    `needed` is set to 0 on entry; when the text says the prefix is too short it is the number
    of leading bytes the next call must provide, always more than `have` and never more than
    `fileSize`. Any bytes are safe: nothing is read past `have`, nothing is thrown. */
std::string readAudioHeader (const std::uint8_t* data, std::uint64_t have, std::uint64_t fileSize,
                             AudioHeader& header, std::uint64_t& needed);

/** The same for a whole file in memory. */
std::string readAudioHeader (const std::uint8_t* data, std::uint64_t size, AudioHeader& header);

/** The FLAC, Ogg Vorbis and MP3 branch of readAudioHeader, with the same contract. Chooses by
    the first four bytes: "fLaC", "OggS", anything else is taken as MP3. */
std::string readCompressedAudioHeader (const std::uint8_t* data, std::uint64_t have, std::uint64_t fileSize,
                                       AudioHeader& header, std::uint64_t& needed);

/** True when a whole WAV file in memory announces Ogg Vorbis in its fmt chunk. */
bool wavCarriesOgg (const std::uint8_t* data, std::uint64_t size);

/** Where the Ogg pages of an Ogg-in-WAV file lie inside its data chunk, for handing the stream
    to an Ogg Vorbis decoder. Takes the whole file; returns an error text, empty on success, and
    then sets the file offset and byte length of the pages. */
std::string oggInWavRange (const std::uint8_t* data, std::uint64_t size, std::uint64_t& offset, std::uint64_t& length);
} // namespace tonvik
