#include "Core/Formats/Tracker/ModuleCut.h"

#include "Core/Formats/Tracker/ModuleBytes.h"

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
    return {};
}
} // namespace tonvik::tracker
