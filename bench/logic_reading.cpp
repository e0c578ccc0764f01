// Reading Logic project data as a scan does. The generated project data has 64 instrument tracks
// and 2,000 MIDI regions of 5 notes (10,000 notes), made with the Logic export's own editors; the
// real one is the largest project data of the shared Logic and GarageBand bundles.
// Goal, for both: reading and conversion together take no longer than the shared check and model
// of the same converted tree.
// Fixtures: $TONVIK_FIXTURES, else shared/fixtures beside the checkout.
#include "AudioFixtureFiles.h"
#include "BenchGoals.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "ProjectReads.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
// Makes Logic project data in memory and times its way through read, convert, check and model.
// projectData() feeds stages() through bytes() and, laid out on disk as a bundle,
// readAnyProjectFile(); sharedBundle() takes the same path with data loaded from the fixtures. The
// data sits in function-local statics, so the first call pays for making it, and each benchmark
// makes that call before its timing starts. An empty string stands for failure, which stages() and
// sharedBundle() test before they read.
constexpr int tracks = 64;
constexpr int regions = 2000;
constexpr int notesPerRegion = 5;
// Iterations of readAnyProjectFile only; the other two benchmarks run one iteration and repeat
// inside msOf instead.
constexpr int reads = 10;

// Adds the tracks first, then the regions that name them by number, and serialises the result. If
// either editor fails the string is empty. It is never changed after that, so bytes() can hand out
// a pointer into it.
const std::string& projectData()
{
    static const auto bytes = []
    {
        const auto& templates = tonvik::logicTemplates();
        // A copy, because the editors work on the file they are given and the templates are
        // shared.
        auto file = templates.base;
        std::string error;
        if (! tonvik::addLogicInstrumentTracks (file, templates.oneInstrumentReference, templates.twoInstrumentReference, tracks, error))
            return std::string();
        std::vector<tonvik::LogicRegionSpec> specs;
        for (int r = 0; r < regions; ++r)
        {
            tonvik::LogicRegionSpec spec;
            spec.name = "Region " + std::to_string (r);
            // Regions go round the tracks row by row: r = 130 lands on track 3 (1 + 130 % 64) at
            // position 7680 (130 / 64 = 2, times 3840). 2,000 regions make 31 full rows and 16
            // tracks of another.
            spec.instrumentTrack = 1 + r % tracks;
            spec.position = static_cast<std::uint32_t> (r / tracks) * 3840;
            // The first values run from 0 to 1920, inside the 3840 between two regions of a track.
            // The second stays within 48 to 83 and shifts with r, so neighbouring regions differ.
            for (int n = 0; n < notesPerRegion; ++n)
                spec.notes.push_back ({ static_cast<std::uint32_t> (n * 480), static_cast<std::uint32_t> (48 + (r + n) % 36), 100, 240 });
            specs.push_back (std::move (spec));
        }
        if (! tonvik::fillLogicMidiRegions (file, templates.regionPrototypes, specs, error))
            return std::string();
        return tonvik::writeLogicFile (file);
    }();
    return bytes;
}

// The project scan is given a file rather than bytes, so the data has to lie on disk in a bundle's
// layout. The name in the temp directory is fixed, so a later run replaces the data instead of
// adding another folder.
const juce::File& generatedBundle()
{
    static const auto bundle = []
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 64 tracks.logicx");
        const auto data = folder.getChildFile ("Alternatives/000/ProjectData");
        data.getParentDirectory().createDirectory();
        data.replaceWithData (projectData().data(), projectData().size());
        return folder;
    }();
    return bundle;
}

const std::uint8_t* bytes()
{
    return reinterpret_cast<const std::uint8_t*> (projectData().data());
}

/** Milliseconds per run of `step`, over a few runs. */
template <typename Step>
double msOf (Step step)
{
    // The clock is read around all five runs, not each one: 60 ms in total gives 12 ms per run.
    constexpr int runs = 5;
    const auto started = tonvik::bench::nowMs();
    for (int i = 0; i < runs; ++i)
        step();
    return tonvik::bench::msPerIteration (started, runs);
}

// Every stage gets its input made ahead: the timed conversion uses the document read here, the
// check the tree converted here, the model the project checked here. So no figure contains the
// work of the stage before it.
void stages (benchmark::State& state)
{
    if (projectData().empty())
    {
        state.SkipWithError ("the project data could not be generated");
        return;
    }
    const auto read = tonvik::logic::read (bytes(), projectData().size());
    // Data that lost regions would make the later stages look faster, so any count but 2,000 ends
    // the benchmark before timing.
    if (! read.document || read.document->midiRegions.size() != regions)
    {
        // Static, so the characters behind c_str() outlive the return.
        static const auto why = "the project data does not read back: " + (read.document ? std::to_string (read.document->midiRegions.size()) + " regions" : read.error);
        state.SkipWithError (why.c_str());
        return;
    }
    const auto conversion = tonvik::logic::convert (*read.document, "Logic Pro", "11", "/bench/Song.logicx");
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        // DoNotOptimize makes the result count as used; otherwise the compiler could drop work
        // whose result nobody reads.
        const auto reading = msOf ([&] { benchmark::DoNotOptimize (tonvik::logic::read (bytes(), projectData().size())); });
        const auto converting = msOf ([&] { benchmark::DoNotOptimize (tonvik::logic::convert (*read.document, "Logic Pro", "11", "/bench/Song.logicx")); });
        const auto checking = msOf ([&] { benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); });
        const auto modelling = msOf ([&] { benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); });
        state.counters["read ms"] = reading;
        state.counters["convert ms"] = converting;
        state.counters["check ms"] = checking;
        state.counters["model ms"] = modelling;
        tonvik::bench::reportFigure ("Logic 64 tracks: read", reading, "ms");
        tonvik::bench::reportFigure ("Logic 64 tracks: convert", converting, "ms");
        tonvik::bench::reportFigure ("Logic 64 tracks: check", checking, "ms");
        tonvik::bench::reportFigure ("Logic 64 tracks: model", modelling, "ms");
        // A ratio, so the goal does not depend on how fast the machine is: 3 + 2 ms against 4 + 6
        // ms gives 0.5 x, within the limit of 1.0.
        tonvik::bench::reportAtMost ("Logic 64 tracks, 2,000 regions: read and convert", (reading + converting) / (checking + modelling), 1.0, "x",
                                     "the shared check and model");
    }
    state.counters["bytes"] = static_cast<double> (projectData().size());
}

/** The largest "Alternatives/000/ProjectData" of the shared bundles; empty when they are absent. */
const std::string& largestSharedData()
{
    static const auto bytes = []
    {
        std::filesystem::path largest;
        // Only a strictly larger file replaces the one held, so an empty file is never picked and
        // of two equal ones the first listed stays.
        std::uintmax_t size = 0;
        const auto folder = benchfixtures::fixturesFolder() / "logic-bundles";
        // directory_iterator throws on a missing folder, so a machine without the fixtures is
        // caught here.
        if (std::filesystem::is_directory (folder))
            for (const auto& entry : std::filesystem::directory_iterator (folder))
                if (const auto data = entry.path() / "Alternatives" / "000" / "ProjectData"; std::filesystem::is_regular_file (data))
                    if (const auto bytes = std::filesystem::file_size (data); bytes > size)
                        largest = data, size = bytes;
        juce::MemoryBlock loaded;
        if (largest.empty() || ! juce::File (largest.string()).loadFileAsData (loaded))
            return std::string();
        // The length is passed explicitly because binary data may contain zero bytes, where a
        // plain C string would end.
        return std::string (static_cast<const char*> (loaded.getData()), loaded.getSize());
    }();
    return bytes;
}

void sharedBundle (benchmark::State& state)
{
    const auto& data = largestSharedData();
    if (data.empty())
    {
        state.SkipWithError ("the shared Logic bundles are not on this machine");
        return;
    }
    const auto* start = reinterpret_cast<const std::uint8_t*> (data.data());
    const auto read = tonvik::logic::read (start, data.size());
    if (! read.document)
    {
        state.SkipWithError ("the largest shared bundle does not read");
        return;
    }
    const auto conversion = tonvik::logic::convert (*read.document, "GarageBand", "10", "/bench/Project.band");
    const auto checked = tonvik::readDawProject (*conversion.project);
    // The model stage dereferences checked.project, so a tree that fails the check has to stop
    // here.
    if (! checked.project)
    {
        state.SkipWithError ("the converted tree does not pass the check");
        return;
    }
    for (auto _ : state)
    {
        // Unlike stages(), this times both steps as one: each run converts the document it has
        // just read, and freeing that document counts too.
        const auto readingAndConverting = msOf ([&] {
            const auto again = tonvik::logic::read (start, data.size());
            benchmark::DoNotOptimize (tonvik::logic::convert (*again.document, "GarageBand", "10", "/bench/Project.band"));
        });
        const auto checking = msOf ([&] { benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); });
        const auto modelling = msOf ([&] { benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); });
        state.counters["read and convert ms"] = readingAndConverting;
        state.counters["check ms"] = checking;
        state.counters["model ms"] = modelling;
        tonvik::bench::reportFigure ("Logic largest shared bundle: read and convert", readingAndConverting, "ms");
        tonvik::bench::reportFigure ("Logic largest shared bundle: check and model", checking + modelling, "ms");
        tonvik::bench::reportAtMost ("Logic largest shared bundle: read and convert", readingAndConverting / (checking + modelling), 1.0, "x",
                                     "the shared check and model");
    }
    state.counters["bytes"] = static_cast<double> (data.size());
}

void readAnyProjectFile (benchmark::State& state)
{
    // The lambda judges a scan result: nullptr accepts it, a text says what is wrong. With 64
    // instrument tracks it expects 65.
    const auto ms = tonvik::bench::msPerProjectRead (state, generatedBundle(), [] (const ProjectScan::FileResult& result) -> const char* {
        // The template's audio track comes with the instrument tracks.
        return result.project.tracks.size() == tracks + 1 ? nullptr : "tracks were lost";
    });
    tonvik::bench::reportFigure ("Logic 64 tracks: readAnyProjectFile", ms, "ms");
}
} // namespace

// One iteration is enough here, as the body already averages five runs per stage and would
// otherwise print its figures again each time.
BENCHMARK (stages)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (sharedBundle)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
