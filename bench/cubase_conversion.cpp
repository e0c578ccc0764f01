// A Cubase document of 200 tracks with 50 MIDI parts of 100 notes and 20 controller events
// each, converted and checked, against the same tree written as a DAWproject archive and read
// as a scan reads it: the conversion and check should not be slower than that read.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "../tests/Core/Formats/TreeXml.h"

#include "BenchGoals.h"
#include "ProjectReads.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <string>

namespace
{
// The sizes multiply to 200 * 50 * 100 = 1,000,000 notes and 200 * 50 * 20 = 200,000 controller
// events. The figure names in readSameAsDawProject spell out the note count, so the two must
// change together.
constexpr int tracks = 200;
constexpr int partsPerTrack = 50;
constexpr int notesPerPart = 100;
constexpr int eventsPerPart = 20;
constexpr int reads = 3;

const tonvik::CubaseDocument& benchDocument()
{
    // Built on the first call and then shared by both benchmarks; convertAndCheck fetches it
    // before its clock starts.
    static const tonvik::CubaseDocument document = []
    {
        tonvik::CubaseDocument d;
        d.application = "Cubase Pro";
        d.version = "13.0.41";
        d.tempoPoints.push_back ({});
        d.signatures.push_back ({});
        d.tracks.resize (tracks);
        for (int t = 0; t < tracks; ++t)
        {
            auto& track = d.tracks[static_cast<std::size_t> (t)];
            track.name = "Track " + std::to_string (t);
            track.volume = 0.8;
            track.pan = 0.5;
            track.parts.resize (partsPerTrack);
            for (int p = 0; p < partsPerTrack; ++p)
            {
                auto& part = track.parts[static_cast<std::size_t> (p)];
                // Parts lie end to end: part 3 starts at 23040, where part 2 ends.
                part.start = p * 7680.0;
                part.length = 7680.0;
                // A hundred steps of 76.8 fill the 7680 of the part, so the last note starts at
                // 7603.2.
                for (int n = 0; n < notesPerPart; ++n)
                    part.notes.push_back ({ n * 76.8, 60.0, 36 + n % 48, 40 + n % 80, t % 16, std::nullopt });
                // Twenty steps of 384 fill the part too. The modulo keeps the last value in the
                // MIDI range of 0 to 127: event 19 gives 133 % 128 = 5.
                for (int e = 0; e < eventsPerPart; ++e)
                    part.events.push_back ({ e * 384.0, 0xB0, t % 16, 1 + e % 3, (e * 7) % 128 });
            }
        }
        return d;
    }();
    return document;
}

/** The converted tree as a DAWproject archive in a temporary folder. */
struct BenchArchive
{
    BenchArchive()
    {
        // TemporaryFile picks a name without creating anything, so the folder must exist before
        // the archive is written into it.
        folder.createDirectory();
        const auto conversion = tonvik::convertCubase (benchDocument());
        // Without a project no archive is written, and dawproject names a file that does not
        // exist.
        if (! conversion.project)
            return;
        const auto xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + tonvik::test::xml (*conversion.project);
        juce::ZipFile::Builder builder;
        // The stream copies the XML (the true argument), and the builder takes ownership of the
        // stream.
        builder.addEntry (new juce::MemoryInputStream (xml.data(), xml.size(), true), 1, "project.xml", {});
        juce::FileOutputStream out (dawproject);
        builder.writeToStream (out, nullptr);
    }

    ~BenchArchive() { folder.deleteRecursively(); }

    juce::TemporaryFile temporary { "tonvik-bench-cubase" };
    // Members initialise in declaration order: folder needs temporary, and dawproject needs
    // folder.
    juce::File folder = temporary.getFile();
    juce::File dawproject = folder.getChildFile ("Bench.dawproject");
};

const BenchArchive& benchArchive()
{
    static const BenchArchive archive;
    return archive;
}

void convertAndCheck (benchmark::State& state)
{
    const auto& document = benchDocument();
    const auto startedMs = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        const auto conversion = tonvik::convertCubase (document);
        if (! conversion.project)
        {
            state.SkipWithError (conversion.error.c_str());
            break;
        }
        const auto checked = tonvik::readDawProject (*conversion.project);
        if (! checked.errors.empty())
            state.SkipWithError (checked.errors.front().c_str());
        benchmark::DoNotOptimize (checked);
    }
    // Stored in seconds; readSameAsDawProject recalls it by the same key text.
    tonvik::bench::remember ("cubase conversion", tonvik::bench::msPerIteration (startedMs, state.iterations()) / 1e3);
}

void readSameAsDawProject (benchmark::State& state)
{
    const auto& file = benchArchive().dawproject;
    const auto seconds = tonvik::bench::msPerProjectRead (state, file) / 1e3;
    // Nothing is recalled when convertAndCheck did not run, for example under a benchmark filter;
    // the read is then timed without a comparison.
    if (const auto cubase = tonvik::bench::recalled ("cubase conversion"))
    {
        tonvik::bench::reportFigure ("Cubase conversion of 1,000,000 notes", *cubase * 1e3, "ms");
        // Both times are in seconds: 0.6 s against 0.8 s reports 0.75x, within the limit of 1.0.
        tonvik::bench::reportAtMost ("Cubase conversion of 1,000,000 notes", *cubase / seconds, 1.0, "x",
                                     "the same tree read as a DAWproject");
    }
}
} // namespace

// Benchmarks run in the order they are registered, so the conversion has to come before the read
// that recalls its time.
BENCHMARK (convertAndCheck)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readSameAsDawProject)->Unit (benchmark::kMillisecond)->Iterations (reads);
