// The samples of MadTracker 2 and OctaMED modules, which the module library plays but does not
// hand out: their own layouts, read beside the library's count of samples and instruments.

#include "Core/Formats/Tracker/ModuleSamples.h"
#include "Core/Formats/Tracker/Mt2MedFixtures.h"
#include "Core/Formats/Tracker/TrackerModule.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tonvik::test;
using namespace tonvik::tracker;

// Opens the module with the library first, because readModuleSamples needs the shape it reports,
// then reads the samples from the same bytes.
ModuleSamples samplesOf (const Bytes& bytes, PcmWanted wanted = PcmWanted::all)
{
    Module module (bytes.data(), bytes.size(), LibrarySamples::skipped);
    return readModuleSamples (bytes.data(), bytes.size(), module.shape(), wanted);
}

TEST (Mt2MedSamples, MadTrackerGroupsMapNotesAndDrumsAndDiskSamplesAreKeptApart)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    auto left = sampleOf (waveValues (300, 2, 30000), 16, 2);
    left.loopStart = 20;
    left.loopEnd = 250;
    spec.samples = { left, sampleOf (waveValues (120, 1, 100), 8, 1), sampleOf (waveValues (50, 1, 90), 8, 1), sampleOf (waveValues (80, 1, 60), 8, 1) };

    Mt2InstrumentSpec split { "split", { { 0, 0 }, { 1, 0 } } };
    // Notes 0 to 47 take group 0 and 48 to 94 take group 1, so both sides of the split can be
    // checked. Note 95 gets 255, which maps it to no group at all.
    for (std::size_t note = 0; note < 96; ++note)
        split.groupMap[note] = note < 48 ? 0 : 1;
    split.groupMap[95] = 255;
    split.ringsOn = true;
    Mt2Options options;
    options.onDisk[2] = "Samples\\kick.wav";
    options.drumSamples = std::array<int, 8> { 3, 3, 3, 3, 3, 3, 3, 1 };
    options.automation = 0x5;
    const auto module = mt2File (spec, { split, mt2PlaysOne ("one", 3) }, options);

    const auto read = samplesOf (module);
    ASSERT_TRUE (read.read);
    // The sample on disk keeps its slot: dropping it would renumber the one behind it, and the
    // maps below name samples by number.
    ASSERT_EQ (read.samples.size(), 4u);
    EXPECT_EQ (read.samples[0].frames, 300u);
    EXPECT_EQ (read.samples[0].pcm, signedPcm (left.values, 16)) << "the right channel is kept as a difference from the left";
    EXPECT_TRUE (read.samples[0].hasLoop);
    EXPECT_EQ (read.samples[0].loopStart, 20u);
    EXPECT_EQ (read.samples[0].loopEnd, 250u);
    EXPECT_EQ (read.samples[1].pcm, signedPcm (spec.samples[1].values, 8));
    EXPECT_EQ (read.samples[2].frames, 0u) << "kept on disk, not in the module";
    EXPECT_TRUE (read.samples[2].pcm.empty());
    EXPECT_EQ (read.samples[3].pcm, signedPcm (spec.samples[3].values, 8)) << "after the file name of the one on disk";

    // The module's two instruments, then the library's eight for the drum channels.
    ASSERT_EQ (read.instruments.size(), 10u);
    // The map is indexed by the library's notes and holds one-based sample numbers, with 0 for
    // none. An MT2 note lands 12 higher: note 47 is at 59 with sample 1, note 48 at 60 with sample
    // 2, and note 95 at 107 with none.
    const auto& map = read.instruments[0].sampleMap;
    EXPECT_EQ (map[11], 0);
    EXPECT_EQ (map[12], 1) << "MT2's first note is the library's C-1";
    EXPECT_EQ (map[59], 1);
    EXPECT_EQ (map[60], 2);
    EXPECT_EQ (map[106], 2);
    EXPECT_EQ (map[107], 0) << "a note without a group";
    EXPECT_TRUE (read.instruments[0].notesKeepSounding);
    EXPECT_EQ (read.instruments[1].sampleMap[60], 4);
    // The eight drum channels follow the two written instruments, at 2 to 9. Drum sample index 3
    // becomes number 4, and the last channel's index 1 becomes number 2.
    EXPECT_EQ (read.instruments[2].sampleMap[0], 4);
    EXPECT_EQ (read.instruments[9].sampleMap[127], 2);

    const auto song = loadedModule (module);
    // Loading the song leaves the empty slot out, but the sample behind it keeps number 4, so a
    // position in the list does not give the number.
    ASSERT_EQ (song.samples.size(), 3u) << "the sample on disk has no audio here";
    EXPECT_EQ (song.samples[2].number, 4u);
}

TEST (Mt2MedSamples, OctaMedOctavesSynthSoundsAndDifferences)
{
    ModuleSpec spec;
    spec.channels = 4;
    spec.cells = { { 0, 0, 0, 61, 1 }, { 0, 1, 1, 61, 3 } };

    // Three octaves, each twice as long as the one before.
    MedInstrumentSpec octaves;
    octaves.type = 2;
    octaves.sample.volume = 50;
    octaves.sample.loopStart = 4;
    octaves.sample.loopEnd = 20;
    octaves.parts = { sampleOf (waveValues (40, 1, 100), 8, 1), sampleOf (waveValues (80, 1, 100), 8, 1), sampleOf (waveValues (160, 1, 100), 8, 1) };
    MedInstrumentSpec synth;
    synth.type = -1;
    MedInstrumentSpec differences { sampleOf (waveValues (200, 2, 20000), 16, 2) };
    differences.delta = true;
    differences.transpose = -12;
    const auto module = medFile (spec, { octaves, synth, differences }, '1');

    const auto read = samplesOf (module);
    ASSERT_TRUE (read.read);
    // Numbers run across instruments and octaves together: 1 to 3 for the octaves, 4 for the synth
    // sound and 5 for the differences.
    ASSERT_EQ (read.samples.size(), 5u) << "the library numbers every octave";
    // The loop is given once, for the shortest octave, and doubles with the length: 4 to 20 of 40
    // frames, 8 to 40 of 80, then 16 to 80 of 160.
    for (std::size_t part = 0; part < 3; ++part)
    {
        EXPECT_EQ (read.samples[part].frames, 40u << part) << part;
        EXPECT_EQ (read.samples[part].pcm, signedPcm (octaves.parts[part].values, 8)) << part;
        EXPECT_EQ (read.samples[part].loopStart, 4u << part) << part;
        EXPECT_EQ (read.samples[part].loopEnd, 20u << part) << part;
        EXPECT_EQ (read.samples[part].defaultVolume, 50u) << part;
    }
    EXPECT_EQ (read.samples[3].frames, 0u) << "a synth sound has no sample";
    EXPECT_EQ (read.samples[4].frames, 200u);
    EXPECT_EQ (read.samples[4].channels, 2);
    EXPECT_EQ (read.samples[4].pcm, signedPcm (differences.sample.values, 16));
    EXPECT_EQ (read.samples[4].rate, 4182u) << "an octave down";

    // A multi-octave instrument makes the library keep instruments.
    ASSERT_EQ (read.instruments.size(), 3u);
    // The longer the sample, the lower its notes: 48 plays the 160 frames, 72 the 80 and 96 the
    // 40. Note 47, below these, maps to sample 1 again.
    const auto& map = read.instruments[0].sampleMap;
    EXPECT_EQ (map[47], 1);
    EXPECT_EQ (map[48], 3);
    EXPECT_EQ (map[72], 2);
    EXPECT_EQ (map[96], 1);
    EXPECT_EQ (map[119], 1);
    EXPECT_EQ (read.instruments[1].sampleMap[60], 0);
    EXPECT_EQ (read.instruments[2].sampleMap[60], 5);

    const auto song = loadedModule (module);
    EXPECT_EQ (song.samples.size(), 4u);
}

TEST (Mt2MedSamples, SamplesBecomeWavFilesAndCutFilesReadWhatTheyHold)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    auto stereo = sampleOf ({ 1000, -1000, 2000, 500, -3000, 3000 }, 16, 2);
    stereo.rate = 44100;
    spec.samples = { stereo };
    const auto mt2 = mt2File (spec, { mt2PlaysOne ("i", 0) });
    const auto wav = tonvik::trackerSampleWav (mt2.data(), mt2.size(), 1);
    ASSERT_TRUE (wav);
    // The header is 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the head of the data
    // chunk. Comparing up to the end also shows that nothing follows the audio of a sample without
    // a loop.
    EXPECT_EQ (Bytes (wav->begin() + 44, wav->end()), signedPcm (stereo.values, 16));

    MedInstrumentSpec looped { sampleOf (waveValues (300, 1, 100), 8, 1) };
    const auto med = medFile (spec, { looped }, '0', { MedExtension { 0, true, 100, 100 } });
    const auto medWav = tonvik::trackerSampleWav (med.data(), med.size(), 1);
    ASSERT_TRUE (medWav);
    // The chunk after the format chunk names itself at 12 + 24 = 36, so the loop has to come
    // before the audio.
    EXPECT_EQ (std::string (medWav->begin() + 36, medWav->begin() + 40), "smpl") << "the extension's loop";

    for (const auto* module : { &mt2, &med })
        for (std::size_t cut = 0; cut < module->size(); cut += 7)
        {
            const Bytes part (module->begin(), module->begin() + static_cast<std::ptrdiff_t> (cut));
            // The shape is written by hand, so the library is not asked to open a truncated
            // module.
            const auto read = readModuleSamples (part.data(), part.size(), { module == &mt2 ? "mt2" : "med", 4, 1, 1, 1 }, PcmWanted::all);
            // Whatever was read, the audio must fill the frames the slot claims: 4 bytes a frame
            // for 16-bit stereo, 1 for 8-bit mono. A cut that yields no slots passes as well.
            for (const auto& slot : read.samples)
                EXPECT_EQ (slot.pcm.size(), slot.frames * static_cast<std::uint64_t> (slot.channels * slot.bits / 8)) << cut;
        }
}
} // namespace
