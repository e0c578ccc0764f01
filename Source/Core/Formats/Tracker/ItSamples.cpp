#include "Core/Formats/Tracker/ItCompression.h"
#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>

/*  Impulse Tracker: a 192-byte header, the order list, then 32-bit offsets of the instrument,
    sample and pattern headers. A sample header ("IMPS", 80 bytes) holds its flags, default
    volume, C5 speed and the offset of its data, which may be compressed. An instrument header
    ("IMPI") holds the new-note action and, from the 2.00 layout on, a MIDI channel; both
    layouts end in 120 pairs of (note, sample) from byte 64. */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t headerBytes = 0xc0;
constexpr std::uint64_t sampleHeaderBytes = 0x50;
constexpr std::uint64_t instrumentHeaderBytes = 0x40 + 240;
constexpr std::uint16_t newInstrumentLayout = 0x200;
constexpr std::size_t keyboardEntries = 120;

// Sample flags.
constexpr std::uint8_t hasData = 0x01;
constexpr std::uint8_t sixteenBit = 0x02;
constexpr std::uint8_t stereo = 0x04;
constexpr std::uint8_t compressed = 0x08;
constexpr std::uint8_t loopOn = 0x10;

// Conversion flags.
constexpr std::uint8_t signedData = 0x01;
constexpr std::uint8_t bigEndianData = 0x02;
constexpr std::uint8_t deltaOfDelta = 0x04;

// MIDI channels 1 to 16, and 17 for "mapped".
constexpr std::uint8_t lastMidiChannel = 17;

void readSample (const ModuleBytes& file, std::uint64_t header, bool wantPcm, SampleSlot& slot)
{
    if (! file.has (header, sampleHeaderBytes))
        return;

    const auto flags = file.u8 (header + 0x12);
    const auto conversion = file.u8 (header + 0x2e);
    StoredPcm stored;
    stored.channels = (flags & stereo) != 0 ? 2 : 1;
    stored.bits = (flags & sixteenBit) != 0 ? 16 : 8;
    stored.isUnsigned = (conversion & signedData) == 0;
    stored.bigEndian = (conversion & bigEndianData) != 0;

    slot.channels = stored.channels;
    slot.bits = stored.bits;
    slot.rate = file.le32 (header + 0x3c);
    slot.defaultVolume = std::min<std::uint32_t> (file.u8 (header + 0x13), 64);

    if ((flags & hasData) == 0)
        return;

    const auto frames = std::min<std::uint64_t> (file.le32 (header + 0x30), maxSampleFrames);
    const std::uint64_t data = file.le32 (header + 0x48);

    if ((flags & compressed) != 0)
    {
        // Each channel is a run of blocks of its own; stereo data has the left run first.
        std::vector<std::vector<std::uint8_t>> channels;
        auto at = data;
        auto present = frames;
        for (int c = 0; c < stored.channels && present > 0; ++c)
        {
            auto decoded = decodeItSamples (file.data + std::min<std::uint64_t> (at, file.size), file.after (at), frames,
                                            stored.bits == 16, (conversion & deltaOfDelta) != 0);
            at += decoded.consumed;
            present = std::min<std::uint64_t> (present, decoded.values.size() / static_cast<std::uint64_t> (stored.bits / 8));
            channels.push_back (std::move (decoded.values));
        }
        slot.frames = static_cast<int> (channels.size()) == stored.channels ? present : 0;

        if (wantPcm && slot.frames > 0)
        {
            const auto valueBytes = static_cast<std::size_t> (stored.bits / 8);
            slot.pcm.resize (static_cast<std::size_t> (slot.frames) * channels.size() * valueBytes);
            for (std::size_t frame = 0; frame < slot.frames; ++frame)
                for (std::size_t c = 0; c < channels.size(); ++c)
                    std::copy_n (channels[c].data() + frame * valueBytes, valueBytes,
                                 slot.pcm.data() + (frame * channels.size() + c) * valueBytes);
        }
    }
    else
    {
        slot.frames = framesPresent (file, data, frames, stored);
        if (wantPcm)
            slot.pcm = pcmFromStored (file, data, frames, slot.frames, stored);
    }

    setSampleLoop (slot, file.le32 (header + 0x34), file.le32 (header + 0x38), (flags & loopOn) != 0);
}

InstrumentSlot readInstrument (const ModuleBytes& file, std::uint64_t header, bool newLayout)
{
    InstrumentSlot slot;
    if (! file.has (header, instrumentHeaderBytes))
        return slot;

    slot.notesKeepSounding = file.u8 (header + (newLayout ? 0x11 : 0x1a)) != 0;
    if (newLayout)
    {
        const auto midiChannel = file.u8 (header + 0x3c);
        slot.playsMidi = midiChannel >= 1 && midiChannel <= lastMidiChannel;
    }
    for (std::size_t k = 0; k < keyboardEntries; ++k)
        slot.sampleMap[k] = file.u8 (header + 0x40 + k * 2 + 1);
    return slot;
}
} // namespace

ModuleSamples readItSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };
    const std::uint64_t orders = file.le16 (0x20);
    const std::uint32_t instruments = file.le16 (0x22);
    const std::uint32_t samples = file.le16 (0x24);
    const bool newLayout = file.le16 (0x2a) >= newInstrumentLayout;

    // The library leaves the instruments out when the header does not switch them on.
    if (! file.has (0, headerBytes) || samples != shape.samples || (shape.instruments != 0 && instruments != shape.instruments))
        return {};

    const auto instrumentOffsets = headerBytes + orders;
    const auto sampleOffsets = instrumentOffsets + static_cast<std::uint64_t> (instruments) * 4;
    ModuleSamples result;
    result.read = true;

    for (std::uint32_t n = 1; n <= samples; ++n)
    {
        SampleSlot slot;
        readSample (file, file.le32 (sampleOffsets + (n - 1) * 4), pcmWantedFor (wanted, number, n), slot);
        result.samples.push_back (std::move (slot));
    }

    for (std::uint32_t i = 1; i <= shape.instruments; ++i)
        result.instruments.push_back (readInstrument (file, file.le32 (instrumentOffsets + (i - 1) * 4), newLayout));

    return result;
}
} // namespace tonvik::tracker
