#include "Core/Encoders/Plan/ReaperMp3Start.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tonvikExport
{
namespace
{
constexpr std::array<std::int32_t, 16> bitRatesKbps { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
constexpr std::array<double, 4> sampleRates { 44100, 48000, 32000, 0 };

constexpr std::size_t id3HeaderBytes = 10;
constexpr std::size_t stereoSideInfoBytes = 32;
constexpr std::size_t monoSideInfoBytes = 17;
constexpr std::size_t frameCrcBytes = 2;

// Offsets of the LAME tag's fields from the frame start, less the side information: the tag
// follows the 120 bytes of the Info header, which follows the frame header.
constexpr std::size_t lameDelayOffset = 145;
constexpr std::size_t lameCrcOffset = 158;

constexpr std::int32_t decoderDelaySamples = 529;
constexpr std::int32_t samplesPerFrame = 1152;

bool isSync (std::uint8_t first, std::uint8_t second)
{
    return first == 0xFF && second >= 0xE0;
}

bool isMpeg1Layer3 (std::uint8_t second)
{
    return second == 0xFA || second == 0xFB;
}

bool textAt (std::span<const std::uint8_t> bytes, std::size_t at, const char* text)
{
    return at + 4 <= bytes.size() && std::memcmp (bytes.data() + at, text, 4) == 0;
}

/** CRC-16/ARC: reflected polynomial 0xA001, start 0, as the LAME tag holds it. */
std::uint16_t crc16Arc (std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0;

    for (const auto byte : bytes)
    {
        crc ^= byte;

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t> ((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t> (crc >> 1);
    }

    return crc;
}

std::size_t scanStart (std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < id3HeaderBytes || std::memcmp (bytes.data(), "ID3", 3) != 0)
        return 0;

    std::size_t size = 0;

    for (std::size_t i = 6; i < 10; ++i)
        size = (size << 7) | (bytes[i] & 0x7F);

    return id3HeaderBytes + size + ((bytes[5] & 0x10) != 0 ? id3HeaderBytes : 0);
}

/** A first frame whose computed length does not lead to another sync is a stray pair of
    bytes inside other data. */
bool isFalseSync (std::span<const std::uint8_t> bytes, std::size_t p)
{
    if (! isMpeg1Layer3 (bytes[p + 1]))
        return false;

    const auto bitRate = bitRatesKbps[bytes[p + 2] >> 4];
    const auto rate = sampleRates[(bytes[p + 2] >> 2) & 3];

    if (bitRate == 0 || rate == 0)
        return false;

    const auto length = static_cast<std::size_t> (bitRate * 144000 / static_cast<std::int32_t> (rate)) + ((bytes[p + 2] >> 1) & 1);
    return p + length + 2 <= bytes.size() && ! isSync (bytes[p + length], bytes[p + length + 1]);
}
} // namespace

ReaperMp3Start ReaperMp3Start::parse (std::span<const std::uint8_t> whole)
{
    const auto bytes = whole.first (std::min (whole.size(), maxReadBytes));
    const auto n = bytes.size();
    ReaperMp3Start start;
    auto p = scanStart (bytes);
    bool found = false;

    for (; p + 4 <= n; ++p)
    {
        if (isSync (bytes[p], bytes[p + 1]) && ! isFalseSync (bytes, p))
        {
            found = true;
            break;
        }
    }

    if (! found || (bytes[p + 1] & 0x1E) != 0x1A || sampleRates[(bytes[p + 2] >> 2) & 3] == 0)
        return start;

    start.sampleRate = sampleRates[(bytes[p + 2] >> 2) & 3];
    start.known = true;

    // A frame with its protection bit clear carries a CRC after the header, which moves
    // everything behind it.
    const auto crcShift = (bytes[p + 1] & 1) == 0 ? frameCrcBytes : 0;
    const auto side = ((bytes[p + 3] >> 6) == 3 ? monoSideInfoBytes : stereoSideInfoBytes) + crcShift;
    const auto tag = p + 4 + side;

    if (tag + 4 > n)
        return start;

    if (textAt (bytes, tag, "Info") || textAt (bytes, tag, "Xing"))
    {
        start.hasInfoFrame = true;

        if (p + side + lameCrcOffset + 2 <= n)
        {
            const auto stored = static_cast<std::uint16_t> (bytes[p + side + lameCrcOffset] << 8 | bytes[p + side + lameCrcOffset + 1]);

            if (crc16Arc (bytes.subspan (p, side + lameCrcOffset)) == stored)
            {
                start.hasEncoderDelay = true;
                start.encoderDelay = bytes[p + side + lameDelayOffset] << 4 | bytes[p + side + lameDelayOffset + 1] >> 4;
            }
        }
    }
    else if (textAt (bytes, p + 36, "VBRI"))
    {
        // Its delay field is not what REAPER reads, so no offset is trustworthy.
        start.known = false;
    }

    return start;
}

double ReaperMp3Start::offsetSeconds() const
{
    if (! known || sampleRate <= 0)
        return 0;

    const auto delay = decoderDelaySamples + (hasEncoderDelay ? encoderDelay : 0);
    const auto frames = hasInfoFrame ? 2 * samplesPerFrame : samplesPerFrame;
    return (delay + frames) / sampleRate;
}
} // namespace tonvikExport
