/*
 * Turns one format-neutral `ModuleSpec` into the bytes of a module file, with one writer per
 * format. A writer appends header, orders, patterns and samples in its format's order, asking
 * `cellAt` for the cell at each position and `storedValues` for the sample bytes. S3M and IT point
 * to their parts by position, so their writers reserve tables of zeros and patch them once a
 * part's place is known. Values are cast to the width of their field without checks, so a spec has
 * to stay within the format's ranges. `loadedModule` passes finished bytes to the reader under
 * test.
 */
#pragma once

// Tracker modules written byte by byte, small enough to show one fault each: MOD, S3M, XM,
// IT and MTM with the cells, samples and instruments a test names. Notes are given in the
// module library's numbering (61 is C-5) and written in each format's own.

#include "Core/ArchiveFixtures.h"
#include "Core/Formats/Tracker/TrackerSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
/** One cell; the effect and its parameter are the format's own numbers, the volume is the
    format's own volume-column byte (XM: 0x10 + volume, IT and S3M: the volume). */
struct CellSpec
{
    // Pattern, row and channel count from 0. A cell outside the written range is simply not asked
    // for.
    int pattern = 0;
    int row = 0;
    int channel = 0;
    int note = 0;  ///< 61 is C-5; 0 none; keyOff, noteCut below
    // Counts from 1, with 0 for none. It is a sample number where the format or file has no
    // instruments.
    int instrument = 0;
    int effect = 0;
    // S3M and IT write the parameter only along with a nonzero effect, while MOD, XM and MTM write
    // it in either case.
    int parameter = 0;
    // Unset differs from 0: S3M and IT store a volume of 0 but leave out an unset one. MOD and MTM
    // do not write this field.
    std::optional<int> volume {};
};

// Lies above the notes the writers translate. XM stores it as 97 and IT as 255.
inline constexpr int keyOffNote = 255;
// IT and S3M store it as 254. For XM and MOD it falls outside the translated range and becomes an
// empty note.
inline constexpr int cutNote = 254;

/** One sample: `values` holds signed values, frames interleaved for stereo. */
struct SampleSpec
{
    std::string name {};
    // Holds frames times channels values, so its size must be a multiple of `channels`.
    std::vector<int> values {};
    // Either 8 or 16; `storedValues` writes two bytes for anything other than 8.
    int bits = 8;
    int channels = 1;
    int rate = 8363;         ///< S3M and IT
    int finetune = 0;        ///< MOD and MTM: -8 to 7; XM: -128 to 127
    int relativeNote = 0;    ///< XM
    int volume = 64;
    int loopStart = 0;       ///< frames
    // The end is exclusive: MOD and XM store the loop's length as `loopEnd - loopStart`.
    int loopEnd = 0;         ///< frames; a loop only when above loopStart
    bool compressed = false; ///< IT 2.14 compression (fixed 9- or 17-bit codes)
    // IT: differences are taken twice when compressing. It also sets a bit in the sample header,
    // so it belongs together with `compressed`.
    bool it215 = false;
    bool storedUnsigned = false; ///< IT: unsigned data
    // The header is then marked as an AdLib one and no sample data is written, whatever `values`
    // holds.
    bool opl = false;        ///< S3M: an AdLib instrument
};

/** A sample named "s" of these values. */
inline SampleSpec sampleOf (std::vector<int> values, int bits, int channels)
{
    SampleSpec sample;
    sample.name = "s";
    sample.values = std::move (values);
    sample.bits = bits;
    sample.channels = channels;
    return sample;
}

/** Signed values in the layout the sample readers give: bytes, or little-endian words. */
inline Bytes signedPcm (const std::vector<int>& values, int bits)
{
    // Negative values wrap to two's complement: -2 becomes FE in 8 bits and FE FF in 16. The order
    // of the values is kept, so stereo stays interleaved.
    Bytes pcm;
    for (const auto value : values)
    {
        if (bits == 8)
            pcm.push_back (static_cast<std::uint8_t> (value));
        else
            put16 (pcm, static_cast<std::uint32_t> (value) & 0xffff);
    }
    return pcm;
}

/** A sine wave per channel, each channel at its own phase. */
inline std::vector<int> waveValues (int frames, int channels, int amplitude = 30000)
{
    // The angle grows per value and not per frame, so one channel of a stereo wave moves 0.1
    // radians per frame where mono moves 0.05. The default amplitude needs 16 bits; 8-bit samples
    // need one of at most 127.
    std::vector<int> values;
    for (int i = 0; i < frames * channels; ++i)
        values.push_back (static_cast<int> (std::lround (amplitude * std::sin (i * 0.05 + (i % channels) * 1.3))));
    return values;
}

// A sawtooth between -100 and 99 for steps of 0 or more, so it fits 8-bit samples unclipped. With
// step 7 it runs -100, -93 and so on up to 96 at frame 28, then drops to -97.
inline std::vector<int> rampValues (int frames, int step = 7)
{
    std::vector<int> values;
    for (int i = 0; i < frames; ++i)
        values.push_back (((i * step) % 200) - 100);
    return values;
}

/** One module's content; `patterns` counts the patterns written, each of `rows` rows. */
struct ModuleSpec
{
    // For a MOD this must agree with the tag given to `modFile`, because the file states its
    // channel count nowhere else.
    int channels = 4;
    // `mtmFile` ignores this and writes pattern 0 alone.
    int patterns = 1;
    // Used by XM and IT; the MOD, S3M and MTM writers have 64 rows built in.
    int rows = 64;
    // Pattern numbers in playing order, without an end marker: the S3M and IT writers add their
    // own.
    std::vector<int> orders { 0 };
    // A sparse list in any order; positions without a cell are empty.
    std::vector<CellSpec> cells {};
    // `xmFile` does not look here but takes its samples from the instruments passed to it.
    std::vector<SampleSpec> samples {};
    // Speed and tempo reach the S3M, XM and IT headers; the MOD and MTM writers leave them out.
    int speed = 6;
    int tempo = 125;
    // May be shorter than the channel count, and channels beyond its end are not muted. Only S3M
    // and IT write it.
    std::vector<bool> mutedChannels {};
    std::string title = "test";
};

// Searches in list order, so the first of two cells at one position wins. The pointer leads into
// `spec.cells` and holds as long as that vector is unchanged.
inline const CellSpec* cellAt (const ModuleSpec& spec, int pattern, int row, int channel)
{
    for (const auto& cell : spec.cells)
        if (cell.pattern == pattern && cell.row == row && cell.channel == channel)
            return &cell;
    return nullptr;
}

// High byte first, as MOD stores its words: 0x1234 becomes 12 34. Bits above the sixteenth are
// dropped.
inline void putBe16 (Bytes& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value >> 8));
    out.push_back (static_cast<std::uint8_t> (value));
}

// Appends exactly `size` bytes so that the fields behind it keep their offsets: shorter text is
// padded with zeros, longer text is cut without a terminator.
inline void putText (Bytes& out, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        out.push_back (i < text.size() ? static_cast<std::uint8_t> (text[i]) : 0);
}

// S3M pointers count units of 16 bytes, so whatever they point to must start on such a boundary.
inline void align16 (Bytes& out)
{
    while (out.size() % 16 != 0)
        out.push_back (0);
}

// Overwrites in place, low byte first. Both bytes must exist already, since nothing is grown here.
inline void patch16 (Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t> (value);
    out[at + 1] = static_cast<std::uint8_t> (value >> 8);
}

// Low half first, which together with `patch16` gives a little-endian 32-bit value.
inline void patch32 (Bytes& out, std::size_t at, std::uint32_t value)
{
    patch16 (out, at, value & 0xffff);
    patch16 (out, at + 2, value >> 16);
}

/** Signed values as stored bytes: 8-bit or little-endian 16-bit, planar or interleaved. */
inline Bytes storedValues (const SampleSpec& sample, bool planar, bool isUnsigned, bool delta)
{
    Bytes out;
    const auto frames = sample.values.size() / static_cast<std::size_t> (sample.channels);
    // Maps each output position to an index in `values`, so that the loop below need not know the
    // layout. Two channels of three frames give 0 2 4 1 3 5 when planar.
    std::vector<std::size_t> order;
    if (planar)
    {
        for (int c = 0; c < sample.channels; ++c)
            for (std::size_t f = 0; f < frames; ++f)
                order.push_back (f * static_cast<std::size_t> (sample.channels) + static_cast<std::size_t> (c));
    }
    else
    {
        for (std::size_t i = 0; i < sample.values.size(); ++i)
            order.push_back (i);
    }
    int previous = 0;
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        // A new channel starts here, and its first difference is taken from 0 and not from the
        // last value of the channel before.
        if (delta && planar && frames > 0 && k % frames == 0)
            previous = 0;
        auto value = sample.values[order[k]];
        // Differences may exceed the sample width, but wrap harmlessly because the reader's sum
        // wraps too: from 96 to -97 is -193, stored in 8 bits as 63, and 96 + 63 wraps back to
        // -97.
        const auto stored = delta ? value - previous : value;
        previous = value;
        // Unsigned storage moves the middle to 128 or 32768, so an 8-bit -128 is stored as 0 and 0
        // as 128.
        if (sample.bits == 8)
            out.push_back (static_cast<std::uint8_t> (isUnsigned ? stored + 128 : stored));
        else
            put16 (out, static_cast<std::uint32_t> (isUnsigned ? stored + 32768 : stored) & 0xffff);
    }
    return out;
}

// MOD ------------------------------------------------------------------------------------

inline int modPeriod (int note)
{
    // Periods of the lowest octave, from note 37; each octave above halves them by a shift. Note
    // 61 is 24 steps up, so 1712 >> 2 gives 428.
    static constexpr std::array<int, 12> octave { 1712, 1616, 1525, 1440, 1357, 1281, 1209, 1141, 1077, 1017, 961, 907 };
    // Period 0 means no note. This also catches 0 and the key-off and cut numbers.
    if (note < 37 || note > 96)
        return 0;
    const int steps = note - 37;
    return octave[static_cast<std::size_t> (steps % 12)] >> (steps / 12);
}

/** A 31-sample MOD; `tag` decides the channel count ("M.K." four, "6CHN" six...). */
inline Bytes modFile (const ModuleSpec& spec, const std::string& tag = "M.K.")
{
    Bytes out;
    putText (out, spec.title, 20);
    // The format has 31 sample headers whether used or not, and the tag's position depends on
    // them: 20 + 31 * 30 + 2 + 128 puts it at byte 1080.
    for (std::size_t i = 0; i < 31; ++i)
    {
        const SampleSpec empty;
        const auto& sample = i < spec.samples.size() ? spec.samples[i] : empty;
        putText (out, sample.name, 22);
        // Lengths and loops count 16-bit words, so 400 values are written as 200. The samples are
        // expected to be 8-bit mono with an even number of values.
        putBe16 (out, static_cast<std::uint32_t> (sample.values.size() / 2));
        // A signed four-bit number: -1 is stored as 0x0f.
        out.push_back (static_cast<std::uint8_t> (sample.finetune & 0x0f));
        out.push_back (static_cast<std::uint8_t> (sample.volume));
        // A sample without a loop is written with start 0 and a length of one word, the format's
        // way of saying so.
        const bool loop = sample.loopEnd > sample.loopStart;
        putBe16 (out, loop ? static_cast<std::uint32_t> (sample.loopStart / 2) : 0);
        putBe16 (out, loop ? static_cast<std::uint32_t> ((sample.loopEnd - sample.loopStart) / 2) : 1);
    }
    out.push_back (static_cast<std::uint8_t> (spec.orders.size()));
    out.push_back (127);
    // The table has 128 entries whatever the song's length and starts at byte 952. Entries past
    // the length are 0.
    for (std::size_t i = 0; i < 128; ++i)
        out.push_back (i < spec.orders.size() ? static_cast<std::uint8_t> (spec.orders[i]) : 0);
    putText (out, tag, 4);
    for (int p = 0; p < spec.patterns; ++p)
    {
        for (int r = 0; r < 64; ++r)
        {
            for (int c = 0; c < spec.channels; ++c)
            {
                const auto* cell = cellAt (spec, p, r, c);
                const int period = cell != nullptr ? modPeriod (cell->note) : 0;
                const int sample = cell != nullptr ? cell->instrument : 0;
                // The sample number is split around the 12-bit period: its high four bits go here,
                // its low four above the effect. Note 61 (period 428, 0x1AC) with sample 1 and no
                // effect gives 01 AC 10 00.
                out.push_back (static_cast<std::uint8_t> ((sample & 0xf0) | (period >> 8)));
                out.push_back (static_cast<std::uint8_t> (period));
                out.push_back (static_cast<std::uint8_t> (((sample & 0x0f) << 4) | (cell != nullptr ? cell->effect : 0)));
                out.push_back (static_cast<std::uint8_t> (cell != nullptr ? cell->parameter : 0));
            }
        }
    }
    // Nothing marks where a sample begins; a reader finds it by adding up the lengths in the
    // headers, so the order must match theirs.
    for (const auto& sample : spec.samples)
        appendBytes (out, storedValues (sample, false, false, false));
    return out;
}

// S3M ------------------------------------------------------------------------------------

/** A Scream Tracker 3 module; `signedData` writes format word 1, else unsigned data (2). */
inline Bytes s3mFile (const ModuleSpec& spec, bool signedData = false)
{
    Bytes out;
    putText (out, spec.title, 28);
    out.insert (out.end(), { 0x1a, 16, 0, 0 });
    // A copy, since the file needs an end marker of 255 and an even count. Orders 0 1 become 0 1
    // 255 255, and the stored count includes the markers.
    auto orders = spec.orders;
    orders.push_back (255);
    if (orders.size() % 2 != 0)
        orders.push_back (255);
    put16 (out, static_cast<std::uint32_t> (orders.size()));
    put16 (out, static_cast<std::uint32_t> (spec.samples.size()));
    put16 (out, static_cast<std::uint32_t> (spec.patterns));
    put16 (out, 0);
    put16 (out, 0x1320);
    put16 (out, signedData ? 1 : 2);
    putText (out, "SCRM", 4);
    out.insert (out.end(), { 64, static_cast<std::uint8_t> (spec.speed), static_cast<std::uint8_t> (spec.tempo), 0xb0, 0, 0 });
    // Fills the header up to byte 64, where the 32 channel settings must start.
    out.resize (out.size() + 10, 0);
    for (int c = 0; c < 32; ++c)
    {
        const bool muted = static_cast<std::size_t> (c) < spec.mutedChannels.size() && spec.mutedChannels[static_cast<std::size_t> (c)];
        // Even channels go to the left voices 0 to 7 and odd ones to the right voices from 8, so
        // channel 2 is stored as 1 and channel 3 as 9. This gives distinct voices for up to 16
        // channels. 255 marks an unused one.
        out.push_back (c < spec.channels ? static_cast<std::uint8_t> ((c % 2 == 0 ? c / 2 : 8 + c / 2) | (muted ? 0x80 : 0)) : 255);
    }
    for (const auto order : orders)
        out.push_back (static_cast<std::uint8_t> (order));
    // One word per sample and then one per pattern, zero until the part is placed.
    const auto pointers = out.size();
    out.resize (out.size() + 2 * (spec.samples.size() + static_cast<std::size_t> (spec.patterns)), 0);
    align16 (out);

    // The headers come before the patterns and the sample data after them, so the positions are
    // kept to fill in the headers last.
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < spec.samples.size(); ++i)
    {
        headers.push_back (out.size());
        // The pointer is the position divided by 16. A header is 0x50 bytes, itself a multiple of
        // 16, so the next one is aligned without padding.
        patch16 (out, pointers + 2 * i, static_cast<std::uint32_t> (out.size() / 16));
        out.resize (out.size() + 0x50, 0);
    }
    for (int p = 0; p < spec.patterns; ++p)
    {
        align16 (out);
        patch16 (out, pointers + 2 * (spec.samples.size() + static_cast<std::size_t> (p)), static_cast<std::uint32_t> (out.size() / 16));
        Bytes body;
        for (int r = 0; r < 64; ++r)
        {
            for (int c = 0; c < spec.channels; ++c)
            {
                const auto* cell = cellAt (spec, p, r, c);
                if (cell == nullptr)
                    continue;
                // The low bits hold the channel and the three flags say which fields follow, in
                // the order note and instrument, volume, effect and parameter. A reader relies on
                // that order.
                std::uint8_t what = static_cast<std::uint8_t> (c);
                if (cell->note != 0 || cell->instrument != 0)
                    what |= 0x20;
                if (cell->volume)
                    what |= 0x40;
                if (cell->effect != 0)
                    what |= 0x80;
                body.push_back (what);
                if ((what & 0x20) != 0)
                {
                    // 255 is an empty note, used when a cell has an instrument but no note.
                    // Otherwise the octave goes in the high four bits and the semitone in the low
                    // four: 61 gives 0x40 and 60 gives 0x3B.
                    int note = 255;
                    if (cell->note == cutNote)
                        note = 254;
                    else if (cell->note > 0 && cell->note < 200)
                        note = (((cell->note - 13) / 12) << 4) | ((cell->note - 13) % 12);
                    body.push_back (static_cast<std::uint8_t> (note));
                    body.push_back (static_cast<std::uint8_t> (cell->instrument));
                }
                if (cell->volume)
                    body.push_back (static_cast<std::uint8_t> (*cell->volume));
                if (cell->effect != 0)
                {
                    body.push_back (static_cast<std::uint8_t> (cell->effect));
                    body.push_back (static_cast<std::uint8_t> (cell->parameter));
                }
            }
            // Ends the row; empty cells were skipped, so this is the whole of an empty row.
            body.push_back (0);
        }
        // The stored length counts its own two bytes too.
        put16 (out, static_cast<std::uint32_t> (body.size() + 2));
        appendBytes (out, body);
    }
    for (std::size_t i = 0; i < spec.samples.size(); ++i)
    {
        const auto& sample = spec.samples[i];
        align16 (out);
        const auto segment = out.size() / 16;
        if (! sample.opl)
            appendBytes (out, storedValues (sample, true, ! signedData, false));
        // Taken after the data was appended, because growing `out` may move its storage and leave
        // an earlier pointer dangling.
        auto* header = out.data() + headers[i];
        header[0] = sample.opl ? 2 : (sample.values.empty() ? 0 : 1);
        // A 24-bit paragraph number with the high byte first, then the low and middle bytes:
        // 0x0123 is stored as 00 23 01.
        header[0x0d] = static_cast<std::uint8_t> (segment >> 16);
        header[0x0e] = static_cast<std::uint8_t> (segment);
        header[0x0f] = static_cast<std::uint8_t> (segment >> 8);
        const auto frames = static_cast<std::uint32_t> (sample.values.size() / static_cast<std::size_t> (sample.channels));
        patch32 (out, headers[i] + 0x10, frames);
        patch32 (out, headers[i] + 0x14, static_cast<std::uint32_t> (sample.loopStart));
        patch32 (out, headers[i] + 0x18, static_cast<std::uint32_t> (sample.loopEnd));
        header = out.data() + headers[i];
        header[0x1c] = static_cast<std::uint8_t> (sample.volume);
        // Flag 1 is a loop, 2 stereo and 4 16-bit.
        header[0x1f] = static_cast<std::uint8_t> ((sample.loopEnd > sample.loopStart ? 1 : 0) | (sample.channels == 2 ? 2 : 0)
                                                  | (sample.bits == 16 ? 4 : 0));
        patch32 (out, headers[i] + 0x20, static_cast<std::uint32_t> (sample.rate));
        for (std::size_t k = 0; k < 28 && k < sample.name.size(); ++k)
            out[headers[i] + 0x30 + k] = static_cast<std::uint8_t> (sample.name[k]);
        // The tag fills the last four bytes of the 0x50-byte header.
        std::copy_n (sample.opl ? "SCRI" : "SCRS", 4, out.begin() + static_cast<std::ptrdiff_t> (headers[i] + 0x4c));
    }
    return out;
}

// XM -------------------------------------------------------------------------------------

struct XmInstrumentSpec
{
    std::string name {};
    // Stored behind the instrument's own header, so sample data of one instrument comes before the
    // header of the next.
    std::vector<SampleSpec> samples {};

    /** Per XM note 1 to 96, the index of the instrument's sample it plays. */
    std::array<int, 96> noteMap {};
};

/** A FastTracker 2 module with a linear frequency table. */
inline Bytes xmFile (const ModuleSpec& spec, const std::vector<XmInstrumentSpec>& instruments)
{
    Bytes out;
    putText (out, "Extended Module: ", 17);
    putText (out, spec.title, 20);
    out.push_back (0x1a);
    putText (out, "FastTracker v2.00", 20);
    put16 (out, 0x0104);
    // The header size counts from this field on: 4 bytes for itself, 16 for eight words and 256
    // for the order table.
    put32 (out, 276);
    put16 (out, static_cast<std::uint32_t> (spec.orders.size()));
    put16 (out, 0);
    put16 (out, static_cast<std::uint32_t> (spec.channels));
    put16 (out, static_cast<std::uint32_t> (spec.patterns));
    put16 (out, static_cast<std::uint32_t> (instruments.size()));
    put16 (out, 1);
    put16 (out, static_cast<std::uint32_t> (spec.speed));
    put16 (out, static_cast<std::uint32_t> (spec.tempo));
    for (std::size_t i = 0; i < 256; ++i)
        out.push_back (i < spec.orders.size() ? static_cast<std::uint8_t> (spec.orders[i]) : 0);
    for (int p = 0; p < spec.patterns; ++p)
    {
        Bytes body;
        for (int r = 0; r < spec.rows; ++r)
        {
            for (int c = 0; c < spec.channels; ++c)
            {
                const auto* cell = cellAt (spec, p, r, c);
                // XM numbers its notes from 1 an octave lower, so 61 becomes 49. The range 13 to
                // 108 maps to 1 to 96, and anything else but a key-off is written as 0.
                int note = 0;
                if (cell != nullptr && cell->note == keyOffNote)
                    note = 97;
                else if (cell != nullptr && cell->note > 12 && cell->note <= 108)
                    note = cell->note - 12;
                // 0x9f announces that all five fields follow, so even an empty cell takes six
                // bytes. A pattern of 64 rows and 4 channels is 1536 bytes; the size field allows
                // at most 65535.
                body.insert (body.end(), { 0x9f, static_cast<std::uint8_t> (note), static_cast<std::uint8_t> (cell != nullptr ? cell->instrument : 0),
                                           static_cast<std::uint8_t> (cell != nullptr && cell->volume ? *cell->volume : 0),
                                           static_cast<std::uint8_t> (cell != nullptr ? cell->effect : 0),
                                           static_cast<std::uint8_t> (cell != nullptr ? cell->parameter : 0) });
            }
        }
        // The pattern header's length, this field included: 4 + 1 + 2 + 2.
        put32 (out, 9);
        out.push_back (0);
        put16 (out, static_cast<std::uint32_t> (spec.rows));
        put16 (out, static_cast<std::uint32_t> (body.size()));
        appendBytes (out, body);
    }
    for (const auto& instrument : instruments)
    {
        const auto start = out.size();
        // The header's size, itself included. Without samples it ends after the sample count, at 4
        // + 22 + 1 + 2 = 29 bytes, and the note map and envelopes are left out.
        put32 (out, instrument.samples.empty() ? 29 : 263);
        putText (out, instrument.name, 22);
        out.push_back (0);
        put16 (out, static_cast<std::uint32_t> (instrument.samples.size()));
        if (! instrument.samples.empty())
        {
            put32 (out, 40);
            for (const auto index : instrument.noteMap)
                out.push_back (static_cast<std::uint8_t> (index));
            // Zeros for the rest of the header leave envelopes, vibrato and fade-out unset, and
            // bring it to the size declared above.
            out.resize (start + 263, 0);
        }
        // The headers of the instrument's samples come together, followed by their data in the
        // same order, hence two loops.
        for (const auto& sample : instrument.samples)
        {
            // Bytes per frame, used for loops: frame 10 of a 16-bit stereo sample is byte 40. The
            // length above the loop fields is in bytes too, with both channels counted.
            const auto valueBytes = static_cast<std::uint32_t> (sample.bits / 8 * sample.channels);
            put32 (out, static_cast<std::uint32_t> (sample.values.size()) * static_cast<std::uint32_t> (sample.bits / 8));
            const bool loop = sample.loopEnd > sample.loopStart;
            put32 (out, loop ? static_cast<std::uint32_t> (sample.loopStart) * valueBytes : 0);
            put32 (out, loop ? static_cast<std::uint32_t> (sample.loopEnd - sample.loopStart) * valueBytes : 0);
            out.push_back (static_cast<std::uint8_t> (sample.volume));
            out.push_back (static_cast<std::uint8_t> (sample.finetune));
            out.push_back (static_cast<std::uint8_t> ((loop ? 1 : 0) | (sample.bits == 16 ? 0x10 : 0) | (sample.channels == 2 ? 0x20 : 0)));
            out.push_back (128);
            out.push_back (static_cast<std::uint8_t> (sample.relativeNote));
            out.push_back (0);
            putText (out, sample.name, 22);
        }
        // Planar, with differences that start again from 0 for the second channel.
        for (const auto& sample : instrument.samples)
            appendBytes (out, storedValues (sample, true, false, true));
    }
    return out;
}

// IT -------------------------------------------------------------------------------------

struct ItInstrumentSpec
{
    std::string name {};

    /** Per note slot 0 to 119, the sample number (from 1) it plays, 0 none. */
    std::array<int, 120> sampleMap {};
    // Copied unchanged into the instrument header, so it is the format's own number.
    int newNoteAction = 0;
    int midiChannel = 0;
};

/** Impulse Tracker 2.14 compression with every code 9 (8-bit) or 17 (16-bit) bits wide: the
    plainest stream a decoder must take, one block per 0x8000 (or 0x4000) values. */
inline Bytes itCompressed (const std::vector<int>& channelValues, int bits, bool it215)
{
    Bytes out;
    // A block holds 0x8000 bytes of decoded data, which is half as many values at 16 bits.
    const std::size_t block = bits == 8 ? 0x8000 : 0x4000;
    // One bit more than the sample, the width at which a decoder starts a block. At this width a
    // set top bit would mean a change of width; the mask below keeps it clear, so the width stays.
    const int width = bits + 1;
    for (std::size_t start = 0; start < channelValues.size(); start += block)
    {
        // The bit buffer and the running values start afresh with the block, as they do in a
        // decoder.
        Bytes stream;
        std::uint32_t accumulator = 0;
        int filled = 0;
        int first = 0, second = 0;
        const auto end = std::min (channelValues.size(), start + block);
        for (std::size_t i = start; i < end; ++i)
        {
            const int value = channelValues[i];
            const int delta = value - first;
            // The plain form stores one difference: 10 13 17 gives 10 3 4. The 2.15 form stores
            // the difference of those differences, 10 -7 1, so `first` then holds the last
            // difference and `second` the last value.
            int code = delta;
            if (it215)
            {
                const int newFirst = value - second;
                code = newFirst - first;
                first = newFirst;
                second = value;
            }
            else
                first = value;
            const auto mask = (1u << bits) - 1;
            // Codes are packed from the low bit up. At most 7 bits are waiting here, so with 17
            // more the 32-bit buffer cannot overflow.
            accumulator |= (static_cast<std::uint32_t> (code) & mask) << filled;
            filled += width;
            while (filled >= 8)
            {
                stream.push_back (static_cast<std::uint8_t> (accumulator));
                accumulator >>= 8;
                filled -= 8;
            }
        }
        // The last byte is filled up with zero bits, since a block ends on a whole byte.
        if (filled > 0)
            stream.push_back (static_cast<std::uint8_t> (accumulator));
        // The length of the packed block. Full blocks take 36864 bytes at 8 bits and 34816 at 16,
        // so both fit the word.
        put16 (out, static_cast<std::uint32_t> (stream.size()));
        appendBytes (out, stream);
    }
    return out;
}

/** An Impulse Tracker module (2.14 header layout), with instruments when any are given. */
inline Bytes itFile (const ModuleSpec& spec, const std::vector<ItInstrumentSpec>& instruments = {})
{
    Bytes out;
    putText (out, "IMPM", 4);
    putText (out, spec.title, 26);
    put16 (out, 0x1004);
    // The end marker of 255 is added to a copy and counted in the header.
    auto orders = spec.orders;
    orders.push_back (255);
    put16 (out, static_cast<std::uint32_t> (orders.size()));
    put16 (out, static_cast<std::uint32_t> (instruments.size()));
    put16 (out, static_cast<std::uint32_t> (spec.samples.size()));
    put16 (out, static_cast<std::uint32_t> (spec.patterns));
    // The two version words, at bytes 0x28 and 0x2a; `mptmFile` overwrites them there, so the
    // fields before them must keep their sizes.
    put16 (out, 0x0214);
    put16 (out, 0x0214);
    // Bit 0x04 tells a reader that the numbers in cells name instruments; without it they name
    // samples directly.
    put16 (out, static_cast<std::uint32_t> (0x09 | (instruments.empty() ? 0 : 0x04)));
    put16 (out, 0);
    out.insert (out.end(), { 128, 48, static_cast<std::uint8_t> (spec.speed), static_cast<std::uint8_t> (spec.tempo), 128, 0 });
    put16 (out, 0);
    put32 (out, 0);
    put32 (out, 0);
    // Panning of the 64 channels: 32 is the centre, and adding 128 switches the channel off.
    for (int c = 0; c < 64; ++c)
    {
        const bool muted = static_cast<std::size_t> (c) < spec.mutedChannels.size() && spec.mutedChannels[static_cast<std::size_t> (c)];
        out.push_back (static_cast<std::uint8_t> (32 | (muted ? 128 : 0)));
    }
    // Appends 64 bytes of value 64, the full volume for each channel.
    out.resize (out.size() + 64, 64);
    for (const auto order : orders)
        out.push_back (static_cast<std::uint8_t> (order));
    // One 32-bit entry per instrument, sample and pattern, in that order. Unlike S3M these are
    // plain byte offsets, so nothing needs aligning.
    const auto offsets = out.size();
    out.resize (out.size() + 4 * (instruments.size() + spec.samples.size() + static_cast<std::size_t> (spec.patterns)), 0);

    for (std::size_t i = 0; i < instruments.size(); ++i)
    {
        patch32 (out, offsets + 4 * i, static_cast<std::uint32_t> (out.size()));
        const auto start = out.size();
        // The fixed instrument size; the zeros leave its envelopes switched off.
        out.resize (start + 554, 0);
        std::copy_n ("IMPI", 4, out.begin() + static_cast<std::ptrdiff_t> (start));
        out[start + 0x11] = static_cast<std::uint8_t> (instruments[i].newNoteAction);
        // The instrument's global volume, 128 being full. Left at 0 the instrument would be
        // silent.
        out[start + 0x18] = 128;
        for (std::size_t k = 0; k < 26 && k < instruments[i].name.size(); ++k)
            out[start + 0x20 + k] = static_cast<std::uint8_t> (instruments[i].name[k]);
        out[start + 0x3c] = static_cast<std::uint8_t> (instruments[i].midiChannel);
        for (std::size_t k = 0; k < 120; ++k)
        {
            // The map holds pairs of note and sample. The note is its own slot number, so nothing
            // is transposed.
            out[start + 0x40 + 2 * k] = static_cast<std::uint8_t> (k);
            out[start + 0x41 + 2 * k] = static_cast<std::uint8_t> (instruments[i].sampleMap[k]);
        }
    }
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < spec.samples.size(); ++i)
    {
        patch32 (out, offsets + 4 * (instruments.size() + i), static_cast<std::uint32_t> (out.size()));
        headers.push_back (out.size());
        out.resize (out.size() + 0x50, 0);
    }
    for (int p = 0; p < spec.patterns; ++p)
    {
        patch32 (out, offsets + 4 * (instruments.size() + spec.samples.size() + static_cast<std::size_t> (p)), static_cast<std::uint32_t> (out.size()));
        Bytes body;
        for (int r = 0; r < spec.rows; ++r)
        {
            for (int c = 0; c < spec.channels; ++c)
            {
                const auto* cell = cellAt (spec, p, r, c);
                if (cell == nullptr)
                    continue;
                // Says which fields follow, in the order note, instrument, volume, effect and
                // parameter.
                std::uint8_t mask = 0;
                if (cell->note != 0)
                    mask |= 1;
                if (cell->instrument != 0)
                    mask |= 2;
                if (cell->volume)
                    mask |= 4;
                if (cell->effect != 0)
                    mask |= 8;
                // Channels count from 1 because a 0 byte ends the row. The top bit says a mask
                // byte follows, so no cell leans on the mask of an earlier one.
                body.push_back (static_cast<std::uint8_t> ((c + 1) | 0x80));
                body.push_back (mask);
                if ((mask & 1) != 0)
                    body.push_back (static_cast<std::uint8_t> (cell->note == keyOffNote ? 255 : cell->note == cutNote ? 254 : cell->note - 1));
                if ((mask & 2) != 0)
                    body.push_back (static_cast<std::uint8_t> (cell->instrument));
                if ((mask & 4) != 0)
                    body.push_back (static_cast<std::uint8_t> (*cell->volume));
                if ((mask & 8) != 0)
                {
                    body.push_back (static_cast<std::uint8_t> (cell->effect));
                    body.push_back (static_cast<std::uint8_t> (cell->parameter));
                }
            }
            body.push_back (0);
        }
        // Counts the packed cells alone, without this 8-byte header, unlike the S3M length.
        put16 (out, static_cast<std::uint32_t> (body.size()));
        put16 (out, static_cast<std::uint32_t> (spec.rows));
        put32 (out, 0);
        appendBytes (out, body);
    }
    for (std::size_t i = 0; i < spec.samples.size(); ++i)
    {
        const auto& sample = spec.samples[i];
        const auto data = out.size();
        if (sample.compressed)
        {
            const auto frames = sample.values.size() / static_cast<std::size_t> (sample.channels);
            // A channel is compressed as its own run of blocks, the second following the first.
            for (int c = 0; c < sample.channels; ++c)
            {
                std::vector<int> channel;
                for (std::size_t f = 0; f < frames; ++f)
                    channel.push_back (sample.values[f * static_cast<std::size_t> (sample.channels) + static_cast<std::size_t> (c)]);
                appendBytes (out, itCompressed (channel, sample.bits, sample.it215));
            }
        }
        else
            appendBytes (out, storedValues (sample, true, sample.storedUnsigned, false));
        const auto h = headers[i];
        std::copy_n ("IMPS", 4, out.begin() + static_cast<std::ptrdiff_t> (h));
        out[h + 0x11] = 64;
        const bool loop = sample.loopEnd > sample.loopStart;
        // Bit 1 says there is sample data, 2 that it is 16-bit, 4 stereo, 8 compressed and 0x10
        // looped.
        out[h + 0x12] = static_cast<std::uint8_t> ((sample.values.empty() ? 0 : 1) | (sample.bits == 16 ? 2 : 0) | (sample.channels == 2 ? 4 : 0)
                                                   | (sample.compressed ? 8 : 0) | (loop ? 0x10 : 0));
        out[h + 0x13] = static_cast<std::uint8_t> (sample.volume);
        for (std::size_t k = 0; k < 26 && k < sample.name.size(); ++k)
            out[h + 0x14 + k] = static_cast<std::uint8_t> (sample.name[k]);
        // Bit 1 marks signed data, and 4 tells a decoder to sum twice, matching the codes
        // `itCompressed` writes for `it215`.
        out[h + 0x2e] = static_cast<std::uint8_t> ((sample.storedUnsigned ? 0 : 1) | (sample.it215 ? 4 : 0));
        out[h + 0x2f] = 32;
        // Length and loop points count frames, so 400 stereo values give 200.
        patch32 (out, h + 0x30, static_cast<std::uint32_t> (sample.values.size() / static_cast<std::size_t> (sample.channels)));
        patch32 (out, h + 0x34, static_cast<std::uint32_t> (sample.loopStart));
        patch32 (out, h + 0x38, static_cast<std::uint32_t> (sample.loopEnd));
        patch32 (out, h + 0x3c, static_cast<std::uint32_t> (sample.rate));
        patch32 (out, h + 0x48, static_cast<std::uint32_t> (data));
    }
    return out;
}

// MTM ------------------------------------------------------------------------------------

/** A MultiTracker module with one pattern whose tracks are the channels. */
inline Bytes mtmFile (const ModuleSpec& spec)
{
    Bytes out;
    putText (out, "MTM", 3);
    out.push_back (0x10);
    putText (out, spec.title, 20);
    put16 (out, static_cast<std::uint32_t> (spec.channels));
    // The last pattern and the last order, counted from 0, so these two zeros declare one of each.
    out.push_back (0);
    out.push_back (0);
    put16 (out, 0);
    out.push_back (static_cast<std::uint8_t> (spec.samples.size()));
    out.push_back (0);
    out.push_back (64);
    out.push_back (static_cast<std::uint8_t> (spec.channels));
    // Appends 32 bytes of value 8, the middle panning position.
    out.resize (out.size() + 32, 8);
    for (const auto& sample : spec.samples)
    {
        putText (out, sample.name, 22);
        const auto valueBytes = static_cast<std::uint32_t> (sample.bits / 8);
        // Lengths and loop points are in bytes here, and the loop's end is a position and not a
        // length as in XM.
        put32 (out, static_cast<std::uint32_t> (sample.values.size()) * valueBytes);
        put32 (out, static_cast<std::uint32_t> (sample.loopStart) * valueBytes);
        put32 (out, static_cast<std::uint32_t> (sample.loopEnd) * valueBytes);
        out.push_back (static_cast<std::uint8_t> (sample.finetune));
        out.push_back (static_cast<std::uint8_t> (sample.volume));
        out.push_back (sample.bits == 16 ? 1 : 0);
    }
    // The order table has a fixed 128 entries, here all naming pattern 0.
    out.resize (out.size() + 128, 0);
    // Tracks are stored one after another, 64 rows of three bytes each, where MOD stores a row
    // across its channels.
    for (int c = 0; c < spec.channels; ++c)
    {
        for (int r = 0; r < 64; ++r)
        {
            const auto* cell = cellAt (spec, 0, r, c);
            // 0 means no note, so the lowest note that can be written is 38, stored as 1.
            const int note = cell != nullptr && cell->note > 37 ? cell->note - 37 : 0;
            const int instrument = cell != nullptr ? cell->instrument : 0;
            // Six bits of note, six of instrument, four of effect and eight of parameter: note 61
            // is 24, and with instrument 1 and no effect gives 60 10 00.
            out.push_back (static_cast<std::uint8_t> ((note << 2) | (instrument >> 4)));
            out.push_back (static_cast<std::uint8_t> (((instrument & 0x0f) << 4) | (cell != nullptr ? cell->effect : 0)));
            out.push_back (static_cast<std::uint8_t> (cell != nullptr ? cell->parameter : 0));
        }
    }
    // The pattern lists the tracks its 32 channels play. Tracks count from 1, and 0 is an empty
    // one.
    for (int c = 0; c < 32; ++c)
        put16 (out, c < spec.channels ? static_cast<std::uint32_t> (c + 1) : 0);
    for (const auto& sample : spec.samples)
        appendBytes (out, storedValues (sample, true, true, false));
    return out;
}

// Loading ---------------------------------------------------------------------------------

/** The song of a module that must load. */
inline TrackerSong loadedModule (const Bytes& bytes)
{
    auto read = readTrackerSong (bytes.data(), bytes.size());
    EXPECT_TRUE (read.song) << read.error;
    // `EXPECT_TRUE` records a failure but does not stop the test, so an empty song is returned in
    // place of reading a missing one.
    return read.song ? std::move (*read.song) : TrackerSong {};
}

/** An IT file that the library reads as the newer MPTM format: its version says so, and the
    extension block it points to at the end begins with "228". */
inline Bytes mptmFile()
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    spec.samples = { SampleSpec { "a", rampValues (100) } };
    auto bytes = itFile (spec);
    // Replaces the version words that `itFile` wrote at these two offsets.
    patch16 (bytes, 0x28, 0x0889);
    patch16 (bytes, 0x2a, 0x0888);
    // Must be taken before the block is appended: it is the block's start, which the file's last
    // four bytes then point back to.
    const auto extensions = bytes.size();
    appendBytes (bytes, bytesOf ("228"));
    put32 (bytes, static_cast<std::uint32_t> (extensions));
    return bytes;
}
} // namespace tonvik::test
