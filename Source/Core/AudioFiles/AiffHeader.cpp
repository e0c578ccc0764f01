/*
 * Reads an AIFF or AIFC header from the first bytes of a file. The chunk walk runs first, then
 * COMM supplies channels, sample width, rate and frame count, and SSND afterwards lowers that
 * count to what the stored bytes can hold. SSND has to come second, because its frame size is
 * computed from the COMM values. An empty text means success.
 */
#include "Core/AudioFiles/AudioHeaderParts.h"

#include "Core/Bytes/BigEndian.h"

#include <algorithm>
#include <cstring>

namespace tonvik::audio
{
namespace
{
std::string text (std::uint64_t n)
{
    return std::to_string (n);
}

/** The 80-bit extended sample rate, taken only when it is an exact integer: a rate such as
    22050.5 is refused rather than rounded. */
std::string extendedRate (Bytes p, std::uint64_t& rate)
{
    // The value is mantissa * 2^(exponent - 16446): for 44100 the exponent is 16398 and the
    // mantissa is 0xAC44 shifted left by 48, so a right shift by 48 gives 44100 back.
    const auto signAndExponent = readBe16 (p);
    const std::uint32_t exponent = signAndExponent & 0x7FFF;
    const auto mantissa = readBe64 (p + 2);

    if ((signAndExponent & 0x8000) != 0)
        return "AIFF: COMM-Abtastrate ist negativ";
    if (exponent == 0)
        return "AIFF: COMM-Abtastrate ist keine normalisierte endliche Zahl";
    if (exponent == 0x7FFF)
        return "AIFF: COMM-Abtastrate ist unendlich oder NaN";
    if ((mantissa >> 63) == 0)
        return "AIFF: COMM-Abtastrate ist keine normalisierte endliche Zahl";
    // From here up the value is at least 2^63 and the shift below would be zero or negative.
    if (exponent >= 16446)
        return "AIFF: COMM-Abtastrate liegt ausserhalb sicherer Ganzzahlen";
    // Up to here the value is under 1, and the shift would reach 64, undefined for a 64-bit
    // number.
    if (exponent <= 16382)
        return "AIFF: COMM-Abtastrate ist nicht ganzzahlig; keine Rundung";

    const auto shift = 16446 - exponent; // 1 to 63
    if ((mantissa & ((std::uint64_t { 1 } << shift) - 1)) != 0)
        return "AIFF: COMM-Abtastrate ist nicht ganzzahlig; keine Rundung";
    rate = mantissa >> shift;
    if (rate >= (std::uint64_t { 1 } << 53))
        return "AIFF: COMM-Abtastrate liegt ausserhalb sicherer Ganzzahlen";
    return {};
}

// The four bytes must match exactly, case included. A type in neither list is no error but yields
// "unknown".
std::string aifcEncoding (Bytes type)
{
    for (const char* pcm : { "NONE", "twos", "sowt", "in24", "in32" })
        if (std::memcmp (type, pcm, 4) == 0)
            return "pcm";
    for (const char* real : { "fl32", "FL32", "fl64", "FL64" })
        if (std::memcmp (type, real, 4) == 0)
            return "ieee-float";
    return "unknown";
}

std::string aiffComm (Bytes comm, std::uint64_t size, bool compressed, AudioHeader& header)
{
    if (size < 18)
        return "AIFF: COMM-Chunk ist " + text (size) + " Bytes lang, mindestens 18 erwartet";

    const std::uint32_t channels = readBe16 (comm);
    const std::uint64_t frames = readBe32 (comm + 2);
    const std::uint32_t bits = readBe16 (comm + 6);
    if (channels == 0)
        return "AIFF: COMM-Chunk nennt 0 Kanaele";
    if (bits < 1 || bits > 64)
        return "AIFF: COMM-Chunk nennt ungueltige Sample-Breite " + text (bits);

    std::uint64_t rate = 0;
    if (auto error = extendedRate (comm + 8, rate); ! error.empty())
        return error;

    std::string encoding = "pcm";
    if (compressed)
    {
        if (size <= 22)
            return "AIFC: COMM-Chunk ist " + text (size) + " Bytes lang, Kompressionsname fehlt";
        const std::uint64_t nameLength = comm[22];
        // Length byte and name together are padded to an even count: a 14-byte name takes 1 + 14 +
        // 1 bytes, so the chunk needs at least 38.
        if (size < 23 + nameLength + ((nameLength & 1) == 0 ? 1 : 0))
            return "AIFC: Pascal-Kompressionsname reicht ueber den COMM-Chunk hinaus";
        encoding = aifcEncoding (comm + 18);
    }

    header.encoding = std::move (encoding);
    header.channels = static_cast<std::int32_t> (channels);
    header.frames = frames;
    header.bitsPerSample = static_cast<std::int32_t> (bits);
    header.sampleRate = rate;
    return {};
}

/** Limits the COMM frame count to the sound bytes that are really there. */
std::string aiffSoundData (Bytes data, const Chunk& ssnd, AudioHeader& header)
{
    if (ssnd.size < 8)
        return "AIFF: SSND-Chunk ist " + text (ssnd.size) + " Bytes lang, mindestens 8 erwartet";
    const std::uint64_t offset = readBe32 (data + ssnd.offset);
    if (offset > ssnd.size - 8)
        return "AIFF: SSND-Offset " + text (offset) + " liegt hinter den " + text (ssnd.size - 8) + " Datenbytes";
    const auto available = ssnd.size - 8 - offset;

    if (header.encoding == "unknown")
    {
        // No frame size is known for this encoding, so the COMM count cannot be lowered to fit; it
        // is accepted only when the chunk is whole.
        if (ssnd.truncated)
            return "AIFC: Tondaten abgeschnitten, Kompression unbekannt, Laenge unbekannt";
        return {};
    }

    // Widths round up to whole bytes: 24-bit stereo takes 6 bytes a frame, so 600 bytes allow 100
    // frames. aiffComm has refused 0 channels and 0 bits, so this is never 0.
    const std::uint64_t frameBytes = static_cast<std::uint64_t> (header.channels) * ((header.bitsPerSample + 7) / 8);
    header.frames = std::min (header.frames, available / frameBytes);
    return {};
}
} // namespace

std::string readAiff (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed)
{
    if (fileSize <= 11)
        return "AIFF: mindestens 12 Bytes erwartet, nur " + text (fileSize) + " vorhanden";
    if (have <= 11)
        return tooShort (needed, 12, "AIFF");

    const bool plain = std::memcmp (data + 8, "AIFF", 4) == 0;
    if (! plain && std::memcmp (data + 8, "AIFC", 4) != 0)
        return "AIFF: FORM-Typ " + std::string (reinterpret_cast<const char*> (data + 8), 4) + " wird nicht unterstuetzt";

    ChunkList list;
    if (auto error = chunks (data, fileSize, have, false, "AIFF", list, needed); ! error.empty())
        return error;

    const Chunk* comm = nullptr;
    if (auto error = exactlyOne (list, "COMM", "AIFF: COMM-Chunk", comm); ! error.empty())
        return error;
    // The walk marks only data and SSND chunks as truncated, so COMM ends within the file and this
    // request can be met.
    if (comm->offset + comm->size > have)
        return tooShort (needed, comm->offset + comm->size, "AIFF: COMM-Chunk");
    if (auto error = aiffComm (data + comm->offset, comm->size, ! plain, header); ! error.empty())
        return error;

    const Chunk* ssnd = nullptr;
    if (auto error = atMostOne (list, "SSND", "AIFF: SSND-Chunk", ssnd); ! error.empty())
        return error;
    if (ssnd != nullptr)
    {
        // A body under 8 bytes is left to aiffSoundData, which refuses it before reading; its
        // first 4 bytes might lie past the end of the file.
        if (ssnd->size >= 8 && ssnd->offset + 4 > have)
            return tooShort (needed, ssnd->offset + 4, "AIFF: SSND-Chunk");
        if (auto error = aiffSoundData (data, *ssnd, header); ! error.empty())
            return error;
    }

    header.format = plain ? "aiff" : "aifc";
    return {};
}
} // namespace tonvik::audio
