#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/** MPEG audio frames built byte by byte, for the tests of the MP3 start reader. */
namespace tonvik::test::mp3
{
using Bytes = std::vector<std::uint8_t>;

struct Frame
{
    /** Second header byte: 0xFB MPEG-1 Layer III, 0xFA the same with a CRC, 0xF3 MPEG-2. */
    std::uint8_t version = 0xFB;

    /** 0 44100, 1 48000, 2 32000. */
    int rateIndex = 0;

    /** 9 is 128 kbit/s. */
    int bitRateIndex = 9;

    bool mono = false;

    /** "Info", "Xing" or empty; written after the side information. */
    std::string tag;

    /** Written with a LAME tag when not negative. */
    int encoderDelay = -1;

    bool correctCrc = true;
};

/** A frame of that version and rate with no tag. */
inline Frame plain (std::uint8_t version, int rateIndex)
{
    Frame frame;
    frame.version = version;
    frame.rateIndex = rateIndex;
    return frame;
}

inline std::size_t frameLength (const Frame& frame)
{
    static const int rates[] = { 44100, 48000, 32000 };
    static const int bitRates[] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 };
    return (std::size_t) (bitRates[frame.bitRateIndex] * 144000 / rates[frame.rateIndex]);
}

inline std::uint16_t crc16Arc (const std::uint8_t* data, std::size_t size)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (std::uint16_t) ((crc >> 1) ^ 0xA001) : (std::uint16_t) (crc >> 1);
    }
    return crc;
}

/** One whole frame of the given kind, silent but for its header and tags. */
inline Bytes frameBytes (const Frame& frame)
{
    Bytes out (frameLength (frame), 0);
    out[0] = 0xFF;
    out[1] = frame.version;
    out[2] = (std::uint8_t) (frame.bitRateIndex << 4 | frame.rateIndex << 2);
    out[3] = frame.mono ? 0xC0 : 0x00;
    const std::size_t side = (frame.mono ? 17 : 32) + ((frame.version & 1) == 0 ? 2 : 0);
    if (! frame.tag.empty())
        std::memcpy (out.data() + 4 + side, frame.tag.data(), 4);
    if (frame.encoderDelay >= 0)
    {
        std::memcpy (out.data() + side + 124, "LAME3.100", 9);
        out[side + 145] = (std::uint8_t) (frame.encoderDelay >> 4);
        out[side + 146] = (std::uint8_t) ((frame.encoderDelay & 0xF) << 4);
        const auto crc = (std::uint16_t) (crc16Arc (out.data(), side + 158) ^ (frame.correctCrc ? 0 : 0x5555));
        out[side + 158] = (std::uint8_t) (crc >> 8);
        out[side + 159] = (std::uint8_t) crc;
    }
    return out;
}

inline Bytes joined (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

/** A stream of an Info frame with a LAME tag and two plain frames after it. */
inline Bytes lameStream (int rateIndex, int delay)
{
    Frame info { 0xFB, rateIndex, 9, false, "Info", delay, true };
    return joined ({ frameBytes (info), frameBytes (plain (0xFB, rateIndex)), frameBytes (plain (0xFB, rateIndex)) });
}
} // namespace tonvik::test::mp3
