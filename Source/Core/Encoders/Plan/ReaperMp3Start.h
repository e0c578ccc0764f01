#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tonvikExport
{
/** Where the first audio sample of an MP3 file lies, as far as its first frame tells: REAPER
    counts the decoder's delay and an Info frame as audio, so an item's offset must skip them. */
struct ReaperMp3Start
{
    /** The first frame was found and is MPEG-1 Layer III without a VBRI header. */
    bool known = false;

    /** 44100, 48000 or 32000; 0 when not found. */
    double sampleRate = 0;

    /** The first frame is an Info or Xing frame, which decodes to silence. */
    bool hasInfoFrame = false;

    /** The Info frame holds a LAME tag whose CRC-16 is correct. */
    bool hasEncoderDelay = false;

    /** Samples, 0 to 4095, from the LAME tag; 0 when none. */
    std::int32_t encoderDelay = 0;

    /** Never reads more of a file than this. */
    static constexpr std::size_t maxReadBytes = 262144;

    /** The answer for the first bytes of a file (at most maxReadBytes are looked at). */
    static ReaperMp3Start parse (std::span<const std::uint8_t> bytes);

    /** Seconds from the file's first decoded sample to its first real one: the decoder's own
        529 samples, the encoder delay when known, and one frame (two for an Info frame). */
    double offsetSeconds() const;

    bool operator== (const ReaperMp3Start&) const = default;
};
} // namespace tonvikExport
