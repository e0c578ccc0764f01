#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>

/*  Scream Tracker 3: a 96-byte header, the order list, then "parapointers" (offsets in
    16-byte paragraphs) to each instrument's 80-byte header. An instrument of type 1 is a PCM
    sample whose data lies at its own paragraph pointer; types 2 and up are OPL (AdLib)
    instruments. Data is unsigned unless the header's format word says 1; stereo data holds
    all left values before all right values. */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t headerBytes = 0x60;
constexpr std::uint64_t instrumentBytes = 0x50;
constexpr std::uint8_t typePcm = 1;
constexpr std::uint8_t firstOplType = 2;
constexpr std::uint16_t formatSigned = 1;
} // namespace

ModuleSamples readS3mSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };
    const std::uint64_t orders = file.le16 (0x20);
    const std::uint32_t instruments = file.le16 (0x22);

    if (! file.has (0, headerBytes) || instruments != shape.samples)
        return {};

    const bool isUnsigned = file.le16 (0x2a) != formatSigned;
    ModuleSamples result;
    result.read = true;

    for (std::uint32_t n = 1; n <= instruments; ++n)
    {
        SampleSlot slot;
        const auto header = static_cast<std::uint64_t> (file.le16 (headerBytes + orders + (n - 1) * 2)) * 16;
        const auto type = file.u8 (header);

        if (file.has (header, instrumentBytes) && type >= firstOplType)
            slot.opl = true;
        else if (file.has (header, instrumentBytes) && type == typePcm)
        {
            const auto flags = file.u8 (header + 0x1f);
            const StoredPcm stored { (flags & 2) != 0 ? 2 : 1, (flags & 4) != 0 ? 16 : 8, isUnsigned };
            const auto data = ((static_cast<std::uint64_t> (file.u8 (header + 0x0d)) << 16) | file.le16 (header + 0x0e)) * 16;
            slot.channels = stored.channels;
            slot.bits = stored.bits;
            slot.rate = file.le32 (header + 0x20);
            slot.defaultVolume = std::min<std::uint32_t> (file.u8 (header + 0x1c), 64);
            const auto frames = std::min<std::uint64_t> (file.le32 (header + 0x10), maxSampleFrames);
            slot.frames = framesPresent (file, data, frames, stored);
            if (pcmWantedFor (wanted, number, n))
                slot.pcm = pcmFromStored (file, data, frames, slot.frames, stored);
            setSampleLoop (slot, file.le32 (header + 0x14), file.le32 (header + 0x18), (flags & 1) != 0);
        }

        result.samples.push_back (std::move (slot));
    }

    return result;
}
} // namespace tonvik::tracker
