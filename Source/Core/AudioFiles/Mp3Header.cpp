#include "Core/AudioFiles/AudioHeaderParts.h"

#include "Core/Bytes/BigEndian.h"

#include <cstring>

namespace tonvik::audio
{
namespace
{
constexpr std::uint32_t mpeg1 = 3;
constexpr std::uint32_t reservedVersion = 1;

constexpr std::uint32_t mpeg1Kbps[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
constexpr std::uint32_t mpeg2Kbps[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
constexpr std::uint32_t mpeg1Rates[3] = { 44100, 48000, 32000 };

/** The fields of one Layer III frame header that the length needs. */
struct FrameHeader
{
    std::uint32_t version = 0;
    std::uint32_t rateIndex = 0;
    std::uint32_t bitrateIndex = 0;
    bool padded = false;
    bool protectedByCrc = false;
    bool mono = false;

    bool isMpeg1() const { return version == mpeg1; }

    std::uint64_t sampleRate() const { return mpeg1Rates[rateIndex] >> (version == mpeg1 ? 0 : version == 2 ? 1 : 2); }

    std::uint64_t samplesPerFrame() const { return isMpeg1() ? 1152 : 576; }

    std::uint64_t length() const
    {
        const std::uint64_t kbps = (isMpeg1() ? mpeg1Kbps : mpeg2Kbps)[bitrateIndex];
        return (isMpeg1() ? 144000 : 72000) * kbps / sampleRate() + (padded ? 1 : 0);
    }
};

/** Sync, layer III, a version and rate that exist. The bitrate is checked by the callers. */
bool layerThree (Bytes b, FrameHeader& frame)
{
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0 || ((b[1] >> 1) & 3) != 1)
        return false;
    frame.version = (b[1] >> 3) & 3;
    frame.rateIndex = (b[2] >> 2) & 3;
    if (frame.version == reservedVersion || frame.rateIndex == 3)
        return false;
    frame.bitrateIndex = b[2] >> 4;
    frame.padded = ((b[2] >> 1) & 1) != 0;
    frame.protectedByCrc = (b[1] & 1) == 0;
    frame.mono = b[3] >= 0xC0;
    return true;
}

/** Without an Xing or Info frame the length stands only when every frame of the file counts. */
std::string mp3FramesCounted (Bytes data, std::uint64_t have, std::uint64_t fileSize, std::uint64_t start,
                              const FrameHeader& first, AudioHeader& header, std::uint64_t& needed)
{
    if (have < fileSize)
    {
        needed = fileSize;
        return "Audio: weiterer Dateianfang noetig";
    }

    // Every counted frame shares the first one's version and rate, so a frame header is one
    // when its sync, version and layer bits and its rate bits equal the first's, and its length
    // depends only on its bitrate and padding: the walk over thousands of frames compares
    // three bytes and looks the length up, without a division.
    std::uint64_t unpadded[16] {}; // 0 for the two bitrates that are never valid
    for (std::uint32_t index = 1; index < 15; ++index)
    {
        auto frame = first;
        frame.bitrateIndex = index;
        frame.padded = false;
        unpadded[index] = frame.length();
    }
    const auto versionAndLayer = data[start + 1] & 0xFEu; // the lowest bit is the CRC flag
    const auto rateBits = data[start + 2] & 0x0Cu;

    // Each frame's position waits on the one before, so the walk is one chain of loads. Most
    // files keep one bitrate throughout: while it repeats, the length comes from a register
    // instead of another load from the table.
    std::uint32_t lastBitrate = 0; // never valid, so the first frame looks its length up
    std::uint64_t lastUnpadded = 0;
    std::uint64_t frames = 0;
    auto position = start;
    while (fileSize - position > 3)
    {
        const auto* b = data + position;
        if (b[0] != 0xFF || (b[1] & 0xFEu) != versionAndLayer || (b[2] & 0x0Cu) != rateBits)
            break;
        const std::uint32_t bitrate = b[2] >> 4u;
        if (bitrate != lastBitrate)
        {
            if (unpadded[bitrate] == 0)
                break;
            lastBitrate = bitrate;
            lastUnpadded = unpadded[bitrate];
        }
        const auto length = lastUnpadded + ((b[2] >> 1) & 1u);
        if (length > fileSize - position)
        {
            position = fileSize; // a last frame cut short is not counted
            break;
        }
        ++frames;
        position += length;
    }

    const bool atEnd = position == fileSize
                    || (fileSize - position == 128 && std::memcmp (data + position, "TAG", 3) == 0);
    if (frames == 0 || ! atEnd)
        return "MP3: Laenge ohne Xing-Kopf nicht belegt";

    header.format = "mp3";
    header.encoding = "mp3";
    header.frames = frames * first.samplesPerFrame();
    header.channels = first.mono ? 1 : 2;
    header.sampleRate = first.sampleRate();
    header.bitsPerSample = 0;
    return {};
}
} // namespace

std::string readMp3 (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed)
{
    std::uint64_t start = 0;
    if (fileSize >= 3 && std::memcmp (data, "ID3", 3) == 0)
    {
        if (auto error = more (have, fileSize, 10, needed); ! error.empty())
            return error;
        if (((data[6] | data[7] | data[8] | data[9]) & 0x80) != 0)
            return "MP3: ID3-Laenge ungueltig";
        std::uint64_t tagSize = (static_cast<std::uint64_t> (data[6]) << 21) | (data[7] << 14) | (data[8] << 7) | data[9];
        if ((data[5] & 0x10) != 0)
            tagSize += 10; // footer
        start = 10 + tagSize;
    }
    if (auto error = more (have, fileSize, start + 4, needed); ! error.empty())
        return error;

    FrameHeader first;
    if (! layerThree (data + start, first))
        return "MP3: kein unterstuetzter Layer-III-Rahmen";
    if (first.bitrateIndex == 0 || first.bitrateIndex == 15)
        return "MP3: erster Rahmen ungueltig";

    const auto frameLength = first.length();
    if (frameLength < 4 || frameLength > fileSize - start)
        return "MP3: erster Rahmen ungueltig";
    const auto frameEnd = start + frameLength;

    const std::uint64_t sideInfo = first.isMpeg1() ? (first.mono ? 17 : 32) : (first.mono ? 9 : 17);
    auto position = start + 4 + (first.protectedByCrc ? 2 : 0) + sideInfo;
    if (position + 8 > frameEnd)
        return "MP3: erster Rahmen ungueltig";
    if (auto error = more (have, fileSize, position + 8, needed); ! error.empty())
        return error;

    if (std::memcmp (data + position, "Xing", 4) != 0 && std::memcmp (data + position, "Info", 4) != 0)
        return mp3FramesCounted (data, have, fileSize, start, first, header, needed);

    const auto flags = readBe32 (data + position + 4);
    if ((flags & 1) == 0)
        return "MP3: Laenge ohne Xing-Rahmenzahl nicht belegt";
    position += 8;
    if (position + 4 > frameEnd)
        return "MP3: erster Rahmen ungueltig";
    if (auto error = more (have, fileSize, position + 4, needed); ! error.empty())
        return error;
    const std::uint64_t frameCount = readBe32 (data + position);
    position += 4;

    if ((flags & 2) != 0)
        position += 4; // byte count
    if ((flags & 4) != 0)
        position += 100; // table of contents
    if ((flags & 8) != 0)
        position += 4; // quality

    // Without the encoder's delay and padding the length would be off by up to two frames.
    if (position + 24 > frameEnd)
        return "MP3: erster Rahmen ungueltig";
    if (auto error = more (have, fileSize, position + 24, needed); ! error.empty())
        return error;
    const auto* tag = data + position;
    if (std::memcmp (tag, "LAME", 4) != 0 && std::memcmp (tag, "Lavc", 4) != 0)
        return "MP3: Laenge ohne LAME-Angabe nicht belegt";

    const std::uint64_t delay = tag[21] * 16u + (tag[22] >> 4);
    const std::uint64_t padding = (tag[22] & 15u) * 256u + tag[23];
    const auto samples = frameCount * first.samplesPerFrame();
    if (delay + padding >= samples)
        return "MP3: Framezahl nach Vorlauf und Nachlauf ungueltig";

    header.format = "mp3";
    header.encoding = "mp3";
    header.frames = samples - delay - padding;
    header.channels = first.mono ? 1 : 2;
    header.sampleRate = first.sampleRate();
    header.bitsPerSample = 0;
    return {};
}
} // namespace tonvik::audio
