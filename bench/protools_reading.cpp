// Reading a Pro Tools session as a scan does: a generated session of 64 tracks (32 audio, 32
// MIDI) holding 10,000 placements, half of them of 500 regions of 100 audio files (none on disk),
// half of 1,000 MIDI regions whose sources hold 50,000 notes, and the time of each stage of the
// same read. Goal: the session's own reading and conversion together take no longer than the
// shared check and model of the tree they make.
#include "../tests/Core/Formats/ProTools/SessionWriter.h"
#include "BenchGoals.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
namespace pt = tonvik::test::protools;

// An even number of tracks splits evenly in sessionBytes(), where odd track numbers become MIDI
// tracks.
constexpr int tracks = 64;
constexpr int placements = 10000;
constexpr int regionCount = 500;
constexpr int fileCount = 100;
constexpr int midiRegionCount = 1000;
constexpr int notesPerRegion = 50;
constexpr int rounds = 10;

// Built at the first call and kept until the program ends, so the file on disk and the stages in
// memory are read from identical bytes.
const pt::Bytes& sessionBytes()
{
    static const auto bytes = []
    {
        std::vector<pt::File> files;
        for (int f = 0; f < fileCount; ++f)
            files.push_back ({ "Take " + std::to_string (f) + ".wav", 4410000 });
        std::vector<pt::Region> regions;
        // Region r takes file r % 100, so its index stays below fileCount. Offsets reach 49 *
        // 44100 = 2160900 at most, and with a length of 88200 the furthest region ends at 2249100,
        // inside the 4410000 given for each file.
        for (int r = 0; r < regionCount; ++r)
            regions.push_back ({ "Take " + std::to_string (r), static_cast<std::uint32_t> (r % fileCount), 44100u * (r % 50), 88200 });
        std::vector<std::vector<pt::Note>> sources;
        std::vector<pt::MidiRegion> midiRegions;
        // Source r and region r are added in the same round, which is why r serves as the region's
        // source index. Leaving out one of the two would shift later regions onto other notes.
        for (int r = 0; r < midiRegionCount; ++r)
        {
            std::vector<pt::Note> notes;
            // Keys stay within 36 to 95. Notes start 240000 apart and last 120000, so the last
            // one, n = 49, ends at 11880000, before the region's end at 12000000.
            for (int n = 0; n < notesPerRegion; ++n)
                notes.push_back ({ 240000ull * static_cast<std::uint64_t> (n), static_cast<std::uint8_t> (36 + (n + r) % 60), 120000, 100 });
            sources.push_back (std::move (notes));
            midiRegions.push_back ({ "Phrase " + std::to_string (r), static_cast<std::uint32_t> (r), 0, 240000ull * notesPerRegion });
        }
        std::vector<pt::Playlist> audio, midi;
        for (int t = 0; t < tracks; ++t)
        {
            const bool isMidi = t % 2 == 1;
            pt::Playlist list { "Track " + std::to_string (t), {} };
            // Starting at t and stepping by the track count gives each placement number to exactly
            // one track, and p / tracks counts along that track. With p = 130, track 2 gets its
            // third placement at 2 * 88200 = 176400, right where the 88200 long region before it
            // ends.
            for (int p = t; p < placements; p += tracks)
            {
                if (isMidi)
                    list.placements.push_back ({ static_cast<std::uint32_t> (p % midiRegionCount), 960000ull * 4 * static_cast<std::uint64_t> (p / tracks), 0x40 });
                else
                    list.placements.push_back ({ static_cast<std::uint32_t> (p % regionCount), 44100ull * 2 * static_cast<std::uint64_t> (p / tracks) });
            }
            (isMidi ? midi : audio).push_back (std::move (list));
        }
        return pt::session ({ pt::sampleRate (44100), pt::audioFiles (files), pt::regions (regions), pt::playlists (audio),
                              pt::midiEvents (sources), pt::midiRegions (midiRegions), pt::playlists (midi, true),
                              pt::tempo ({ { 0, 120.0 } }), pt::meter ({ { 0, 4, 4 } }) });
    }();
    return bytes;
}

const juce::File& sessionFile()
{
    // The folder and file names are fixed, so a later run replaces the session instead of adding
    // another one.
    static const auto file = []
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench Pro Tools");
        folder.createDirectory();
        auto written = folder.getChildFile ("64 tracks.ptx");
        written.replaceWithData (sessionBytes().data(), sessionBytes().size());
        return written;
    }();
    return file;
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& file = sessionFile();
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        // A read without an error can still drop placements, so the clip count must match exactly
        // before the time means anything.
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty() || result.project.clips.size() != placements)
            state.SkipWithError (result.error.empty() ? "the session lost clips" : result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    state.counters["bytes"] = static_cast<double> (sessionBytes().size());
}

/** Milliseconds per round of one stage. */
template <typename Stage>
double timed (Stage&& stage)
{
    // One clock reading spans all rounds. The stage's return value is not looked at here, so each
    // stage passes its result to DoNotOptimize itself.
    const auto start = tonvik::bench::nowMs();
    for (int i = 0; i < rounds; ++i)
        stage();
    return tonvik::bench::msPerIteration (start, rounds);
}

void stages (benchmark::State& state)
{
    const auto& bytes = sessionBytes();
    // The read result is a temporary, so the document is taken out by value to outlive this
    // statement. Each later stage gets its input ready made, which keeps the cost of the stages
    // before it out of its time.
    const auto document = *tonvik::readProTools (bytes.data(), bytes.size()).document;
    const auto conversion = tonvik::convertProTools (document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    double read = 0, convert = 0, check = 0, model = 0;
    for (auto _ : state)
    {
        read = timed ([&] { benchmark::DoNotOptimize (tonvik::readProTools (bytes.data(), bytes.size())); });
        convert = timed ([&] { benchmark::DoNotOptimize (tonvik::convertProTools (document)); });
        check = timed ([&] { benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); });
        model = timed ([&] { benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); });
    }
    tonvik::bench::reportFigure ("protools document", read, "ms");
    tonvik::bench::reportFigure ("protools conversion", convert, "ms");
    tonvik::bench::reportFigure ("protools check", check, "ms");
    tonvik::bench::reportFigure ("protools model", model, "ms");
    // Both sums are per round, so the units cancel: 3 + 2 ms against 4 + 6 ms gives 0.5, within
    // the goal of 1.0.
    tonvik::bench::reportAtMost ("protools reading and conversion", (read + convert) / (check + model), 1.0, "x", "check and model");
}
} // namespace

BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (rounds);
// One iteration is enough, since timed() already repeats each stage ten times.
BENCHMARK (stages)->Unit (benchmark::kMillisecond)->Iterations (1);
