// Reading a generated Cakewalk .wrk song as a scan does, against the same notes as a
// DAWproject read the same way: 100 tracks of 20 segments of 100 notes each (200,000 notes),
// the DAWproject written from the tree the .wrk read gave the check. Each is read 20 times;
// the time is per read. Goal: the .wrk read is not slower than the DAWproject read.
#include "../tests/Core/Formats/EarlySequencers/WrkBytes.h"
#include "BenchGoals.h"
#include "ProjectReads.h"
#include "DawProjectCopy.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/EarlySequencers/WrkConversion.h"
#include "Core/Formats/EarlySequencers/WrkReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <chrono>

namespace
{
namespace w = tonvik::test::wrk;

// Generates a .wrk song as bytes, writes it to a temporary folder and derives the DAWproject from
// the tree of its own read, so both files come from one source. The two read benchmarks share
// these files, which are made on first use. The .wrk benchmark runs first and leaves its time
// under a name, from which the DAWproject benchmark works out the ratio. A separate benchmark
// keeps the bytes in memory and times each step of the read alone.
constexpr int reads = 20;
constexpr int tracks = 100;
constexpr int segmentsPerTrack = 20;
constexpr int notesPerSegment = 100;
constexpr int notes = tracks * segmentsPerTrack * notesPerSegment;

w::Bytes songBytes()
{
    auto file = w::head();
    w::block (file, 0x0A, w::resolution (120));
    w::block (file, 0x0F, w::tempos ({ { 0, 12000 } }));
    w::block (file, 0x17, w::meters ({ { 0, 4, 2 } }));
    for (int t = 0; t < tracks; ++t)
    {
        // Numbers start at 1 while names start at 0, so "Track 0" has number 1. The segment blocks
        // below repeat this number to name their track.
        const auto number = static_cast<std::uint16_t> (t + 1);
        w::block (file, 0x24, w::track3 ({ number, "Track " + std::to_string (t), static_cast<std::uint8_t> (t % 16) }));
        for (int s = 0; s < segmentsPerTrack; ++s)
        {
            // Segments start 7,680 ticks apart. The last note of a segment starts 99 * 60 = 5,940
            // ticks in, so it comes before the next segment.
            const auto start = static_cast<std::uint32_t> (s * 1920 * 4);
            std::vector<w::Bytes> events;
            // Keys stay within 36 to 95. Steps of 7 visit all 60 keys before one repeats, and the
            // track number shifts the pattern: note 10 of track 5 gets 36 + 75 % 60 = 51.
            for (int n = 0; n < notesPerSegment; ++n)
                events.push_back (w::note (start + static_cast<std::uint32_t> (n * 60), static_cast<std::uint8_t> (36 + (n * 7 + t) % 60), 100, 50));
            // The third value counts segments through the whole song, so it is unique: track 2,
            // segment 3 gets 43.
            w::block (file, 0x31, w::segment (number, start, static_cast<std::uint32_t> (t * segmentsPerTrack + s), "Part", events));
        }
    }
    return w::ended (std::move (file));
}

/** Both songs, written once into a temporary folder. */
struct BenchSongs
{
    // Runs after the member initialisers below have set the paths. If the .wrk read reports an
    // error, it returns early and no DAWproject is written.
    BenchSongs()
    {
        folder.createDirectory();
        const auto bytes = songBytes();
        wrk.replaceWithData (bytes.data(), bytes.size());

        const SampleChoiceTable noChoices;
        tonvik::XmlNode tree;
        if (! ProjectScan::readAnyProjectFile (wrk, nullptr, &noChoices, {}, &tree).error.empty())
            return;
        tonvik::bench::writeDawProjectCopy (tree, dawproject);
    }

    // Empties the folder before the TemporaryFile member is destroyed, since that member deletes
    // its path without recursion.
    ~BenchSongs() { folder.deleteRecursively(); }

    // The order of these members matters, as each initialiser below uses an earlier member.
    juce::TemporaryFile temporary { "tonvik-bench-wrk" };
    juce::File folder = temporary.getFile();
    juce::File wrk = folder.getChildFile ("Bench.wrk");
    juce::File dawproject = folder.getChildFile ("Bench.dawproject");
};

// The songs are built by the first call, made while the arguments of readSong are evaluated and so
// before any timed read. The folder is removed when the program exits.
const BenchSongs& benchSongs()
{
    static const BenchSongs songs;
    return songs;
}

/** Milliseconds per read. */
double readSong (benchmark::State& state, const juce::File& file)
{
    // A null result means the read is good. Any clip count other than 100 * 20 = 2,000 gives the
    // message instead.
    const auto ms = tonvik::bench::msPerProjectRead (state, file, [] (const ProjectScan::FileResult& result) {
        return result.project.clips.size() != static_cast<std::size_t> (tracks * segmentsPerTrack) ? "the song lost clips" : nullptr;
    });
    // Turns milliseconds per read into a rate: 50 ms would give 4,000,000 notes per second.
    state.counters["notes/s"] = notes / (ms / 1000.0);
    return ms;
}

void readWrkSong (benchmark::State& state)
{
    const auto ms = readSong (state, benchSongs().wrk);
    tonvik::bench::remember ("wrk song", ms);
    tonvik::bench::reportFigure (".wrk of 200,000 notes, per read", ms, "ms");
    tonvik::bench::reportFigure (".wrk of 200,000 notes, notes per second", notes / (ms / 1000.0), "notes/s");
}

void readSameAsDawProject (benchmark::State& state)
{
    const auto dawproject = readSong (state, benchSongs().dawproject);
    tonvik::bench::reportFigure ("the same notes as a DAWproject, per read", dawproject, "ms");
    // Without a remembered .wrk time, for example when a filter leaves that benchmark out, no
    // ratio is reported. Below 1.0 the .wrk read is the faster: 40 ms against 50 ms gives 0.8.
    if (const auto wrk = tonvik::bench::recalled ("wrk song"))
        tonvik::bench::reportAtMost (".wrk of 200,000 notes", *wrk / dawproject, 1.0, "x", "the same as a DAWproject");
}
/** Where the time of a .wrk read goes: the reader, the conversion, then the shared check and model. */
void stage (benchmark::State& state)
{
    // Every step runs once before the loop, so each case below has its input ready and times its
    // own step only.
    const auto bytes = songBytes();
    const auto read = tonvik::readWrk (bytes.data(), bytes.size());
    const auto conversion = tonvik::convertWrk (read.document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readWrk (bytes.data(), bytes.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertWrk (read.document)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // Must keep the order of the cases above. A new stage needs a case, a label and a wider
    // DenseRange, because the argument indexes this array directly.
    static constexpr const char* labels[] { "reader", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (5);
BENCHMARK (readWrkSong)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readSameAsDawProject)->Unit (benchmark::kMillisecond)->Iterations (reads);
