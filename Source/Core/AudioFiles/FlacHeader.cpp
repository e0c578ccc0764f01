/*
 * Reads a FLAC header from the STREAMINFO block right after the marker, asking first for the block
 * header and then for the whole block.
 */
#include "Core/AudioFiles/AudioHeaderParts.h"

#include "Core/Bytes/BigEndian.h"

namespace tonvik::audio
{
std::string readFlac (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed)
{
    if (auto error = more (have, fileSize, 8, needed); ! error.empty())
        return error;

    // The last-block flag in the top bit does not matter: STREAMINFO alone is a valid stream.
    if ((data[4] & 0x7F) != 0 || readBe24 (data + 5) != 34)
        return "FLAC: STREAMINFO fehlt oder hat falsche Laenge";

    // 4 marker bytes, 4 block header bytes and the 34-byte body.
    if (auto error = more (have, fileSize, 42, needed); ! error.empty())
        return error;

    const auto* info = data + 8;
    // The rate has 20 bits: 0x0A, 0xC4 and a high nibble of 4 give 40960 + 3136 + 4 = 44100.
    const std::uint64_t rate = (static_cast<std::uint64_t> (info[10]) << 12) | (info[11] << 4) | (info[12] >> 4);
    const std::int32_t channels = ((info[12] >> 1) & 7) + 1;
    const std::int32_t bits = (((info[12] & 1) << 4) | (info[13] >> 4)) + 1;
    const std::uint64_t total = (static_cast<std::uint64_t> (info[13] & 0x0F) << 32) | readBe32 (info + 14);

    // FLAC stores an unknown length as 0; a rate of 0 would break the division into seconds.
    if (rate == 0 || total == 0)
        return "FLAC: Abtastrate oder Framezahl unbekannt";

    header.format = "flac";
    header.encoding = "flac";
    header.frames = total;
    header.channels = channels;
    header.sampleRate = rate;
    header.bitsPerSample = bits;
    return {};
}
} // namespace tonvik::audio
