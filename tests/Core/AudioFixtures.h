#pragma once

// Audio files built in code, small and exact, including broken ones: every field a header
// reader checks can be given a wrong value.

#include "ArchiveFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
inline void put16be (Bytes& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value >> 8));
    out.push_back (static_cast<std::uint8_t> (value));
}

inline void put32be (Bytes& out, std::uint32_t value)
{
    put16be (out, value >> 16);
    put16be (out, value & 0xffff);
}

inline void put64be (Bytes& out, std::uint64_t value)
{
    put32be (out, static_cast<std::uint32_t> (value >> 32));
    put32be (out, static_cast<std::uint32_t> (value));
}

inline void putTag (Bytes& out, std::string_view tag)
{
    for (const char c : tag)
        out.push_back (static_cast<std::uint8_t> (c));
}

inline Bytes zeros (std::size_t n) { return Bytes (n, 0); }

// ---- RIFF / WAV -------------------------------------------------------------------------

/** A chunk with its header; an odd body gets its pad byte unless told otherwise. */
inline Bytes riffChunk (std::string_view id, const Bytes& body, bool padded = true)
{
    Bytes out;
    putTag (out, id);
    put32 (out, static_cast<std::uint32_t> (body.size()));
    appendBytes (out, body);
    if (padded && (body.size() & 1) != 0)
        out.push_back (0);
    return out;
}

/** A chunk header whose size field says `declared`, followed by `body` as it is. */
inline Bytes riffChunkDeclared (std::string_view id, std::uint32_t declared, const Bytes& body)
{
    Bytes out;
    putTag (out, id);
    put32 (out, declared);
    appendBytes (out, body);
    return out;
}

/** "RIFF", the size of what follows (or `riffSize`), "WAVE", then the chunks as given. */
inline Bytes wavFile (std::initializer_list<Bytes> chunks, std::optional<std::uint32_t> riffSize = std::nullopt)
{
    Bytes body;
    for (const auto& chunk : chunks)
        appendBytes (body, chunk);
    Bytes out;
    putTag (out, "RIFF");
    put32 (out, riffSize.value_or (static_cast<std::uint32_t> (body.size() + 4)));
    putTag (out, "WAVE");
    appendBytes (out, body);
    return out;
}

struct FmtFields
{
    std::uint32_t tag = 1;
    std::uint32_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint32_t bits = 16;
    std::optional<std::uint32_t> blockAlign = std::nullopt; ///< default: bits x channels / 8
    std::optional<std::uint32_t> byteRate = std::nullopt;   ///< default: blockAlign x rate
};

inline Bytes fmtBody (const FmtFields& f)
{
    const auto align = f.blockAlign.value_or (f.bits * f.channels / 8);
    Bytes out;
    put16 (out, f.tag);
    put16 (out, f.channels);
    put32 (out, f.rate);
    put32 (out, f.byteRate.value_or (align * f.rate));
    put16 (out, align);
    put16 (out, f.bits);
    return out;
}

inline const Bytes& pcmSubFormat()
{
    static const Bytes guid { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
    return guid;
}

inline Bytes floatSubFormat()
{
    auto guid = pcmSubFormat();
    guid[0] = 0x03;
    return guid;
}

/** A WAVE_FORMAT_EXTENSIBLE fmt body of 40 bytes. */
inline Bytes extensibleFmtBody (FmtFields f, std::uint32_t validBits, const Bytes& subFormat, std::uint32_t extension = 22)
{
    f.tag = 0xFFFE;
    auto out = fmtBody (f);
    put16 (out, extension);
    put16 (out, validBits);
    put32 (out, 0); // channel mask
    appendBytes (out, subFormat);
    return out;
}

/** A plain PCM WAV of `frames` silent frames. */
inline Bytes pcmWav (const FmtFields& f, std::uint32_t frames)
{
    return wavFile ({ riffChunk ("fmt ", fmtBody (f)), riffChunk ("data", zeros (frames * (f.bits * f.channels / 8))) });
}

// ---- FORM / AIFF ------------------------------------------------------------------------

inline Bytes formChunk (std::string_view id, const Bytes& body)
{
    Bytes out;
    putTag (out, id);
    put32be (out, static_cast<std::uint32_t> (body.size()));
    appendBytes (out, body);
    if ((body.size() & 1) != 0)
        out.push_back (0);
    return out;
}

inline Bytes formChunkDeclared (std::string_view id, std::uint32_t declared, const Bytes& body)
{
    Bytes out;
    putTag (out, id);
    put32be (out, declared);
    appendBytes (out, body);
    return out;
}

inline Bytes aiffFile (std::string_view formType, std::initializer_list<Bytes> chunks)
{
    Bytes body;
    for (const auto& chunk : chunks)
        appendBytes (body, chunk);
    Bytes out;
    putTag (out, "FORM");
    put32be (out, static_cast<std::uint32_t> (body.size() + 4));
    putTag (out, formType);
    appendBytes (out, body);
    return out;
}

/** The 80-bit extended bytes of a rate: sign and exponent word, then the 64-bit mantissa. */
inline Bytes extendedBytes (std::uint32_t signAndExponent, std::uint64_t mantissa)
{
    Bytes out;
    put16be (out, signAndExponent);
    put64be (out, mantissa);
    return out;
}

/** The exact extended form of a positive number of the form m x 2^e (m < 2^64). */
inline Bytes extendedOf (double value)
{
    int exponent = 0;
    const double fraction = std::frexp (value, &exponent); // value = fraction x 2^exponent, 0.5 <= fraction < 1
    const auto mantissa = static_cast<std::uint64_t> (std::ldexp (fraction, 64));
    return extendedBytes (static_cast<std::uint32_t> (16383 + exponent - 1), mantissa);
}

inline Bytes commBody (std::uint32_t channels, std::uint32_t frames, std::uint32_t bits, const Bytes& rate)
{
    Bytes out;
    put16be (out, channels);
    put32be (out, frames);
    put16be (out, bits);
    appendBytes (out, rate);
    return out;
}

/** An AIFC COMM body: the plain one, the compression type and a Pascal name. */
inline Bytes aifcCommBody (std::uint32_t channels, std::uint32_t frames, std::uint32_t bits, double rate,
                           std::string_view type, std::string_view name = "")
{
    auto out = commBody (channels, frames, bits, extendedOf (rate));
    putTag (out, type);
    out.push_back (static_cast<std::uint8_t> (name.size()));
    putTag (out, name);
    if ((name.size() & 1) == 0)
        out.push_back (0);
    return out;
}

inline Bytes ssndBody (std::uint32_t offset, std::size_t soundBytes)
{
    Bytes out;
    put32be (out, offset);
    put32be (out, 0);
    appendBytes (out, zeros (offset + soundBytes));
    return out;
}

// ---- FLAC -------------------------------------------------------------------------------

/** "fLaC" and a STREAMINFO block (rate 20 bits, channels, bits, 36-bit total) with its header. */
inline Bytes flacFile (std::uint32_t rate, std::uint32_t channels, std::uint32_t bits, std::uint64_t total,
                       std::uint8_t blockHeader = 0x80, std::uint32_t blockLength = 34)
{
    Bytes out;
    putTag (out, "fLaC");
    out.push_back (blockHeader);
    out.push_back (static_cast<std::uint8_t> (blockLength >> 16));
    out.push_back (static_cast<std::uint8_t> (blockLength >> 8));
    out.push_back (static_cast<std::uint8_t> (blockLength));
    put16be (out, 4096);
    put16be (out, 4096);
    appendBytes (out, zeros (6));
    const std::uint64_t packed = (static_cast<std::uint64_t> (rate) << 44) | (static_cast<std::uint64_t> (channels - 1) << 41)
                               | (static_cast<std::uint64_t> (bits - 1) << 36) | (total & 0xFFFFFFFFFull);
    put64be (out, packed);
    appendBytes (out, zeros (16)); // MD5
    appendBytes (out, zeros (20)); // a little frame data
    return out;
}

// ---- Ogg Vorbis -------------------------------------------------------------------------

constexpr std::uint8_t oggBegin = 2;
constexpr std::uint8_t oggEnd = 4;

inline Bytes oggPage (std::uint8_t type, std::int64_t granule, std::uint32_t serial, std::uint32_t sequence, const Bytes& body)
{
    Bytes out;
    putTag (out, "OggS");
    out.push_back (0);
    out.push_back (type);
    put64 (out, static_cast<std::uint64_t> (granule));
    put32 (out, serial);
    put32 (out, sequence);
    put32 (out, 0); // the readers do not check the CRC
    Bytes lacing (body.size() / 255, 255);
    lacing.push_back (static_cast<std::uint8_t> (body.size() % 255));
    out.push_back (static_cast<std::uint8_t> (lacing.size()));
    appendBytes (out, lacing);
    appendBytes (out, body);
    return out;
}

inline Bytes vorbisIdentification (std::uint32_t channels, std::uint32_t rate)
{
    Bytes out { 1 };
    putTag (out, "vorbis");
    put32 (out, 0);
    out.push_back (static_cast<std::uint8_t> (channels));
    put32 (out, rate);
    appendBytes (out, zeros (12)); // bit rates
    out.push_back (0xB8);          // block sizes
    out.push_back (1);             // framing
    return out;
}

/** One whole Vorbis stream: identification page, a header page, audio pages ending at `length`. */
inline Bytes vorbisStream (std::uint32_t serial, std::uint32_t channels, std::uint32_t rate, std::int64_t length)
{
    Bytes out = oggPage (oggBegin, 0, serial, 0, vorbisIdentification (channels, rate));
    appendBytes (out, oggPage (0, 0, serial, 1, bytesOf ("\x03vorbis comment and setup")));
    appendBytes (out, oggPage (0, length / 2, serial, 2, zeros (40)));
    appendBytes (out, oggPage (oggEnd, length, serial, 3, zeros (40)));
    return out;
}

// ---- MP3 --------------------------------------------------------------------------------

struct Mp3Frame
{
    std::uint32_t version = 3;      ///< 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    std::uint32_t bitrateIndex = 9; ///< 128 kbit/s in MPEG-1
    std::uint32_t rateIndex = 0;    ///< 44100 Hz in MPEG-1
    bool padded = false;
    bool crc = false;
    bool mono = false;

    std::uint32_t rate() const
    {
        static const std::uint32_t mpeg1Rates[3] = { 44100, 48000, 32000 };
        return mpeg1Rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    }

    std::uint32_t length() const
    {
        static const std::uint32_t v1[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
        static const std::uint32_t v2[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
        const auto kbps = (version == 3 ? v1 : v2)[bitrateIndex];
        return (version == 3 ? 144000 : 72000) * kbps / rate() + (padded ? 1 : 0);
    }

    /** Where an Xing or Info header starts inside the frame. */
    std::uint32_t xingOffset() const
    {
        const std::uint32_t side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        return 4 + (crc ? 2 : 0) + side;
    }

    Bytes header() const
    {
        return { 0xFF, static_cast<std::uint8_t> (0xE0 | (version << 3) | (1 << 1) | (crc ? 0 : 1)),
                 static_cast<std::uint8_t> ((bitrateIndex << 4) | (rateIndex << 2) | (padded ? 2 : 0)),
                 static_cast<std::uint8_t> (mono ? 0xC0 : 0x00) };
    }

    /** The header followed by zeros up to the frame's length. */
    Bytes bytes() const { return startingWithHeader (length()); }

    Bytes startingWithHeader (std::size_t size) const
    {
        Bytes out (std::max<std::size_t> (size, 4), 0);
        const auto head = header();
        std::copy (head.begin(), head.end(), out.begin());
        return out;
    }
};

/** An Info frame with a frame count and an encoder tag ("LAME" or "Lavc") giving delay and padding. */
inline Bytes mp3InfoFrame (const Mp3Frame& frame, std::uint32_t frames, std::uint32_t delay, std::uint32_t padding,
                           std::string_view encoder = "LAME3.100", std::uint32_t flags = 1, std::string_view tag = "Info")
{
    auto out = frame.startingWithHeader (frame.xingOffset());
    putTag (out, tag);
    put32be (out, flags);
    if ((flags & 1) != 0)
        put32be (out, frames);
    if ((flags & 2) != 0)
        put32be (out, 4000);
    if ((flags & 4) != 0)
        appendBytes (out, zeros (100));
    if ((flags & 8) != 0)
        put32be (out, 50);
    Bytes encoderTag (24, 0);
    std::memcpy (encoderTag.data(), encoder.data(), std::min<std::size_t> (encoder.size(), 9));
    encoderTag[21] = static_cast<std::uint8_t> (delay >> 4);
    encoderTag[22] = static_cast<std::uint8_t> (((delay & 15) << 4) | (padding >> 8));
    encoderTag[23] = static_cast<std::uint8_t> (padding & 255);
    appendBytes (out, encoderTag);
    out.resize (std::max<std::size_t> (out.size(), frame.length()), 0);
    return out;
}

/** An ID3v2 tag of `size` bytes after its 10-byte header. */
inline Bytes id3Tag (std::uint32_t size, std::uint8_t flags = 0)
{
    Bytes out;
    putTag (out, "ID3");
    out.push_back (4);
    out.push_back (0);
    out.push_back (flags);
    out.push_back (static_cast<std::uint8_t> ((size >> 21) & 0x7F));
    out.push_back (static_cast<std::uint8_t> ((size >> 14) & 0x7F));
    out.push_back (static_cast<std::uint8_t> ((size >> 7) & 0x7F));
    out.push_back (static_cast<std::uint8_t> (size & 0x7F));
    appendBytes (out, zeros (size + ((flags & 0x10) != 0 ? 10 : 0)));
    return out;
}

inline Bytes repeated (const Bytes& piece, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i)
        appendBytes (out, piece);
    return out;
}

} // namespace tonvik::test
