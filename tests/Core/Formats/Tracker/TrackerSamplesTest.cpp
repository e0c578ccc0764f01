/*
 * Checks what is read from a module's samples and instruments: frames, rate, volume, PCM bytes and
 * the map from notes to samples. Modules are built with known samples in each format, loaded as a
 * song, and their PCM read separately through the sample readers. The rates worked out for samples
 * are then compared with the pitch openmpt really plays, measured on a looped square wave. Last,
 * the IT decompressor is fed bit streams written by hand, so that each change of code width is
 * known in advance.
 */
#include "Core/Formats/Tracker/ItCompression.h"
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/Mt2MedFixtures.h"
#include "Core/Formats/Tracker/ModuleSamples.h"
#include "Core/Formats/Tracker/TrackerModule.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"
#include "Core/Formats/Tracker/TrackerSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using namespace tonvik::test;


/** Every slot's PCM as the sample readers give it for the module's bytes. */
std::vector<Bytes> readPcm (const Bytes& bytes)
{
    using namespace tonvik::tracker;
    // The library's own samples are skipped, as only the module's shape is needed here; the PCM
    // comes from the readers below.
    Module module (bytes.data(), bytes.size(), LibrarySamples::skipped);
    std::vector<Bytes> pcm;
    // The loop keeps the returned object alive while it runs over its samples, so each slot's PCM
    // can be moved out. Slots keep their place: sample number n is at index n - 1.
    for (auto& slot : readModuleSamples (bytes.data(), bytes.size(), module.shape(), PcmWanted::all).samples)
        pcm.push_back (std::move (slot.pcm));
    return pcm;
}

// Builds the same sample into the named format, so that one table can cover them all. A name that
// matches none of the branches gives an IT, which is how "it" is handled.
Bytes oneSampleModule (const std::string& format, const SampleSpec& sample)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    spec.samples = { sample };
    if (format == "mod")
        return modFile (spec);
    if (format == "s3m")
        return s3mFile (spec);
    if (format == "s3m signed")
        return s3mFile (spec, true);
    if (format == "xm")
    {
        // In an XM the sample belongs to the instrument, so it is passed there and taken out of
        // the spec.
        spec.samples.clear();
        return xmFile (spec, { XmInstrumentSpec { "i", { sample } } });
    }
    if (format == "mtm")
        return mtmFile (spec);
    if (format == "mt2")
    {
        spec.orders = { 0 };
        return mt2File (spec, { mt2PlaysOne ("i", 0) });
    }
    if (format == "med")
        return medFile (spec, { MedInstrumentSpec { sample } });
    if (format == "mmd1")
        return medFile (spec, { MedInstrumentSpec { sample } }, '1');
    return itFile (spec);
}

// The rates in the table follow from the tuning. A MOD or MTM finetune step is an eighth of a
// semitone: 8363 * 2^(5 / 96) is 8670, and -2 gives 8243. An XM semitone has 128 steps, so 12
// semitones up and 16 steps down make 8363 * 2^((12 - 16 / 128) / 12) = 16606. rateStored is true
// where the file holds the rate itself, even a rate of 0.
TEST (TrackerSamples, EachFormatsSampleHeadersAndDataAreRead)
{
    const auto sample = sampleOf;
    struct Case
    {
        const char* format;
        SampleSpec sample;
        std::uint32_t rate;
        bool rateStored;
        std::uint32_t volume;
    };
    auto modSample = sample (rampValues (300), 8, 1);
    modSample.finetune = 5;
    // Above the loudest volume of 64, so 64 is expected back.
    modSample.volume = 70;
    auto s3mStereo = sample (waveValues (500, 2), 16, 2);
    s3mStereo.rate = 22050;
    s3mStereo.volume = 33;
    auto s3mSigned = sample (rampValues (200), 8, 1);
    s3mSigned.rate = 0;
    auto xmTransposed = sample (waveValues (300, 1), 16, 1);
    xmTransposed.relativeNote = 12;
    xmTransposed.finetune = -16;
    auto xmStereo = sample (rampValues (400), 8, 2);
    auto itCompressed16 = sample (waveValues (0x4100, 2), 16, 2);
    itCompressed16.compressed = true;
    itCompressed16.rate = 44100;
    // IT compresses 8-bit data in blocks of 0x8000 values. These 0x8100 run 256 values into a
    // second block, where the decoder has to start afresh.
    auto itCompressed215 = sample (rampValues (0x8100, 11), 8, 1);
    itCompressed215.compressed = true;
    itCompressed215.it215 = true;
    auto itUnsigned = sample (rampValues (250), 8, 1);
    itUnsigned.storedUnsigned = true;
    itUnsigned.rate = 12345;
    auto mtmSample = sample (rampValues (256), 8, 1);
    mtmSample.finetune = -2;
    mtmSample.volume = 48;
    auto mt2Stereo = sample (waveValues (300, 2), 16, 2);
    mt2Stereo.rate = 44100;
    mt2Stereo.volume = 48;
    auto mt2Transposed = sample (rampValues (200), 8, 2);
    mt2Transposed.relativeNote = 12;
    auto medSample = sample (rampValues (300), 8, 1);
    medSample.volume = 40;
    auto medStereo = sample (waveValues (250, 2), 16, 2);

    const Case cases[] = {
        { "mod", modSample, 8670, false, 64 },
        { "s3m", s3mStereo, 22050, true, 33 },
        { "s3m signed", s3mSigned, 0, true, 64 },
        { "xm", xmTransposed, 16606, false, 64 },
        { "xm", xmStereo, 8363, false, 64 },
        { "it", itCompressed16, 44100, true, 64 },
        { "it", itCompressed215, 8363, true, 64 },
        { "it", itUnsigned, 12345, true, 64 },
        { "mtm", mtmSample, 8243, false, 48 },
        { "mt2", mt2Stereo, 44100, false, 48 },
        { "mt2", mt2Transposed, 16726, false, 64 },
        { "med", medSample, 8363, false, 40 },
        { "mmd1", medStereo, 8363, false, 64 },
    };
    for (const auto& c : cases)
    {
        const auto bytes = oneSampleModule (c.format, c.sample);
        const auto song = loadedModule (bytes);
        const auto what = std::string (c.format) + " " + std::to_string (c.sample.bits) + " bit, " + std::to_string (c.sample.channels) + " channels";
        ASSERT_EQ (song.samples.size(), 1u) << what;
        const auto& loadedSample = song.samples[0];
        EXPECT_EQ (loadedSample.frames, c.sample.values.size() / static_cast<std::size_t> (c.sample.channels)) << what;
        EXPECT_EQ (loadedSample.channels, c.sample.channels) << what;
        EXPECT_EQ (loadedSample.bits, c.sample.bits) << what;
        EXPECT_EQ (loadedSample.rate, c.rate) << what;
        EXPECT_EQ (loadedSample.rateStored, c.rateStored) << what;
        EXPECT_EQ (loadedSample.defaultVolume, c.volume) << what;
        const auto pcm = readPcm (bytes);
        // Numbers count from 1, and this guards the index below.
        ASSERT_GE (pcm.size(), loadedSample.number) << what;
        // However the file stores its audio, unsigned or compressed for instance, the readers must
        // hand it out as signed PCM.
        EXPECT_EQ (pcm[loadedSample.number - 1], signedPcm (c.sample.values, c.sample.bits)) << what;
    }
}

TEST (TrackerSamples, OplSamplesMidiInstrumentsAndEmptySlotsCarryNoPcm)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    SampleSpec opl;
    opl.opl = true;
    // Only the OPL slot counts as non-PCM. The empty one is neither counted nor listed, which
    // leaves a single sample.
    spec.samples = { SampleSpec { "pcm", rampValues (100) }, opl, SampleSpec { "empty" } };
    const auto s3m = loadedModule (s3mFile (spec));
    EXPECT_EQ (s3m.nonPcmCount, 1u);
    ASSERT_EQ (s3m.samples.size(), 1u);
    EXPECT_EQ (s3m.samples[0].number, 1u);

    ModuleSpec it;
    it.cells = { { 0, 0, 0, 61, 1 } };
    it.samples = { SampleSpec { "pcm", rampValues (100) } };
    ItInstrumentSpec plays { "plays" };
    plays.sampleMap.fill (1);
    ItInstrumentSpec midi = plays;
    // A MIDI channel makes the instrument count as non-PCM, although its map still names sample 1.
    midi.midiChannel = 5;
    const auto withMidi = loadedModule (itFile (it, { plays, midi }));
    EXPECT_EQ (withMidi.nonPcmCount, 1u);
    EXPECT_EQ (withMidi.instruments.size(), 2u) << "the MIDI instrument keeps its record";
}

TEST (TrackerSamples, InstrumentsMapNotesToUsableSamplesAndSayWhetherNotesRingOn)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    // The note map covers 96 notes and points into the instrument's own samples from 0, while the
    // loaded map has 128 entries holding song-wide numbers from 1, with 0 for nothing. XM note i
    // lands at i + 12, so the split at 48 shows at 60, and the notes from 90, which name the
    // sample without audio, are 0 from 102 on.
    XmInstrumentSpec split { "split", { SampleSpec { "low", rampValues (100) }, SampleSpec { "high", rampValues (80) }, SampleSpec { "none" } } };
    for (std::size_t i = 0; i < 96; ++i)
        split.noteMap[i] = i < 48 ? 0 : (i < 90 ? 1 : 2);
    const auto xm = loadedModule (xmFile (spec, { split, XmInstrumentSpec { "empty" } }));
    EXPECT_TRUE (xm.hasInstruments);
    ASSERT_EQ (xm.instruments.size(), 2u);
    const auto& map = xm.instruments[0].sampleMap;
    EXPECT_EQ (xm.instruments[0].name, "split");
    EXPECT_EQ (map[11], 0) << "below the lowest XM note";
    EXPECT_EQ (map[12], 1) << "XM's first note is the library's C-1";
    EXPECT_EQ (map[59], 1);
    EXPECT_EQ (map[60], 2);
    EXPECT_EQ (map[101], 2);
    EXPECT_EQ (map[102], 0) << "a note of an empty sample plays nothing";
    EXPECT_FALSE (xm.instruments[0].notesKeepSounding);
    EXPECT_EQ (xm.instruments[1].sampleMap, (std::array<std::int32_t, 128> {}));

    ModuleSpec it;
    it.cells = { { 0, 0, 0, 61, 1 } };
    it.samples = { SampleSpec { "a", rampValues (100) }, SampleSpec { "b", rampValues (100) } };
    ItInstrumentSpec ringing { "ringing" };
    ringing.sampleMap.fill (2);
    // Of the two samples none is number 9, so this note has to load as 0.
    ringing.sampleMap[0] = 9;
    // New note action 1 lets the old note continue when a new one starts, which is what
    // notesKeepSounding reports.
    ringing.newNoteAction = 1;
    const auto itSong = loadedModule (itFile (it, { ringing }));
    ASSERT_EQ (itSong.instruments.size(), 1u);
    EXPECT_TRUE (itSong.instruments[0].notesKeepSounding);
    EXPECT_EQ (itSong.instruments[0].sampleMap[0], 0) << "sample 9 does not exist";
    EXPECT_EQ (itSong.instruments[0].sampleMap[119], 2);
    EXPECT_EQ (itSong.instruments[0].sampleMap[120], 0);
}

/** The pitch at which the module library plays a looped square wave of `period` frames at
    C-5, measured from the zero crossings of its output. */
double playedRate (const Bytes& module, int period)
{
    // Declared before the player, which is handed a reference to it, so that it is destroyed after
    // it.
    tonvik::tracker::SilentLog log;
    openmpt::module player (module.data(), module.size(), log, {});
    // A filter length of 1 turns interpolation off, so the edges of the square wave stay sharp and
    // each period has one clear crossing.
    player.set_render_param (openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    constexpr int rate = 48000;
    std::vector<float> sound (rate);
    const auto frames = player.read (rate, sound.size(), sound.data());
    std::vector<double> crossings;
    // Only rising crossings count, one a cycle.
    for (std::size_t i = 1; i < frames; ++i)
        if (sound[i - 1] <= 0 && sound[i] > 0)
            crossings.push_back (static_cast<double> (i));
    // Too few crossings to measure; the 0 then fails the caller's comparison, as with a module
    // that stays silent.
    if (crossings.size() < 10)
        return 0;
    // The first crossing and the last but one are size - 2 cycles apart: ten crossings give 8.
    // Cycles a second times frames a cycle is the sample rate, so about 522.7 cycles of 16 frames
    // are 8363.
    const auto cycles = static_cast<double> (crossings.size() - 2);
    return cycles / ((crossings[crossings.size() - 2] - crossings.front()) / rate) * period;
}

// Half of each period is high and half low, so `period` should be even. The loop spans whole
// periods, which lets its end run into its start without a shortened cycle: 16 * 100 = 1600
// frames.
SampleSpec squareWave (int period, int cycles)
{
    SampleSpec sample;
    sample.name = "square";
    for (int i = 0; i < period * cycles; ++i)
        sample.values.push_back (i % period < period / 2 ? 100 : -100);
    sample.loopStart = 0;
    sample.loopEnd = period * cycles;
    return sample;
}

/** The module's one sample, a square wave of `period` frames, plays at the rate worked out for
    it, within `tolerance`. */
void expectPlayedAtItsRate (const Bytes& module, int period, double tolerance, const std::string& what)
{
    const auto song = loadedModule (module);
    ASSERT_EQ (song.samples.size(), 1u) << what;
    // The tolerance is a share of the rate: 0.001 of 8363 allows about 8 frames a second either
    // way.
    EXPECT_NEAR (playedRate (module, period), song.samples[0].rate, song.samples[0].rate * tolerance) << what;
}

TEST (TrackerSamples, WorkedOutRatesAreTheRatesTheLibraryPlays)
{
    // The player steps the finetune in eighths of its range, so these finetunes are whole steps.
    constexpr int period = 16;
    // The pair -5 and 64 is 4.5 semitones down, 8363 * 2^(-4.5 / 12), about 6449; 3 and -96 is
    // 2.25 up, about 9524.
    for (const auto& [relativeNote, finetune] : { std::pair { 0, 0 }, { 12, 0 }, { -5, 64 }, { 3, -96 } })
    {
        ModuleSpec spec;
        spec.cells = { { 0, 0, 0, 61, 1 } };
        auto sample = squareWave (period, 100);
        sample.relativeNote = relativeNote;
        sample.finetune = finetune;
        expectPlayedAtItsRate (xmFile (spec, { XmInstrumentSpec { "i", { sample } } }), period, 0.001,
                               "XM relative note " + std::to_string (relativeNote) + ", finetune " + std::to_string (finetune));
    }

    // MadTracker 2 tunes a sample by its note and the pitch of the group that plays it.
    for (const auto& [relativeNote, pitch] : { std::pair { 0, 0 }, { 12, 0 }, { -5, 64 }, { 3, -96 } })
    {
        ModuleSpec spec;
        spec.cells = { { 0, 0, 0, 61, 1 } };
        auto sample = squareWave (period, 100);
        sample.relativeNote = relativeNote;
        // Unlike the default of 8363, this shows that the tuning is applied on top of the sample's
        // own rate.
        sample.rate = 22050;
        spec.samples = { sample };
        expectPlayedAtItsRate (mt2File (spec, { mt2PlaysOne ("i", 0, pitch) }), period, 0.001,
                               "MT2 note shifted by " + std::to_string (relativeNote) + ", pitch " + std::to_string (pitch));
    }

    // MOD and OctaMED play by Amiga periods, so only the ratios of their tunings to the plain
    // sample are the worked-out ones.
    struct Tuning
    {
        int transpose, finetune;
    };
    // Plays the untuned module once, then compares how far each tuning shifts the played pitch
    // with how far it shifts the worked-out rate. MOD finetune 7 should raise both by 2^(7 / 96),
    // about 1.052. Here the tolerance applies to the ratio, not to a rate.
    const auto expectRatios = [&] (const char* format, const std::function<Bytes (Tuning)>& module, std::initializer_list<Tuning> tunings) {
        const auto plainModule = module ({ 0, 0 });
        const auto playedPlain = playedRate (plainModule, period);
        const auto plain = loadedModule (plainModule).samples.at (0).rate;
        for (const auto tuning : tunings)
        {
            const auto tuned = module (tuning);
            EXPECT_NEAR (playedRate (tuned, period) / playedPlain, static_cast<double> (loadedModule (tuned).samples.at (0).rate) / plain, 0.004)
                << format << " transpose " << tuning.transpose << ", finetune " << tuning.finetune;
        }
    };
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    // The MOD case uses only the finetune; its tunings leave the transpose at 0.
    expectRatios ("MOD", [&] (Tuning tuning) {
        auto withSample = spec;
        auto sample = squareWave (period, 100);
        sample.finetune = tuning.finetune;
        withSample.samples = { sample };
        return modFile (withSample);
    }, { { 0, 7 }, { 0, -8 }, { 0, 3 } });
    expectRatios ("MED", [&] (Tuning tuning) {
        MedInstrumentSpec instrument { squareWave (period, 100) };
        instrument.transpose = tuning.transpose;
        // The finetune travels in the extension record, the transpose in the instrument. The
        // record's last two values match the wave's loop, 0 to 1600.
        return medFile (spec, { instrument }, '0', { MedExtension { tuning.finetune, true, 0, period * 100 } });
    }, { { 12, 0 }, { -5, 3 }, { 2, -4 } });
}

/** A bit stream written least significant bit first, as the compressed blocks are. */
struct BitStream
{
    Bytes bytes;
    int used = 0;

    // A new byte is opened whenever `used` reaches a multiple of 8, so a code may straddle bytes.
    // After put (5, 9) the bytes are 5 and 0, and the next code starts at bit 1 of the second one.
    // Bits of `value` above `width` are dropped. Returning the stream lets the calls be chained.
    BitStream& put (std::uint32_t value, int width)
    {
        for (int b = 0; b < width; ++b, ++used)
        {
            if (used % 8 == 0)
                bytes.push_back (0);
            bytes.back() |= static_cast<std::uint8_t> (((value >> b) & 1) << (used % 8));
        }
        return *this;
    }

    // A compressed block starts with the length of its stream in 16 bits, not counting those two
    // bytes themselves.
    Bytes block() const
    {
        Bytes out;
        put16 (out, static_cast<std::uint32_t> (bytes.size()));
        appendBytes (out, bytes);
        return out;
    }
};

TEST (TrackerSamples, CompressedDataDecodesThroughEveryWidthAndStopsWhereItBreaksOff)
{
    using tonvik::tracker::decodeItSamples;
    // Codes are differences, and 8-bit blocks start at width 9, where a set top bit means the low
    // bits plus 1 are the new width. In narrow codes the lone top bit is the escape, followed by 3
    // bits; a result at or above the current width is raised by one, since the present width need
    // not be named: 6 + 1 = 7 at width 4 becomes 8. At width 8 the border is 123, so 124 asks for
    // width 1.
    BitStream eight;
    eight.put (5, 9).put (0xfd, 9)          // widest codes: +5, -3
        .put (0x103, 9)                     // a widest code with the top bit: width 4
        .put (2, 4).put (0xf, 4)            // +2, -1
        .put (8, 4).put (6, 3)              // the narrow escape: width 7 + 1
        .put (80, 8)                        // +80
        .put (124, 8)                       // just above the border: width 1
        .put (1, 1).put (4, 3)              // the narrow escape: width 5 + 1
        .put (0x3f, 6);                     // -1
    const auto block = eight.block();

    const auto decoded = decodeItSamples (block.data(), block.size(), 6, false, false);
    // The running sums of +5, -3, +2, -1, +80 and -1; the codes that change the width yield no
    // value.
    EXPECT_EQ (decoded.values, (Bytes { 5, 2, 4, 3, 83, 82 }));
    EXPECT_EQ (decoded.consumed, block.size());
    EXPECT_EQ (decodeItSamples (block.data(), block.size(), 6, false, true).values, (Bytes { 5, 7, 11, 14, 97, 179 }))
        << "the 2.15 form adds the sums up once more";

    // 16-bit blocks start at width 17, and their narrow escape is followed by 4 bits. The sums
    // 1000, 1003 and 3003 come out as little-endian pairs.
    BitStream sixteen;
    sixteen.put (1000, 17).put (0x10004, 17) // +1000, then width 5
        .put (3, 5)                          // +3
        .put (16, 5).put (10, 4)             // the narrow escape: width 11 + 1
        .put (2000, 12);                     // +2000
    const auto wide = sixteen.block();
    EXPECT_EQ (decodeItSamples (wide.data(), wide.size(), 3, true, false).values, (Bytes { 0xe8, 0x03, 0xeb, 0x03, 0xbb, 0x0b }));

    // Without the last two bytes 56 bits of the stream remain. The code for +80 ends at bit 50 and
    // the next one needs 58, so five values are complete.
    EXPECT_EQ (decodeItSamples (block.data(), block.size() - 2, 6, false, false).values.size(), 5u)
        << "a stream cut short gives the values it holds whole";
    EXPECT_TRUE (decodeItSamples (nullptr, 0, 6, false, false).values.empty());
    // All the low bits are set below the top bit, and 0xff plus 1 names no usable width, so
    // decoding stops before the first value.
    const Bytes badWidth = BitStream().put (0x1ff, 9).put (0, 9).block();
    EXPECT_TRUE (decodeItSamples (badWidth.data(), badWidth.size(), 2, false, false).values.empty()) << "width 0 does not exist";
}
} // namespace
