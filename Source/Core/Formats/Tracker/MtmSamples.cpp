#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>

/*  MultiTracker: a 66-byte header, 37-byte sample headers, a 128-byte order list, the tracks
    (64 rows of three bytes each), the pattern table of 32 track numbers per pattern, the
    comment, and then the samples' unsigned data one after another. Lengths and loop points
    are in bytes; the finetune is ProTracker's signed nibble. */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t headerBytes = 66;
constexpr std::uint64_t sampleHeaderBytes = 37;
constexpr std::uint64_t orderBytes = 128;
constexpr std::uint64_t trackBytes = 64 * 3;
constexpr std::uint64_t patternTableBytes = 32 * 2;
} // namespace

ModuleSamples readMtmSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };
    const std::uint32_t samples = file.u8 (30);

    if (! file.has (0, headerBytes) || samples != shape.samples)
        return {};

    const std::uint64_t tracks = file.le16 (24);
    const std::uint64_t patterns = file.u8 (26) + 1ull;
    auto offset = headerBytes + samples * sampleHeaderBytes + orderBytes + tracks * trackBytes + patterns * patternTableBytes
                + file.le16 (28);

    ModuleSamples result;
    result.read = true;

    for (std::uint32_t n = 1; n <= samples; ++n)
    {
        const auto header = headerBytes + (n - 1) * sampleHeaderBytes;
        const std::uint64_t byteLength = file.le32 (header + 22);
        StoredPcm stored;
        stored.bits = (file.u8 (header + 36) & 1) != 0 ? 16 : 8;
        stored.isUnsigned = true;
        const auto valueBytes = static_cast<std::uint64_t> (stored.bits / 8);
        const auto frames = std::min (byteLength / valueBytes, maxSampleFrames);

        SampleSlot slot;
        slot.bits = stored.bits;
        const auto nibble = file.u8 (header + 34) & 0x0f;
        slot.rate = transposedRate (0, (nibble >= 8 ? nibble - 16 : nibble) * 16);
        slot.defaultVolume = std::min<std::uint32_t> (file.u8 (header + 35), 64);
        slot.frames = framesPresent (file, offset, frames, stored);
        if (pcmWantedFor (wanted, number, n))
            slot.pcm = pcmFromStored (file, offset, frames, slot.frames, stored);
        const std::uint64_t loopStart = file.le32 (header + 26) / valueBytes;
        const std::uint64_t loopEnd = file.le32 (header + 30) / valueBytes;
        setSampleLoop (slot, loopStart, loopEnd, loopEnd > 0);

        offset += byteLength;
        result.samples.push_back (std::move (slot));
    }

    return result;
}
} // namespace tonvik::tracker
