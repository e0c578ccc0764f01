#pragma once

#include <cstdint>
#include <string>

namespace tonvik
{
/** The facts of one audio file's header, read without decoding any audio.
    A default header has empty texts and zero numbers. */
struct AudioHeader
{
    /** Container: "wav", "aiff", "aifc", "flac", "ogg" or "mp3". */
    std::string format;

    /** Sample encoding: "pcm", "ieee-float", "mu-law", "ms-adpcm", "unknown", "flac", "vorbis" or "mp3". */
    std::string encoding;

    /** Length in sample frames (one frame holds one sample of every channel). */
    std::uint64_t frames = 0;

    std::int32_t channels = 0;

    /** Frames per second. */
    std::uint64_t sampleRate = 0;

    /** Bits of one stored sample; 0 where the container has none (Ogg Vorbis, MP3). */
    std::int32_t bitsPerSample = 0;

    bool operator== (const AudioHeader&) const = default;
};
} // namespace tonvik
