#pragma once

// MadTracker 2 and OctaMED modules written byte by byte, as ModuleFixtures.h writes the
// other formats: the cells and samples a test names, laid out as the two trackers save them.

#include "Core/Formats/Tracker/ModuleFixtures.h"

namespace tonvik::test
{
inline void putBe32 (Bytes& out, std::uint32_t value)
{
    putBe16 (out, value >> 16);
    putBe16 (out, value & 0xffff);
}

inline void patchBe32 (Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (24 - 8 * i));
}

/** One channel's values of a sample, frames interleaved in `values`. */
inline std::vector<int> channelOf (const SampleSpec& sample, int channel)
{
    std::vector<int> values;
    for (std::size_t i = static_cast<std::size_t> (channel); i < sample.values.size(); i += static_cast<std::size_t> (sample.channels))
        values.push_back (sample.values[i]);
    return values;
}

// MadTracker 2 ---------------------------------------------------------------------------

/** A sample of an MT2 instrument's group: the sample (from 0) and its pitch in 1/128 semitone. */
struct Mt2Group
{
    int sample = 0;
    int pitch = 0;
};

struct Mt2InstrumentSpec
{
    std::string name {};
    std::vector<Mt2Group> groups {};

    /** Per MT2 note 0 to 95, the group it plays; 255 for none. */
    std::array<int, 96> groupMap {};

    bool ringsOn = false;
};

/** Options of an MT2 file beyond its cells and samples. */
struct Mt2Options
{
    /** Per sample (by index): kept on disk under this name instead of inside the module. */
    std::map<std::size_t, std::string> onDisk {};

    /** Eight drum channels playing these samples (from 0), with one empty drum pattern. */
    std::optional<std::array<int, 8>> drumSamples {};

    /** Automation envelopes with this mask, per channel of each pattern (flag 2). */
    std::optional<std::uint32_t> automation {};
};

/** One channel's values as stored: 8-bit bytes or 16-bit words, plain or as differences. */
inline Bytes storedChannel (const std::vector<int>& values, int bits, bool delta, bool bigEndian)
{
    Bytes out;
    int previous = 0;
    for (const auto value : values)
    {
        const auto stored = delta ? value - previous : value;
        previous = value;
        if (bits == 8)
            out.push_back (static_cast<std::uint8_t> (stored));
        else if (bigEndian)
            putBe16 (out, static_cast<std::uint32_t> (stored) & 0xffff);
        else
            put16 (out, static_cast<std::uint32_t> (stored) & 0xffff);
    }
    return out;
}

/** MT2 data of a sample: channel after channel as differences, the right channel first made a
    difference from the left. */
inline Bytes mt2SampleData (const SampleSpec& sample)
{
    Bytes out;
    const auto left = channelOf (sample, 0);
    for (int c = 0; c < sample.channels; ++c)
    {
        auto values = channelOf (sample, c);
        if (c == 1)
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] -= left[i];
        appendBytes (out, storedChannel (values, sample.bits, true, false));
    }
    return out;
}

/** A MadTracker 2 module of version 2.4 with unpacked patterns. The rate of a sample is
    `rate`, its note byte 49 minus `relativeNote`, its volume `volume` (0 to 64). */
inline Bytes mt2File (const ModuleSpec& spec, const std::vector<Mt2InstrumentSpec>& instruments, const Mt2Options& options = {})
{
    Bytes out;
    putText (out, "MT20", 4);
    put32 (out, 0);
    put16 (out, 0x0204);
    putText (out, "MadTracker 2.0", 32);
    putText (out, spec.title, 64);
    put16 (out, static_cast<std::uint32_t> (spec.orders.size()));
    put16 (out, 0);
    put16 (out, static_cast<std::uint32_t> (spec.patterns));
    put16 (out, static_cast<std::uint32_t> (spec.channels));
    put16 (out, 882);
    out.push_back (static_cast<std::uint8_t> (spec.speed));
    out.push_back (4);
    put32 (out, options.automation ? 0x02 : 0);
    put16 (out, static_cast<std::uint32_t> (instruments.size()));
    put16 (out, static_cast<std::uint32_t> (spec.samples.size()));
    for (std::size_t i = 0; i < 256; ++i)
        out.push_back (i < spec.orders.size() ? static_cast<std::uint8_t> (spec.orders[i]) : 0);

    if (options.drumSamples)
    {
        put16 (out, 274);
        put16 (out, 1);
        for (const auto sample : *options.drumSamples)
            put16 (out, static_cast<std::uint32_t> (sample));
        out.resize (out.size() + 256, 0);
    }
    else
        put16 (out, 0);
    put32 (out, 0);

    for (int p = 0; p < spec.patterns; ++p)
    {
        Bytes cells;
        for (int r = 0; r < spec.rows; ++r)
            for (int c = 0; c < spec.channels; ++c)
            {
                const auto* cell = cellAt (spec, p, r, c);
                cells.push_back (static_cast<std::uint8_t> (cell != nullptr && cell->note > 12 ? cell->note - 12 : 0));
                cells.push_back (static_cast<std::uint8_t> (cell != nullptr ? cell->instrument : 0));
                cells.resize (cells.size() + 5, 0);
            }
        put16 (out, static_cast<std::uint32_t> (spec.rows));
        put32 (out, static_cast<std::uint32_t> (cells.size()));
        appendBytes (out, cells);
        if (cells.size() % 2 != 0)
            out.push_back (0);
    }
    if (options.drumSamples)
    {
        put16 (out, 1);
        out.resize (out.size() + 32, 0);
    }
    if (options.automation)
        for (int p = 0; p < spec.patterns; ++p)
            for (int c = 0; c < spec.channels; ++c)
            {
                put32 (out, *options.automation);
                put32 (out, 0);
                for (auto mask = *options.automation; mask != 0; mask >>= 1)
                    if ((mask & 1) != 0)
                        out.resize (out.size() + 260, 0x55);
            }

    for (std::size_t i = 0; i < 255; ++i)
    {
        putText (out, i < instruments.size() ? instruments[i].name : "", 32);
        if (i >= instruments.size())
        {
            put32 (out, 0);
            continue;
        }
        // The stored length leaves out the 4 bytes a version above 2.1 adds.
        put32 (out, 108);
        const auto& instrument = instruments[i];
        put16 (out, static_cast<std::uint32_t> (instrument.groups.size()));
        for (const auto group : instrument.groupMap)
            out.push_back (static_cast<std::uint8_t> (group));
        put32 (out, 0);
        put16 (out, 0);
        put16 (out, instrument.ringsOn ? 1 : 0);
        put16 (out, 0);
        put32 (out, 0);
    }

    for (std::size_t i = 0; i < 256; ++i)
    {
        if (i >= spec.samples.size() || spec.samples[i].values.empty())
        {
            putText (out, i < spec.samples.size() ? spec.samples[i].name : "", 32);
            put32 (out, 0);
            continue;
        }
        const auto& sample = spec.samples[i];
        putText (out, sample.name, 32);
        put32 (out, 26);
        put32 (out, static_cast<std::uint32_t> (sample.values.size()) * static_cast<std::uint32_t> (sample.bits / 8));
        put32 (out, static_cast<std::uint32_t> (sample.rate));
        out.push_back (sample.bits == 16 ? 2 : 1);
        out.push_back (static_cast<std::uint8_t> (sample.channels));
        out.push_back (options.onDisk.count (i) != 0 ? 1 : 0);
        out.push_back (sample.loopEnd > sample.loopStart ? 1 : 0);
        put32 (out, static_cast<std::uint32_t> (sample.loopStart));
        put32 (out, static_cast<std::uint32_t> (sample.loopEnd));
        put16 (out, static_cast<std::uint32_t> (sample.volume * 512));
        out.push_back (0);
        out.push_back (static_cast<std::uint8_t> (49 - sample.relativeNote));
        put16 (out, 0);
    }

    for (const auto& instrument : instruments)
        for (const auto& group : instrument.groups)
        {
            out.push_back (static_cast<std::uint8_t> (group.sample));
            out.push_back (64);
            out.push_back (static_cast<std::uint8_t> (group.pitch));
            out.resize (out.size() + 5, 0);
        }

    for (std::size_t i = 0; i < spec.samples.size(); ++i)
    {
        if (spec.samples[i].values.empty())
            continue;
        if (const auto found = options.onDisk.find (i); found != options.onDisk.end())
        {
            put32 (out, static_cast<std::uint32_t> (found->second.size()));
            out.resize (out.size() + 12, 0);
            appendBytes (out, bytesOf (found->second));
            continue;
        }
        appendBytes (out, mt2SampleData (spec.samples[i]));
    }
    return out;
}

/** One MT2 instrument whose every note plays sample `sample` (from 0) at `pitch`. */
inline Mt2InstrumentSpec mt2PlaysOne (const std::string& name, int sample, int pitch = 0)
{
    Mt2InstrumentSpec instrument { name, { { sample, pitch } } };
    instrument.groupMap.fill (0);
    return instrument;
}

// OctaMED -------------------------------------------------------------------------------

/** An OctaMED instrument: a sample, or with `octaves` (1 to 6) a multi-octave instrument
    whose samples are `parts`, the shortest first; a negative `type` makes a synth sound. */
struct MedInstrumentSpec
{
    SampleSpec sample {};
    int type = 0;
    std::vector<SampleSpec> parts {};
    bool delta = false;
    int transpose = 0;
    int midiChannel = 0;
};

/** An instrument extension of the expansion data. */
struct MedExtension
{
    int finetune = 0;
    bool loops = false;
    int loopStart = 0;
    int loopLength = 0;
};

/** OctaMED data of a sample: big-endian, channel after channel, plain or as differences. */
inline Bytes medSampleData (const SampleSpec& sample, bool delta)
{
    Bytes out;
    for (int c = 0; c < sample.channels; ++c)
        appendBytes (out, storedChannel (channelOf (sample, c), sample.bits, delta, true));
    return out;
}

/** An MMD0 (`version` '0') or MMD1 ('1') module with one block of `spec.rows` rows; samples'
    loops are given in frames and stored in words; with `extensions` an expansion block of
    18-byte instrument extensions follows. */
inline Bytes medFile (const ModuleSpec& spec, const std::vector<MedInstrumentSpec>& instruments, char version = '0',
                      const std::vector<MedExtension>& extensions = {})
{
    constexpr std::uint32_t songAt = 52;
    Bytes out;
    putText (out, std::string ("MMD") + version, 4);
    putBe32 (out, 0);
    putBe32 (out, songAt);
    putBe32 (out, 0);
    putBe32 (out, 0); // blocks, patched
    putBe32 (out, 0);
    putBe32 (out, 0); // instruments, patched
    putBe32 (out, 0);
    putBe32 (out, 0); // expansion, patched
    putBe32 (out, 0);
    out.resize (out.size() + 11, 0);
    out.push_back (0);

    for (std::size_t i = 0; i < 63; ++i)
    {
        const auto* instrument = i < instruments.size() ? &instruments[i] : nullptr;
        const auto& sample = instrument != nullptr ? instrument->sample : SampleSpec {};
        putBe16 (out, static_cast<std::uint32_t> (sample.loopStart / 2));
        putBe16 (out, static_cast<std::uint32_t> (sample.loopEnd > sample.loopStart ? (sample.loopEnd - sample.loopStart) / 2 : 0));
        out.push_back (static_cast<std::uint8_t> (instrument != nullptr ? instrument->midiChannel : 0));
        out.push_back (0);
        out.push_back (static_cast<std::uint8_t> (instrument != nullptr ? sample.volume : 0));
        out.push_back (static_cast<std::uint8_t> (instrument != nullptr ? instrument->transpose : 0));
    }
    putBe16 (out, 1);
    putBe16 (out, 1);
    for (std::size_t i = 0; i < 256; ++i)
        out.push_back (0);
    putBe16 (out, 125);
    out.push_back (0);
    out.push_back (0x10);
    out.push_back (0x23);
    out.push_back (static_cast<std::uint8_t> (spec.speed));
    out.resize (out.size() + 16, 64);
    out.push_back (64);
    out.push_back (static_cast<std::uint8_t> (instruments.size()));

    patchBe32 (out, 16, static_cast<std::uint32_t> (out.size()));
    putBe32 (out, static_cast<std::uint32_t> (out.size() + 4));
    const bool mmd0 = version == '0';
    if (mmd0)
    {
        out.push_back (static_cast<std::uint8_t> (spec.channels));
        out.push_back (static_cast<std::uint8_t> (spec.rows - 1));
    }
    else
    {
        putBe16 (out, static_cast<std::uint32_t> (spec.channels));
        putBe16 (out, static_cast<std::uint32_t> (spec.rows - 1));
        putBe32 (out, 0);
    }
    for (int r = 0; r < spec.rows; ++r)
        for (int c = 0; c < spec.channels; ++c)
        {
            const auto* cell = cellAt (spec, 0, r, c);
            const int note = cell != nullptr && cell->note > 48 ? cell->note - 48 : 0;
            const int instrument = cell != nullptr ? cell->instrument : 0;
            if (mmd0)
            {
                out.push_back (static_cast<std::uint8_t> (note | ((instrument & 0x20) << 1) | ((instrument & 0x10) << 3)));
                out.push_back (static_cast<std::uint8_t> ((instrument & 0x0f) << 4));
                out.push_back (0);
            }
            else
            {
                out.push_back (static_cast<std::uint8_t> (note));
                out.push_back (static_cast<std::uint8_t> (instrument));
                out.push_back (0);
                out.push_back (0);
            }
        }

    while (out.size() % 4 != 0)
        out.push_back (0);
    const auto table = out.size();
    patchBe32 (out, 24, static_cast<std::uint32_t> (table));
    out.resize (out.size() + 4 * instruments.size(), 0);
    for (std::size_t i = 0; i < instruments.size(); ++i)
    {
        const auto& instrument = instruments[i];
        if (instrument.type == 0 && instrument.sample.values.empty())
            continue;
        patchBe32 (out, table + 4 * i, static_cast<std::uint32_t> (out.size()));
        Bytes data;
        int type = instrument.type;
        if (instrument.type < 0)
            data.resize (20, 0);
        else if (! instrument.parts.empty())
            for (const auto& part : instrument.parts)
                appendBytes (data, medSampleData (part, instrument.delta));
        else
            data = medSampleData (instrument.sample, instrument.delta);
        const auto& shape = instrument.parts.empty() ? instrument.sample : instrument.parts.front();
        if (instrument.type >= 0)
            type |= (shape.bits == 16 ? 0x10 : 0) | (shape.channels == 2 ? 0x20 : 0) | (instrument.delta ? 0x40 : 0);
        putBe32 (out, static_cast<std::uint32_t> (shape.channels == 2 ? data.size() / 2 : data.size()));
        putBe16 (out, static_cast<std::uint32_t> (type) & 0xffff);
        appendBytes (out, data);
    }

    if (! extensions.empty())
    {
        while (out.size() % 4 != 0)
            out.push_back (0);
        const auto expansion = out.size();
        patchBe32 (out, 32, static_cast<std::uint32_t> (expansion));
        out.resize (out.size() + 80, 0);
        const auto entries = out.size();
        patchBe32 (out, expansion + 4, static_cast<std::uint32_t> (entries));
        out[expansion + 8] = 0;
        out[expansion + 9] = static_cast<std::uint8_t> (extensions.size());
        out[expansion + 10] = 0;
        out[expansion + 11] = 18;
        for (const auto& extension : extensions)
        {
            out.push_back (0);
            out.push_back (0);
            out.push_back (0);
            out.push_back (static_cast<std::uint8_t> (extension.finetune));
            out.push_back (0);
            out.push_back (extension.loops ? 1 : 0);
            putBe16 (out, 0);
            out.push_back (0);
            out.push_back (0);
            putBe32 (out, static_cast<std::uint32_t> (extension.loopStart));
            putBe32 (out, static_cast<std::uint32_t> (extension.loopLength));
        }
    }
    patchBe32 (out, 4, static_cast<std::uint32_t> (out.size()));
    return out;
}
} // namespace tonvik::test
