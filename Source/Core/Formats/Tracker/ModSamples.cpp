#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>

/*  ProTracker and its kin: a 20-byte title, 31 sample headers of 30 bytes (15 in the oldest
    Soundtracker files), the order list and, with 31 samples, a four-byte tag; then the
    patterns of 64 rows of four bytes per channel, then the samples' signed 8-bit data one
    after another. Lengths and loop points are counted in 16-bit words, all big-endian. */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t titleBytes = 20;
constexpr std::uint64_t sampleHeaderBytes = 30;
constexpr std::uint64_t orderBytes = 2 + 128;
constexpr std::uint64_t tagBytes = 4;
constexpr std::uint64_t rowsPerPattern = 64;
constexpr std::uint64_t cellBytes = 4;
} // namespace

ModuleSamples readModSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };

    // Which of the two layouts the file has, the library has told by the count of samples.
    if (shape.samples != 15 && shape.samples != 31)
        return {};

    const auto headerEnd = titleBytes + shape.samples * sampleHeaderBytes + orderBytes + (shape.samples == 31 ? tagBytes : 0);
    auto offset = headerEnd + static_cast<std::uint64_t> (shape.patterns) * rowsPerPattern * shape.channels * cellBytes;

    if (! file.has (0, headerEnd))
        return {};

    ModuleSamples result;
    result.read = true;
    const StoredPcm stored;

    for (std::uint32_t n = 1; n <= shape.samples; ++n)
    {
        const auto header = titleBytes + (n - 1) * sampleHeaderBytes;
        SampleSlot slot;
        const std::uint64_t words = file.be16 (header + 22);
        // The finetune is a signed nibble in eighths of a semitone.
        const auto nibble = file.u8 (header + 24) & 0x0f;
        const auto finetune = nibble >= 8 ? nibble - 16 : nibble;
        slot.rate = transposedRate (0, finetune * 16);
        slot.defaultVolume = std::min<std::uint32_t> (file.u8 (header + 25), 64);

        slot.frames = framesPresent (file, offset, words * 2, stored);
        if (pcmWantedFor (wanted, number, n))
            slot.pcm = pcmFromStored (file, offset, words * 2, slot.frames, stored);

        const std::uint64_t loopStart = file.be16 (header + 26) * 2ull;
        const std::uint64_t loopWords = file.be16 (header + 28);
        // A loop of one word is how these trackers say "no loop".
        setSampleLoop (slot, loopStart, loopStart + loopWords * 2, loopWords > 1);

        offset += words * 2;
        result.samples.push_back (std::move (slot));
    }

    return result;
}
} // namespace tonvik::tracker
