/*
 * Picks the reader for an audio file by its first bytes and runs it under common checks. The
 * public entry points differ in the chooser they hand to guarded, which validates the input, calls
 * the chosen reader on a fresh header and copies the result out on success. A failure with needed
 * above 0 is a request to call again with that many leading bytes.
 */
#include "Core/AudioFiles/AudioHeaders.h"

#include "Core/AudioFiles/AudioHeaderParts.h"

#include <cstring>

namespace tonvik
{
namespace
{
using audio::Bytes;
using Branch = std::string (*) (Bytes, std::uint64_t, std::uint64_t, AudioHeader&, std::uint64_t&);

// The array length counts the closing zero, so "RIFF" compares 4 bytes, which the caller must
// have.
template <std::size_t length>
bool startsWith (Bytes data, const char (&magic)[length])
{
    // The size is known here, so the comparison is a load and a compare, not a library call.
    return std::memcmp (data, magic, length - 1) == 0;
}

/** The checks both entry points make before they look at the container, and the rule that the
    caller's header changes only on success. */
std::string guarded (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header,
                     std::uint64_t& needed, Branch (*choose) (Bytes))
{
    needed = 0;
    if (data == nullptr)
        return "Audio: Eingabe ist null";
    if (have > fileSize)
        return "Audio: mehr gelesene Bytes (" + std::to_string (have) + ") als Dateilaenge (" + std::to_string (fileSize) + ")";
    if (fileSize <= 3)
        return "Audio: zu kurz (" + std::to_string (fileSize) + " Bytes)";
    // A file under 4 bytes has failed for good above; a short prefix of a longer file asks for the
    // 4 bytes the choosers compare.
    if (have <= 3)
        return audio::tooShort (needed, 4, "Audio");

    try
    {
        const auto branch = choose (data);
        if (branch == nullptr)
            return "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)";

        AudioHeader fresh;
        auto error = branch (data, have, fileSize, fresh, needed);
        if (error.empty())
            header = std::move (fresh);
        return error;
    }
    catch (...)
    {
        // Clears a request set before the exception, so this failure does not read as a call for
        // more bytes.
        needed = 0;
        return "Audio: unerwarteter Lesefehler";
    }
}

Branch compressedBranch (Bytes data)
{
    if (startsWith (data, "fLaC"))
        return audio::readFlac;
    if (startsWith (data, "OggS"))
        return audio::readOgg;
    // Not yet a verdict: readMp3 itself refuses bytes that hold no usable frame.
    return audio::readMp3;
}

Branch anyBranch (Bytes data)
{
    if (startsWith (data, "RIFF"))
        return audio::readWav;
    if (startsWith (data, "FORM"))
        return audio::readAiff;
    // Eleven set bits are the sync of an MPEG frame without a tag, so 0xFF 0xFB passes.
    if (startsWith (data, "fLaC") || startsWith (data, "OggS") || startsWith (data, "ID3")
        || (data[0] == 0xFF && data[1] >= 0xE0))
        return compressedBranch (data);
    return nullptr;
}
} // namespace

std::string readAudioHeader (const std::uint8_t* data, std::uint64_t have, std::uint64_t fileSize,
                             AudioHeader& header, std::uint64_t& needed)
{
    return guarded (data, have, fileSize, header, needed, anyBranch);
}

std::string readAudioHeader (const std::uint8_t* data, std::uint64_t size, AudioHeader& header)
{
    // The prefix is the whole file, so no request for more could be met and the number is dropped.
    std::uint64_t needed = 0;
    return readAudioHeader (data, size, size, header, needed);
}

std::string readCompressedAudioHeader (const std::uint8_t* data, std::uint64_t have, std::uint64_t fileSize,
                                       AudioHeader& header, std::uint64_t& needed)
{
    return guarded (data, have, fileSize, header, needed, compressedBranch);
}

namespace audio
{
std::string tooShort (std::uint64_t& needed, std::uint64_t n, std::string_view what)
{
    needed = n;
    return std::string (what) + ": der gelesene Anfang reicht nicht, noetig sind " + std::to_string (n) + " Bytes";
}

std::string more (std::uint64_t have, std::uint64_t fileSize, std::uint64_t need, std::uint64_t& needed)
{
    // Beyond the file is a final error that leaves needed alone; beyond the prefix is a request:
    // needing 42 with 10 of 5000 bytes read sets needed to 42.
    if (need > fileSize)
        return "Audio: Kopf reicht ueber das Dateiende";
    if (need > have)
    {
        needed = need;
        return "Audio: weiterer Dateianfang noetig";
    }
    return {};
}
} // namespace audio
} // namespace tonvik
