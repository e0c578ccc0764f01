#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>

/*  FastTracker 2 (version 1.04 layout): after the header come the patterns, each with its own
    header length and packed size, then the instruments. An instrument with samples carries a
    96-entry note map (indices into its own samples) and is followed by its sample headers and
    then their data, delta-coded. The module library numbers the samples of all instruments
    one after another. ModPlug's extensions: stereo samples (left then right, each delta-coded)
    and 4-bit ADPCM for 8-bit data. */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t headerSizeOffset = 60;
constexpr std::uint16_t layoutVersion = 0x0104;
constexpr std::uint64_t noteMapOffset = 33;
constexpr std::uint64_t noteMapEntries = 96;
constexpr std::uint64_t defaultSampleHeaderBytes = 40;
constexpr std::uint8_t adpcmMark = 0xad;
constexpr std::uint64_t adpcmTableBytes = 16;

// XM notes lie an octave above the library's numbering of the same pitch.
constexpr std::size_t noteMapFirstSlot = 12;

/** A field of an instrument header, 0 where the header's own size ends before it. */
std::uint8_t instrumentByte (const ModuleBytes& file, std::uint64_t instrument, std::uint64_t size, std::uint64_t field)
{
    return field < size ? file.u8 (instrument + field) : 0;
}

std::vector<std::uint8_t> adpcmPcm (const ModuleBytes& file, std::uint64_t offset, std::uint64_t frames)
{
    std::vector<std::uint8_t> pcm (static_cast<std::size_t> (frames));
    std::int8_t value = 0;

    for (std::uint64_t frame = 0; frame < frames; ++frame)
    {
        const auto packed = file.u8 (offset + adpcmTableBytes + frame / 2);
        const auto index = (frame % 2 == 0) ? (packed & 0x0f) : (packed >> 4);
        value = static_cast<std::int8_t> (value + file.s8 (offset + static_cast<std::uint64_t> (index)));
        pcm[static_cast<std::size_t> (frame)] = static_cast<std::uint8_t> (value);
    }

    return pcm;
}

struct SampleHeader
{
    std::uint64_t byteLength = 0;
    std::uint64_t loopStart = 0;
    std::uint64_t loopLength = 0;
    std::uint8_t volume = 0;
    std::int8_t finetune = 0;
    std::uint8_t type = 0;
    std::int8_t relativeNote = 0;
    std::uint8_t packing = 0;
};

SampleHeader sampleHeaderAt (const ModuleBytes& file, std::uint64_t at)
{
    return { file.le32 (at), file.le32 (at + 4), file.le32 (at + 8), file.u8 (at + 12), file.s8 (at + 13),
             file.u8 (at + 14), file.s8 (at + 16), file.u8 (at + 17) };
}

/** Reads one sample whose data starts at `data`; returns the bytes that data takes in the file. */
std::uint64_t readSample (const ModuleBytes& file, const SampleHeader& header, std::uint64_t data, bool wantPcm, SampleSlot& slot)
{
    StoredPcm stored;
    stored.bits = (header.type & 0x10) != 0 ? 16 : 8;
    stored.channels = (header.type & 0x20) != 0 ? 2 : 1;
    stored.delta = true;
    const auto frameBytes = storedFrameBytes (stored);
    const auto frames = std::min (header.byteLength / frameBytes, maxSampleFrames);
    const bool adpcm = header.packing == adpcmMark && stored.bits == 8 && stored.channels == 1;

    slot.channels = stored.channels;
    slot.bits = stored.bits;
    slot.rate = transposedRate (header.relativeNote, header.finetune);
    slot.defaultVolume = std::min<std::uint32_t> (header.volume, 64);

    if (adpcm)
    {
        slot.frames = std::min (frames, file.after (data + adpcmTableBytes) * 2);
        if (! file.has (data, adpcmTableBytes))
            slot.frames = 0;
        if (wantPcm)
            slot.pcm = adpcmPcm (file, data, slot.frames);
    }
    else
    {
        slot.frames = framesPresent (file, data, frames, stored);
        if (wantPcm)
            slot.pcm = pcmFromStored (file, data, frames, slot.frames, stored);
    }

    const auto loopStart = header.loopStart / frameBytes;
    setSampleLoop (slot, loopStart, loopStart + header.loopLength / frameBytes, (header.type & 3) != 0);
    return adpcm ? adpcmTableBytes + (header.byteLength + 1) / 2 : header.byteLength;
}
} // namespace

ModuleSamples readXmSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };

    if (file.le16 (58) != layoutVersion || ! file.has (headerSizeOffset, 16))
        return {};

    const std::uint32_t patterns = file.le16 (headerSizeOffset + 10);
    const std::uint32_t instruments = file.le16 (headerSizeOffset + 12);
    if (instruments != shape.instruments)
        return {};

    auto offset = headerSizeOffset + file.le32 (headerSizeOffset);
    for (std::uint32_t p = 0; p < patterns; ++p)
    {
        if (! file.has (offset, 9))
            return {};
        offset += static_cast<std::uint64_t> (file.le32 (offset)) + file.le16 (offset + 7);
    }

    ModuleSamples result;
    result.read = true;

    for (std::uint32_t i = 0; i < instruments; ++i)
    {
        const auto instrument = offset;
        const std::uint64_t size = file.le32 (instrument);
        const std::uint32_t sampleCount = file.has (instrument, 29) ? file.le16 (instrument + 27) : 0;
        const auto firstNumber = static_cast<std::uint32_t> (result.samples.size()) + 1;
        InstrumentSlot slot;

        if (! file.has (instrument, 4) || size < 4)
            return {};

        if (sampleCount > 0)
        {
            for (std::size_t k = 0; k < noteMapEntries; ++k)
            {
                const auto index = instrumentByte (file, instrument, size, noteMapOffset + k);
                slot.sampleMap[noteMapFirstSlot + k] = index < sampleCount ? static_cast<std::int32_t> (firstNumber + index) : 0;
            }
        }
        result.instruments.push_back (slot);

        const std::uint64_t declared = sampleCount > 0 ? file.le32 (instrument + 29) : 0;
        const auto headerBytes = declared != 0 ? declared : defaultSampleHeaderBytes;
        auto data = instrument + size + sampleCount * headerBytes;

        for (std::uint32_t s = 0; s < sampleCount; ++s)
        {
            SampleSlot sample;
            const auto header = sampleHeaderAt (file, instrument + size + s * headerBytes);
            const auto sampleNumber = static_cast<std::uint32_t> (result.samples.size()) + 1;
            data += readSample (file, header, data, pcmWantedFor (wanted, number, sampleNumber), sample);
            result.samples.push_back (std::move (sample));
        }

        offset = data;
    }

    if (result.samples.size() != shape.samples)
        return {};
    return result;
}
} // namespace tonvik::tracker
