#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>
#include <array>
#include <cmath>

/*  MadTracker 2, little-endian throughout:

      0    "MT20", user id (4), version (2; 0x200 to 0x2FF), tracker name (32), title (64)
      106  orders (2), restart (2), patterns (2), channels (2), samples per tick (2),
           ticks per line (1), lines per beat (1), flags (4), instruments (2), samples (2)
      126  the order list (256)
      382  drum data: its length (2) and the data (274 when there are drum channels: drum
           patterns (2), the eight drum samples (2 each), the drum order list (256))
           extra data: its length (4) and chunks of id (4), length (4) and data; the "VST2"
           chunk starts with the number of plugins, which the automation needs

    then the patterns (rows (2), data length (4), the data padded to an even length), the drum
    patterns (rows (2), 32 bytes a row), with flag 2 the automation (per pattern and envelope:
    two fields of 4 bytes from version 0x203, of 2 before, and 260 bytes per set bit of the
    first), the 255 instruments (name (32), length (4), the data), the 256 sample headers (name
    (32), length (4), the data), the sample groups of every instrument that has data (8 bytes
    each: sample, volume, pitch), and the sample data one after another.

    An instrument's data: groups (2), the group of each of 96 notes (1 each), vibrato (4),
    fadeout (2), new-note action (2), from version 0x201 flags (2), from 0x202 the envelope
    mask (4; before it the volume and panning envelopes), an envelope of 72 bytes per mask bit,
    and with flags the synth data (32; flag 4: played by a plugin or MIDI device, byte 8 the
    device, -1 for none). A stored length of 32 stands for 428, and from version 0x202 a
    length that is not 0 counts 4 more.

    A sample header: length in bytes (4), rate at its note (4), depth (1; 2 = 16 bits),
    channels (1), flags (1; 1 or 4: kept on disk, then its data is a file name: length (4),
    12 reserved bytes, the name), loop type (1; 1 forward, 2 ping-pong), loop start and end
    in frames (4 each), volume (2; 32768 is full), panning (1), note (1), samples per beat (2). The data is
    stored channel after channel, each as differences; the right channel is stored as its
    difference from the left. The rate at middle C comes from the stored rate, the note
    (49 plays as stored) and the pitch of the group that plays the sample, in 1/128 semitone. */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t headerBytes = 126;
constexpr std::uint64_t orderBytes = 256;
constexpr std::uint64_t drumDataBytes = 274;
constexpr std::uint64_t drumRowBytes = 32;
constexpr std::uint64_t automationPointBytes = 4 + 4 * 64;
constexpr std::uint32_t instrumentSlots = 255;
constexpr std::uint32_t sampleSlots = 256;
constexpr std::uint64_t nameBytes = 32;
constexpr std::uint64_t shortInstrumentLength = 32;
constexpr std::uint64_t shortInstrumentExtra = 108 + 72 * 4;
constexpr std::uint64_t instrumentHeadBytes = 106;
constexpr std::uint64_t envelopeBytes = 72;
constexpr std::uint64_t groupBytes = 8;
constexpr std::uint64_t groupMapOffset = 2;
constexpr std::size_t notes = 96;
constexpr std::uint64_t sampleHeaderBytes = 26;
constexpr std::uint64_t externalNameHead = 4 + 12;
constexpr std::uint32_t drumChannels = 8;
constexpr std::uint32_t highestInstrument = 255;

// MadTracker's notes lie an octave above the library's numbering of the same pitch.
constexpr std::size_t noteMapFirstSlot = 12;

constexpr std::uint32_t flagAutomation = 0x02;
constexpr std::uint32_t flagDrumsAutomation = 0x08;
constexpr std::uint32_t flagMasterAutomation = 0x10;
constexpr std::uint16_t instrumentPlaysDevice = 0x04;
constexpr std::uint8_t keptOnDisk = 0x05;

/** Where the fields after the header start, as far as the file tells them. */
struct Layout
{
    std::uint16_t version = 0;
    std::uint32_t channels = 0;
    std::uint32_t patterns = 0;
    std::uint32_t flags = 0;
    std::uint32_t instruments = 0;
    std::uint32_t samples = 0;
    bool drums = false;
    std::array<std::uint16_t, drumChannels> drumSamples {};
    std::uint32_t plugins = 0;
};

/** The number of plugins the "VST2" chunk of the extra data names; 0 without one. */
std::uint32_t pluginCount (const ModuleBytes& file, std::uint64_t from, std::uint64_t length)
{
    const auto end = from + std::min (length, file.after (from));
    for (auto at = from; at + 8 <= end;)
    {
        const auto id = file.le32 (at);
        const std::uint64_t size = file.le32 (at + 4);
        if (id == 0x32545356) // "VST2"
            return file.le32 (at + 8);
        at += 8 + size;
    }
    return 0;
}

/** Skips the automation envelopes; returns where the instruments start. */
std::uint64_t afterAutomation (const ModuleBytes& file, std::uint64_t at, const Layout& layout)
{
    const auto envelopes = ((layout.flags & flagDrumsAutomation) != 0 && layout.drums ? layout.channels + drumChannels : layout.channels)
                         + (layout.version >= 0x250 ? layout.plugins : 0) + ((layout.flags & flagMasterAutomation) != 0 ? 1 : 0);
    const bool wide = layout.version >= 0x203;
    for (std::uint32_t p = 0; p < layout.patterns; ++p)
        for (std::uint32_t e = 0; e < envelopes && file.has (at, 4); ++e)
        {
            auto mask = wide ? file.le32 (at) : file.le16 (at);
            at += wide ? 8 : 4;
            for (; mask != 0; mask >>= 1)
                if ((mask & 1) != 0)
                    at += automationPointBytes;
        }
    return at;
}

struct Instrument
{
    std::uint64_t data = 0;
    std::uint64_t length = 0;
};

/** The instrument's data plays a plugin or MIDI device rather than its samples. */
bool playsDevice (const ModuleBytes& file, const Instrument& instrument, std::uint16_t version)
{
    if (version < 0x201)
        return false;
    const auto at = instrument.data + instrumentHeadBytes;
    const auto flags = file.le16 (at);
    if ((flags & instrumentPlaysDevice) == 0)
        return false;
    const std::uint32_t mask = version >= 0x202 ? file.le32 (at + 2) : 0x03;
    std::uint64_t envelopes = 0;
    for (std::uint32_t bit = 0; bit < 4; ++bit)
        envelopes += (mask >> bit) & 1;
    const auto synth = at + 2 + (version >= 0x202 ? 4 : 0) + envelopes * envelopeBytes;
    return file.s8 (synth + 8) != -1;
}
} // namespace

ModuleSamples readMt2Samples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };
    if (! file.has (0, headerBytes + orderBytes + 2))
        return {};

    Layout layout;
    layout.version = file.le16 (8);
    layout.patterns = file.le16 (110);
    layout.channels = file.le16 (112);
    layout.flags = file.le32 (118);
    layout.instruments = file.le16 (122);
    layout.samples = file.le16 (124);
    if (layout.samples != shape.samples || layout.instruments >= instrumentSlots + 1 || layout.samples >= sampleSlots)
        return {};

    auto at = headerBytes + orderBytes;
    const std::uint64_t drumLength = file.le16 (at);
    layout.drums = drumLength >= drumDataBytes && file.has (at + 2, drumDataBytes);
    std::uint64_t drumPatterns = 0;
    if (layout.drums)
    {
        drumPatterns = file.le16 (at + 2);
        for (std::uint32_t d = 0; d < drumChannels; ++d)
            layout.drumSamples[d] = file.le16 (at + 4 + d * 2);
    }
    at += 2 + drumLength;
    const std::uint64_t extraLength = file.le32 (at);
    layout.plugins = pluginCount (file, at + 4, extraLength);
    at += 4 + extraLength;

    for (std::uint32_t p = 0; p < layout.patterns; ++p)
        at += 6 + ((static_cast<std::uint64_t> (file.le32 (at + 2)) + 1) & ~std::uint64_t { 1 });
    if (layout.drums)
        for (std::uint64_t p = 0; p < drumPatterns; ++p)
            at += 2 + file.le16 (at) * drumRowBytes;
    if ((layout.flags & flagAutomation) != 0)
        at = afterAutomation (file, at, layout);

    std::vector<Instrument> instruments (instrumentSlots);
    for (auto& instrument : instruments)
    {
        std::uint64_t size = file.le32 (at + nameBytes);
        if (size == shortInstrumentLength)
            size += shortInstrumentExtra;
        if (layout.version > 0x201 && size != 0)
            size += 4;
        instrument = { at + nameBytes + 4, size };
        at += nameBytes + 4 + size;
    }

    std::vector<std::uint64_t> headers (sampleSlots, 0);
    for (auto& header : headers)
    {
        const std::uint64_t size = file.le32 (at + nameBytes);
        header = size >= sampleHeaderBytes ? at + nameBytes + 4 : 0;
        at += nameBytes + 4 + size;
    }
    if (! file.has (0, at))
        return {};

    // The library numbers the eight drum instruments after the module's own.
    const auto drumInstruments = layout.drums ? std::min (drumChannels, highestInstrument - std::min (highestInstrument, layout.instruments)) : 0;
    if (layout.instruments + drumInstruments != shape.instruments)
        return {};

    ModuleSamples result;
    result.read = true;
    std::vector<std::int32_t> finetune (layout.samples + 1, 0);
    for (std::uint32_t i = 0; i < layout.instruments; ++i)
    {
        const auto& instrument = instruments[i];
        InstrumentSlot slot;
        if (instrument.length == 0)
        {
            slot.sampleMap.fill (static_cast<std::int32_t> (i + 1));
            result.instruments.push_back (slot);
            continue;
        }

        const std::uint32_t groups = file.le16 (instrument.data);
        const auto groupTable = at;
        at += groups * groupBytes;
        slot.notesKeepSounding = (file.le16 (instrument.data + 104) & 3) == 1;
        slot.playsMidi = playsDevice (file, instrument, layout.version);
        if (! slot.playsMidi)
            for (std::size_t note = 0; note < notes; ++note)
            {
                const auto group = file.u8 (instrument.data + groupMapOffset + note);
                if (group >= groups)
                    continue;
                const auto sample = static_cast<std::uint32_t> (file.u8 (groupTable + group * groupBytes)) + 1;
                slot.sampleMap[noteMapFirstSlot + note] = static_cast<std::int32_t> (sample);
                if (sample <= layout.samples)
                    finetune[sample] = file.s8 (groupTable + group * groupBytes + 2);
            }
        result.instruments.push_back (slot);
    }
    for (std::uint32_t d = 0; d < drumInstruments; ++d)
    {
        InstrumentSlot slot;
        slot.sampleMap.fill (static_cast<std::int32_t> (layout.drumSamples[d]) + 1);
        result.instruments.push_back (slot);
    }

    for (std::uint32_t n = 1; n <= layout.samples; ++n)
    {
        SampleSlot slot;
        const auto header = headers[n - 1];
        if (header == 0)
        {
            result.samples.push_back (slot);
            continue;
        }

        StoredPcm stored;
        stored.bits = file.u8 (header + 8) > 1 ? 16 : 8;
        stored.channels = file.u8 (header + 9) > 1 ? 2 : 1;
        stored.delta = true;
        const auto frames = std::min<std::uint64_t> (file.le32 (header) / storedFrameBytes (stored), maxSampleFrames);
        slot.bits = stored.bits;
        slot.channels = stored.channels;
        slot.defaultVolume = std::min<std::uint32_t> (file.le16 (header + 20) >> 9, 64);
        const auto tune = (49.0 - file.s8 (header + 23) + finetune[n] / 128.0) / 12.0;
        slot.rate = static_cast<std::uint32_t> (std::clamp (std::lround (file.le32 (header + 4) * std::pow (2.0, tune)), 0L, 0xffffffffL));

        if ((file.u8 (header + 10) & keptOnDisk) != 0)
        {
            // Its audio is a file of its own, which is not read.
            at += externalNameHead + file.le32 (at);
            result.samples.push_back (slot);
            continue;
        }

        slot.frames = framesPresent (file, at, frames, stored);
        if (pcmWantedFor (wanted, number, n))
        {
            slot.pcm = pcmFromStored (file, at, frames, slot.frames, stored);
            if (stored.channels == 2)
                for (std::size_t i = 0; i < slot.pcm.size(); i += 2u * static_cast<std::size_t> (stored.bits / 8))
                {
                    if (stored.bits == 8)
                        slot.pcm[i + 1] = static_cast<std::uint8_t> (slot.pcm[i] + slot.pcm[i + 1]);
                    else
                    {
                        const auto right = static_cast<std::uint16_t> ((slot.pcm[i] | slot.pcm[i + 1] << 8) + (slot.pcm[i + 2] | slot.pcm[i + 3] << 8));
                        slot.pcm[i + 2] = static_cast<std::uint8_t> (right);
                        slot.pcm[i + 3] = static_cast<std::uint8_t> (right >> 8);
                    }
                }
        }
        const auto loopType = file.u8 (header + 11);
        setSampleLoop (slot, file.le32 (header + 12), file.le32 (header + 16), loopType == 1 || loopType == 2);
        at += frames * storedFrameBytes (stored);
        result.samples.push_back (std::move (slot));
    }
    return result;
}
} // namespace tonvik::tracker
