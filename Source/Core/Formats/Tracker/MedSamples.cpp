#include "Core/Formats/Tracker/ModuleBytes.h"
#include "Core/Formats/Tracker/ModuleSamples.h"

#include <algorithm>
#include <utility>
#include <vector>

/*  OctaMED (MMD0 to MMD3), big-endian throughout, every structure found through an offset from
    the start of the file:

      0   "MMD" and the version digit, the file length (4), the song (4), player fields (4),
          the blocks (4), flags and reserved (4), the instrument table (4), reserved (4), the
          expansion data (4), ...
    the song: 63 instrument settings of 8 bytes (loop start and loop length in words (2
          each), MIDI channel (1; 1 to 16 plays MIDI), MIDI preset (1), volume (1; 0 to 64),
          transpose (1, signed)), then the blocks (2), the song length (2), ... and at 283 the
          number of instruments (1; 63 at most)
    the instrument table: one offset per instrument, 0 for an empty one; there a length (4,
          of one channel in bytes) and a type (2, signed): below 0 a synth or hybrid sound
          (no sample here), else bits 0 to 3 the octaves of a multi-octave instrument (1 to
          6: 5, 3, 2, 4, 6 or 7 samples, each twice as long as the one before, one after the
          other), 0x10 16 bits, 0x20 stereo (left channel, then right), 0x40 stored as
          differences, 0x80 packed (not read here); the data follows
    the expansion data: at 4 the instrument extensions (4), their number (2) and size (2);
          an extension holds the finetune at 3 (1, signed), the flags at 5 (1; bit 0 loop on)
          and, from 18 bytes on, loop start and loop length in frames at 10 and 14 (4 each).

    The module library numbers the samples of all instruments one after another and keeps
    instruments only where the module needs them (then one per instrument, each playing its
    first sample on every note but the octaves of a multi-octave one). */
namespace tonvik::tracker
{
namespace
{
constexpr std::uint64_t headerBytes = 52;
constexpr std::uint64_t songSettingsBytes = 63 * 8;
constexpr std::uint64_t songHeadBytes = 284;
constexpr std::uint32_t mostInstruments = 63;
constexpr std::uint64_t instrumentHeadBytes = 6;
constexpr std::int16_t typeOctaves = 0x0f;
constexpr std::int16_t type16Bits = 0x10;
constexpr std::int16_t typeStereo = 0x20;
constexpr std::int16_t typeDelta = 0x40;
constexpr std::int16_t typePacked = 0x80;
constexpr std::uint8_t extensionLoops = 0x01;

/** Samples of a multi-octave instrument of each octave type; other types hold one. */
constexpr std::uint32_t samplesOfOctaveType[] = { 1, 5, 3, 2, 4, 6, 7 };

/** For octaves 4 to 9 of the note numbering, which of a multi-octave instrument's samples
    plays, by its number of samples (2 to 7). */
constexpr std::uint8_t octaveSample[6][6] = {
    { 1, 1, 0, 0, 0, 0 }, { 2, 2, 1, 1, 0, 0 }, { 3, 3, 2, 2, 1, 0 },
    { 4, 3, 2, 1, 1, 0 }, { 5, 4, 3, 2, 1, 0 }, { 6, 5, 4, 3, 2, 1 },
};

// Loop points and finetune of an instrument's extension apply to the sample its middle C plays.
constexpr std::size_t middleCSlot = 61;

struct Instrument
{
    std::uint64_t data = 0;
    std::uint64_t channelBytes = 0;
    std::int16_t type = 0;
    bool present = false;
};

std::uint32_t samplesOf (const Instrument& instrument)
{
    const auto octaves = static_cast<std::size_t> (instrument.type & typeOctaves);
    return instrument.type >= 0 && octaves < std::size (samplesOfOctaveType) ? samplesOfOctaveType[octaves] : 1;
}
} // namespace

ModuleSamples readMedSamples (const std::uint8_t* bytes, std::size_t length, const ModuleShape& shape, PcmWanted wanted, std::uint32_t number)
{
    const ModuleBytes file { bytes, length };
    const std::uint64_t song = file.be32 (8);
    const std::uint64_t table = file.be32 (24);
    if (! file.has (0, headerBytes) || ! file.has (song, songSettingsBytes + songHeadBytes))
        return {};

    const std::uint32_t count = file.u8 (song + songSettingsBytes + 283);
    if (count > mostInstruments || (count > 0 && (table == 0 || ! file.has (table, count * 4ull))))
        return {};

    std::vector<Instrument> instruments (count);
    std::uint32_t samples = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        auto& instrument = instruments[i];
        const std::uint64_t at = file.be32 (table + i * 4ull);
        instrument.present = at != 0 && file.has (at, instrumentHeadBytes);
        if (instrument.present)
        {
            instrument.channelBytes = file.be32 (at);
            instrument.type = static_cast<std::int16_t> (file.be16 (at + 4));
            instrument.data = at + instrumentHeadBytes;
        }
        samples += samplesOf (instrument);
    }
    if (samples != shape.samples || (shape.instruments != 0 && shape.instruments != count))
        return {};

    // The extensions, by instrument: finetune, loop switch and loop points as far as stored.
    const std::uint64_t expansion = file.be32 (32);
    const std::uint64_t extensions = expansion != 0 ? file.be32 (expansion + 4) : 0;
    const std::uint32_t extensionCount = extensions != 0 ? std::min<std::uint32_t> (file.be16 (expansion + 8), count) : 0;
    const std::uint64_t extensionSize = file.be16 (expansion + 10);
    const auto extensionByte = [&] (std::uint32_t i, std::uint64_t field) -> std::uint8_t {
        return i < extensionCount && field < extensionSize ? file.u8 (extensions + i * extensionSize + field) : 0;
    };
    const auto extensionWord = [&] (std::uint32_t i, std::uint64_t field) -> std::uint32_t {
        return i < extensionCount && field + 4 <= extensionSize ? file.be32 (extensions + i * extensionSize + field) : 0;
    };

    ModuleSamples result;
    result.read = true;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto& instrument = instruments[i];
        const auto settings = song + i * 8ull;
        const auto first = static_cast<std::int32_t> (result.samples.size()) + 1;
        const auto parts = samplesOf (instrument);

        InstrumentSlot map;
        map.playsMidi = file.u8 (settings + 4) >= 1 && file.u8 (settings + 4) <= 16;
        if (instrument.type >= 0)
            map.sampleMap.fill (first);
        if (parts > 1)
            for (std::size_t octave = 4; octave < 10; ++octave)
                for (std::size_t note = 0; note < 12; ++note)
                    map.sampleMap[12 * octave + note] = first + octaveSample[parts - 2][octave - 4];

        StoredPcm stored;
        stored.bits = (instrument.type & type16Bits) != 0 ? 16 : 8;
        stored.channels = (instrument.type & typeStereo) != 0 ? 2 : 1;
        stored.bigEndian = true;
        stored.delta = (instrument.type & typeDelta) != 0;
        const bool readable = instrument.present && instrument.type >= 0 && (instrument.type & typePacked) == 0;
        const auto valueBytes = static_cast<std::uint64_t> (stored.bits / 8);
        auto frames = readable ? instrument.channelBytes / valueBytes : 0;
        if (parts > 1)
            frames /= (1ull << parts) - 1;
        std::uint64_t loopStart = file.be16 (settings) * 2ull;
        std::uint64_t loopEnd = loopStart + file.be16 (settings + 2) * 2ull;
        const bool loops = file.be16 (settings + 2) > 1;

        auto data = instrument.data;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> storedLoops;
        for (std::uint32_t part = 0; part < parts; ++part)
        {
            SampleSlot slot;
            const auto number1 = static_cast<std::uint32_t> (first) + part;
            const auto partFrames = std::min (frames, maxSampleFrames);
            slot.bits = stored.bits;
            slot.channels = stored.channels;
            slot.defaultVolume = std::min<std::uint32_t> (file.u8 (settings + 6), 64);
            slot.rate = transposedRate (file.s8 (settings + 7), 0);
            if (readable)
            {
                slot.frames = framesPresent (file, data, partFrames, stored);
                if (pcmWantedFor (wanted, number, number1))
                    slot.pcm = pcmFromStored (file, data, partFrames, slot.frames, stored);
            }
            setSampleLoop (slot, loopStart, loopEnd, loops);
            storedLoops.emplace_back (loopStart, loopEnd);
            data += partFrames * storedFrameBytes (stored);
            frames *= 2;
            loopStart *= 2;
            loopEnd *= 2;
            result.samples.push_back (std::move (slot));
        }

        // The extension tunes and loops the sample the instrument's middle C plays.
        const auto tuned = map.sampleMap[middleCSlot];
        if (i < extensionCount && tuned >= 1 && static_cast<std::size_t> (tuned) <= result.samples.size())
        {
            auto& slot = result.samples[static_cast<std::size_t> (tuned) - 1];
            const auto nibble = extensionByte (i, 3) & 0x0f;
            slot.rate = transposedRate (file.s8 (settings + 7), (nibble >= 8 ? nibble - 16 : nibble) * 16);
            auto [from, to] = storedLoops[static_cast<std::size_t> (tuned - first)];
            if (extensionSize > 14)
            {
                from = extensionWord (i, 10);
                to = from + extensionWord (i, 14);
            }
            setSampleLoop (slot, from, to, extensionSize > 5 ? (extensionByte (i, 5) & extensionLoops) != 0 : loops);
        }

        if (shape.instruments != 0)
            result.instruments.push_back (map);
    }
    return result;
}
} // namespace tonvik::tracker
