#include "Core/Formats/Tracker/ModuleCut.h"

#include "Core/Formats/Tracker/ModuleBytes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tonvik::tracker
{
namespace
{
/** Tells whether the declared data reaches past the file, and counts the patterns. */
struct Measure
{
    const ModuleBytes& file;
    ModuleCut result {};
    std::uint32_t patternsWithData = 0, patternsWhole = 0;

    /** Records data from `offset` of `count` bytes; false when it runs past the end. */
    bool holds (std::uint64_t offset, std::uint64_t count)
    {
        if (file.has (offset, count))
            return true;
        result.cut = true;
        return false;
    }

    void pattern (std::uint64_t offset, std::uint64_t count)
    {
        ++patternsWithData;
        if (holds (offset, count))
            ++patternsWhole;
    }

    ModuleCut done()
    {
        result.noPatternLeft = result.cut && patternsWithData > 0 && patternsWhole == 0;
        return result;
    }

    /** A header cut before its counts leaves nothing of the song. */
    ModuleCut headerCut()
    {
        result.cut = true;
        result.noPatternLeft = true;
        return result;
    }
};

/** Impulse Tracker: a 0xC0-byte header with the order, instrument, sample and pattern counts
    at 0x20, then the orders and the u32 offsets of instruments, sample headers and patterns.
    A pattern is a u16 count of its packed bytes, the u16 rows, 4 reserved bytes and the bytes;
    offset 0 is an empty pattern. A sample header is 0x50 bytes: +0x12 flags (1 data, 2 16-bit,
    4 stereo, 8 compressed), +0x30 frames, +0x48 the offset of its data. */
constexpr std::size_t itHeader = 0xc0, itPatternHead = 8, itSampleHeader = 0x50, itInstrumentHead = 4;

ModuleCut measureIt (const ModuleBytes& file)
{
    Measure measure { file };
    if (! file.has (0, itHeader))
        return measure.headerCut();
    const std::uint64_t orders = file.le16 (0x20), instruments = file.le16 (0x22), samples = file.le16 (0x24), patterns = file.le16 (0x26);
    const auto instrumentTable = itHeader + orders, sampleTable = instrumentTable + 4 * instruments, patternTable = sampleTable + 4 * samples;
    if (! file.has (patternTable, 4 * patterns))
        return measure.headerCut();

    for (std::uint64_t i = 0; i < instruments; ++i)
        measure.holds (file.le32 (instrumentTable + 4 * i), itInstrumentHead);
    for (std::uint64_t s = 0; s < samples; ++s)
    {
        const auto header = file.le32 (sampleTable + 4 * s);
        if (! measure.holds (header, itSampleHeader))
            continue;
        const auto flags = file.u8 (header + 0x12);
        if ((flags & 1) == 0)
            continue;
        const auto data = file.le32 (header + 0x48);
        const std::uint64_t frames = file.le32 (header + 0x30);
        const std::uint64_t frameBytes = ((flags & 2) != 0 ? 2 : 1) * ((flags & 4) != 0 ? 2 : 1);
        measure.holds (data, (flags & 8) != 0 ? 1 : frames * frameBytes);
    }
    for (std::uint64_t p = 0; p < patterns; ++p)
        if (const auto at = file.le32 (patternTable + 4 * p); at != 0)
            measure.pattern (at, file.has (at, itPatternHead) ? itPatternHead + file.le16 (at) : itPatternHead);
    return measure.done();
}

/** FastTracker 2: the u32 header size at 60 (counted from 60) with the u16 pattern and
    instrument counts at 70 and 72, then the patterns, each a u32 head size, a packing byte,
    u16 rows and the u16 count of its packed bytes; then the instruments, each a u32 head size
    with the u16 sample count at +27 and, for one with samples, the u32 sample header size at
    +29, then its sample headers (+0 the u32 bytes of data, +17 0xAD for ADPCM packed data) and
    their data. */
constexpr std::size_t xmHeaderSizeAt = 60, xmCountsEnd = 74, xmPatternHead = 9, xmInstrumentHead = 29, xmSampleHeadSize = 33;
constexpr std::uint8_t xmAdpcm = 0xad;
constexpr std::size_t xmNameEnd = 37;

ModuleCut measureXm (const ModuleBytes& file)
{
    Measure measure { file };
    if (! file.has (0, xmCountsEnd))
        return measure.headerCut();
    const std::uint32_t patterns = file.le16 (70), instruments = file.le16 (72);
    std::uint64_t at = xmHeaderSizeAt + file.le32 (xmHeaderSizeAt);

    for (std::uint32_t p = 0; p < patterns; ++p)
    {
        if (! file.has (at, xmPatternHead))
        {
            measure.pattern (at, xmPatternHead);
            continue;
        }
        const auto size = static_cast<std::uint64_t> (file.le32 (at)) + file.le16 (at + 7);
        measure.pattern (at, size);
        at += size;
    }
    for (std::uint32_t i = 0; i < instruments; ++i)
    {
        if (! measure.holds (at, xmInstrumentHead))
            break;
        const std::uint64_t head = file.le32 (at);
        const std::uint32_t samples = file.le16 (at + 27);
        if (samples == 0)
        {
            at += head;
            continue;
        }
        if (! measure.holds (at, xmSampleHeadSize))
            break;
        const std::uint64_t sampleHead = file.le32 (at + 29);
        auto data = at + head + samples * sampleHead;
        if (! measure.holds (at + head, samples * sampleHead))
            break;
        for (std::uint32_t s = 0; s < samples; ++s)
        {
            const auto header = at + head + s * sampleHead;
            const std::uint64_t bytes = file.le32 (header);
            data += file.u8 (header + 17) == xmAdpcm ? 16 + (bytes + 1) / 2 : bytes;
        }
        if (! measure.holds (at, data - at))
            break;
        at = data;
    }
    return measure.done();
}

/** ProTracker: 20 bytes of title, 31 sample heads of 30 bytes (+22 the u16 big-endian length
    in words), the song length at 950, 128 orders from 952 and the channel tag at 1080; then the
    patterns, 64 rows of 4 bytes a channel each, and the samples' data in their order. */
constexpr std::size_t modSampleHeads = 20, modSampleHead = 30, modSamples = 31, modSongLength = 950, modOrders = 952,
                      modOrderCount = 128, modTag = 1080, modPatterns = 1084, modRows = 64;

/** The channels a 31-sample module's tag declares, 0 when the tag is none of the known ones. */
std::uint64_t modChannels (const ModuleBytes& file)
{
    if (! file.has (modTag, 4))
        return 0;
    const std::string_view tag (reinterpret_cast<const char*> (file.data + modTag), 4);
    for (const std::string_view four : { "M.K.", "M!K!", "M&K!", "N.T.", "FLT4", "4CHN" })
        if (tag == four)
            return 4;
    for (const std::string_view eight : { "FLT8", "OCTA", "OKTA", "CD81", "8CHN" })
        if (tag == eight)
            return 8;
    const auto digit = [] (char c) { return c >= '0' && c <= '9'; };
    if (digit (tag[0]) && tag.substr (1) == "CHN")
        return static_cast<std::uint64_t> (tag[0] - '0');
    if (digit (tag[0]) && digit (tag[1]) && (tag.substr (2) == "CH" || tag.substr (2) == "CN"))
        return static_cast<std::uint64_t> ((tag[0] - '0') * 10 + (tag[1] - '0'));
    if (tag.substr (0, 3) == "TDZ" && digit (tag[3]))
        return static_cast<std::uint64_t> (tag[3] - '0');
    return 0;
}

ModuleCut measureMod (const ModuleBytes& file, std::uint64_t channels)
{
    Measure measure { file };
    if (! file.has (0, modPatterns))
        return measure.headerCut();
    // Orders past the song's length are often left over from editing; the patterns they name are
    // counted only where the file holds them, so such leftovers never make a whole file look cut.
    const auto highest = [&file] (std::uint64_t orders)
    {
        std::uint64_t most = 0;
        for (std::uint64_t i = 0; i < orders && i < modOrderCount; ++i)
            most = std::max<std::uint64_t> (most, file.u8 (modOrders + i) + 1u);
        return most;
    };
    std::uint64_t sampleBytes = 0;
    for (std::uint64_t i = 0; i < modSamples; ++i)
        sampleBytes += 2u * file.be16 (modSampleHeads + i * modSampleHead + 22);
    const auto patternBytes = modRows * 4 * channels;
    auto patterns = highest (modOrderCount);
    if (! file.has (modPatterns, patterns * patternBytes + sampleBytes))
        patterns = highest (std::max<std::uint64_t> (file.u8 (modSongLength), 1));

    for (std::uint64_t p = 0; p < patterns; ++p)
        measure.pattern (modPatterns + p * patternBytes, patternBytes);
    measure.holds (modPatterns + patterns * patternBytes, sampleBytes);
    return measure.done();
}

/** Scream Tracker 3: a 0x60-byte header with the order, instrument and pattern counts at 0x20,
    then the orders and the u16 paragraph pointers (of 16 bytes) to the instruments and the
    patterns. An instrument of kind 1 is a sample: +0x0D and +0x0E its data's paragraph (high
    byte, then low word), +0x10 its frames, +0x1F flags (2 stereo, 4 16-bit). A pattern is a u16
    count of its packed bytes, that word included, and the bytes; pointer 0 is an empty pattern. */
constexpr std::size_t s3mHeader = 0x60, s3mInstrument = 0x50, s3mParagraph = 16;

ModuleCut measureS3m (const ModuleBytes& file)
{
    Measure measure { file };
    if (! file.has (0, s3mHeader))
        return measure.headerCut();
    const std::uint64_t orders = file.le16 (0x20), instruments = file.le16 (0x22), patterns = file.le16 (0x24);
    const auto instrumentTable = s3mHeader + orders, patternTable = instrumentTable + 2 * instruments;
    if (! file.has (patternTable, 2 * patterns))
        return measure.headerCut();

    for (std::uint64_t i = 0; i < instruments; ++i)
    {
        const std::uint64_t header = s3mParagraph * file.le16 (instrumentTable + 2 * i);
        if (! measure.holds (header, s3mInstrument) || file.u8 (header) != 1)
            continue;
        const std::uint64_t data = s3mParagraph * ((static_cast<std::uint64_t> (file.u8 (header + 0x0d)) << 16) | file.le16 (header + 0x0e));
        const auto flags = file.u8 (header + 0x1f);
        const std::uint64_t frames = file.le32 (header + 0x10);
        measure.holds (data, frames * ((flags & 4) != 0 ? 2 : 1) * ((flags & 2) != 0 ? 2 : 1));
    }
    for (std::uint64_t p = 0; p < patterns; ++p)
        if (const std::uint64_t at = s3mParagraph * file.le16 (patternTable + 2 * p); at != 0)
            measure.pattern (at, file.has (at, 2) ? std::max<std::uint64_t> (2, file.le16 (at)) : 2);
    return measure.done();
}

bool startsWith (const ModuleBytes& file, std::string_view signature)
{
    return file.has (0, signature.size()) && std::memcmp (file.data, signature.data(), signature.size()) == 0;
}
} // namespace

ModuleCut moduleCut (const std::uint8_t* bytes, std::size_t length)
{
    const ModuleBytes file { bytes, bytes != nullptr ? length : 0 };
    if (startsWith (file, "IMPM"))
        return measureIt (file);
    // The end-of-text byte after the song's name tells a module from a text that begins alike.
    if (startsWith (file, "Extended Module: ") && file.u8 (xmNameEnd) == 0x1a)
        return measureXm (file);
    if (file.has (0x2c, 4) && std::memcmp (file.data + 0x2c, "SCRM", 4) == 0)
        return measureS3m (file);
    if (const auto channels = modChannels (file); channels > 0)
        return measureMod (file, channels);
    return {};
}
} // namespace tonvik::tracker
