/*
 * Checks the header of a WAVE file and derives encoding, channels, rate, bits and frame count from
 * it. readWav tests the signature, lists the chunks, insists on exactly one fmt and one data
 * chunk, and then branches on the format tag: Ogg and legacy tags go to readers of their own, the
 * rest to wavFormat. An empty string means success; otherwise the string is the error text. `data`
 * holds `have` bytes of a file of `fileSize` bytes, so `needed` travels along to the calls that
 * deal with bytes not loaded yet.
 */
#include "Core/AudioFiles/AudioHeaderParts.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/AudioFiles/OldWavDecoding.h"

#include <cstring>

namespace tonvik::audio
{
namespace
{
// KSDATAFORMAT_SUBTYPE_PCM as stored; the IEEE float sub-format differs only in its first byte.
constexpr std::uint8_t pcmGuid[16] = { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
constexpr std::uint8_t floatGuid[16] = { 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

std::string text (std::uint64_t n)
{
    return std::to_string (n);
}

/** Checks a PCM or IEEE float fmt body and fills encoding, channels, rate and bits. */
std::string wavFormat (Bytes fmt, std::uint64_t size, AudioHeader& header, std::uint32_t& blockAlign)
{
    if (size < 16)
        return "WAV: fmt-Chunk ist " + text (size) + " Bytes lang, mindestens 16 erwartet";

    const auto tag = readLe16 (fmt);
    const std::uint32_t channels = readLe16 (fmt + 2);
    const std::uint64_t rate = readLe32 (fmt + 4);
    const std::uint64_t byteRate = readLe32 (fmt + 8);
    blockAlign = readLe16 (fmt + 12);
    const std::uint32_t bits = readLe16 (fmt + 14);

    if (channels == 0)
        return "WAV: fmt-Chunk nennt 0 Kanaele";
    if (rate == 0)
        return "WAV: fmt-Chunk nennt eine Abtastrate von 0";
    if (blockAlign == 0)
        return "WAV: fmt-Chunk nennt blockAlign 0";

    bool isFloat = false;
    if (tag == 0xFFFE)
    {
        // 16 common bytes, 2 for the extension size and 22 of extension make 40. A longer
        // extension is accepted as long as 18 plus its size stays inside the chunk.
        if (size < 40)
            return "WAV: extensible fmt-Chunk ist " + text (size) + " Bytes lang, mindestens 40 erwartet";
        const std::uint64_t extension = readLe16 (fmt + 16);
        if (extension < 22 || 18 + extension > size)
            return "WAV: extensible fmt-Erweiterung hat ungueltige Groesse " + text (extension);
        // Fewer valid bits than stored bits are fine, such as 24 in 32; the header then still
        // reports the stored 32.
        const std::uint32_t validBits = readLe16 (fmt + 18);
        if (validBits == 0 || validBits > bits)
            return "WAV: extensible validBitsPerSample " + text (validBits) + " passt nicht zu " + text (bits);
        // For the extensible tag the sub-format GUID, not the tag, decides between PCM and float.
        if (std::memcmp (fmt + 24, floatGuid, 16) == 0)
            isFloat = true;
        else if (std::memcmp (fmt + 24, pcmGuid, 16) != 0)
            return "WAV: extensible SubFormat-GUID ist weder PCM noch IEEE float";
    }
    else if (tag == 3)
        isFloat = true;
    else if (tag != 1)
        return "WAV: Format " + text (tag) + " wird nicht unterstuetzt (nur PCM 1 und IEEE float 3)";

    if (isFloat && bits != 32 && bits != 64)
        return "WAV: IEEE float mit " + text (bits) + " Bits pro Sample wird nicht unterstuetzt";
    if (! isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64)
        return "WAV: PCM mit " + text (bits) + " Bits pro Sample wird nicht unterstuetzt";

    // Bytes of one frame over all channels: 24 bits and 2 channels give 48 / 8 = 6.
    const std::uint32_t expectedAlign = (bits * channels) / 8;
    if (expectedAlign != blockAlign)
        return "WAV: blockAlign " + text (blockAlign) + ", erwartet " + text (expectedAlign) + " fuer "
             + text (channels) + " Kanaele und " + text (bits) + " Bits";

    // Multiplied in 64 bits, so a huge rate cannot wrap around and happen to match the stored
    // 32-bit value.
    const std::uint64_t expectedByteRate = static_cast<std::uint64_t> (expectedAlign) * rate;
    if (expectedByteRate != byteRate)
        return "WAV: byteRate " + text (byteRate) + ", erwartet " + text (expectedByteRate);

    // Written only after the checks above, so a rejected format leaves the header untouched here.
    header.encoding = isFloat ? "ieee-float" : "pcm";
    header.channels = static_cast<std::int32_t> (channels);
    header.sampleRate = rate;
    header.bitsPerSample = static_cast<std::int32_t> (bits);
    return {};
}
} // namespace

std::string readWav (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed)
{
    // A file that really has fewer than 12 bytes is a plain error; one that merely has fewer than
    // 12 loaded goes through tooShort with the length required.
    if (fileSize <= 11)
        return "WAV: mindestens 12 Bytes erwartet, nur " + text (fileSize) + " vorhanden";
    if (have <= 11)
        return tooShort (needed, 12, "WAV");
    if (std::memcmp (data + 8, "WAVE", 4) != 0)
        return "WAV: WAVE-Kennung fehlt";

    ChunkList list;
    if (auto error = chunks (data, fileSize, have, true, "WAV", list, needed); ! error.empty())
        return error;

    const Chunk* fmt = nullptr;
    const Chunk* dataChunk = nullptr;
    if (auto error = exactlyOne (list, "fmt ", "WAV: fmt-Chunk", fmt); ! error.empty())
        return error;
    if (auto error = exactlyOne (list, "data", "WAV: data-Chunk", dataChunk); ! error.empty())
        return error;

    // The whole fmt body must be loaded before its tag and fields are read below.
    if (fmt->offset + fmt->size > have)
        return tooShort (needed, fmt->offset + fmt->size, "WAV: fmt-Chunk");

    // A body too short to hold a tag skips the branches and is refused by wavFormat for its size.
    if (fmt->size >= 2)
    {
        const auto tag = readLe16 (data + fmt->offset);
        if (isOggFormatTag (tag))
            return wavOgg (data, have, *fmt, *dataChunk, header, needed);
        if (wavLegacyOf (tag) != wavLegacyNone)
            return wavLegacy (data, have, list, *fmt, *dataChunk, header, needed);
    }

    std::uint32_t blockAlign = 0;
    if (auto error = wavFormat (data + fmt->offset, fmt->size, header, blockAlign); ! error.empty())
        return error;

    header.format = "wav";
    // wavFormat has refused a blockAlign of 0. The division drops an incomplete last frame: 10
    // bytes at 4 per frame count as 2 frames.
    header.frames = dataChunk->size / blockAlign;
    return {};
}
} // namespace tonvik::audio
