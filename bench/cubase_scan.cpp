// The largest Cubase project of the shared fixtures that holds MIDI parts, read 50 times through
// readCubase, against one plain forward search for "Plugin UID" over the same bytes: the reader
// finds the patterns of its whole-file scans in one shared pass, then searches inside channels
// and device runs, and should stay within 10 times that floor. "bytes_per_second" counts the project file.
//
// Then the same project read 50 times through readAnyProjectFile, as a scan reads it, and its
// stages timed one by one (walk, conversion, audio, shared check, shared model): the walk and
// the conversion together should take no longer than the shared check and model of the tree
// they give. A project without parts would measure a tree with nothing in it.
// Fixtures: $TONVIK_FIXTURES, else /work/shared/fixtures.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Cubase/CubaseAudio.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Core/Conversion/ModelConversion.h"

#include "BenchGoals.h"
#include "ProjectReads.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace
{
constexpr int reads = 50;

bool holdsParts (const juce::File& file)
{
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return false;
    const auto read = tonvik::readCubase (static_cast<const std::uint8_t*> (block.getData()), block.getSize());
    return read.document && std::any_of (read.document->tracks.begin(), read.document->tracks.end(),
                                         [] (const tonvik::CubaseTrack& track) { return ! track.parts.empty(); });
}

/** The largest .cpr of the fixtures with MIDI parts; a file that does not exist when there is none. */
const juce::File& largestFile()
{
    static const juce::File largest = []
    {
        const auto* override = std::getenv ("TONVIK_FIXTURES");
        const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
        juce::File found;
        for (const auto* folder : { "cubase-cpr", "cubase-songs" })
            for (const auto& file : fixtures.getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*.cpr"))
                if (file.getSize() > found.getSize() && holdsParts (file))
                    found = file;
        return found;
    }();
    return largest;
}

/** Its bytes; empty when there is none. */
const juce::MemoryBlock& largestProject()
{
    static const juce::MemoryBlock bytes = []
    {
        juce::MemoryBlock block;
        if (largestFile().existsAsFile())
            largestFile().loadFileAsData (block);
        return block;
    }();
    return bytes;
}

double secondsPerIteration (const benchmark::State& state, std::chrono::steady_clock::time_point started)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count() / (double) state.iterations();
}

void report (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (largestProject().getSize()));
}

void plainSearch (benchmark::State& state)
{
    const auto& bytes = largestProject();
    if (bytes.isEmpty())
    {
        state.SkipWithError ("no Cubase project with parts among the fixtures");
        return;
    }
    const auto* first = static_cast<const char*> (bytes.getData());
    const auto* last = first + bytes.getSize();
    constexpr std::string_view key = "Plugin UID";

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        int found = 0;
        for (auto at = std::search (first, last, key.begin(), key.end()); at != last; at = std::search (at + key.size(), last, key.begin(), key.end()))
            ++found;
        benchmark::DoNotOptimize (found);
    }
    tonvik::bench::remember ("search", secondsPerIteration (state, started));
    report (state);
}

void readCubase (benchmark::State& state)
{
    const auto& bytes = largestProject();
    if (bytes.isEmpty())
    {
        state.SkipWithError ("no Cubase project with parts among the fixtures");
        return;
    }

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        auto result = tonvik::readCubase (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        if (! result.document || result.document->devices.empty())
            state.SkipWithError (result.error.empty() ? "the project lost its devices" : result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    const auto seconds = secondsPerIteration (state, started);
    tonvik::bench::reportFigure ("readCubase of the largest shared project", static_cast<double> (bytes.getSize()) / seconds / 1e6, "MB/s");
    if (const auto search = tonvik::bench::recalled ("search"))
        tonvik::bench::reportAtMost ("readCubase of the largest shared project", seconds / *search, 10.0, "x",
                                     "one forward search for \"Plugin UID\"");
    report (state);
}

void wholeRead (benchmark::State& state)
{
    if (! largestFile().existsAsFile())
    {
        state.SkipWithError ("no Cubase project with parts among the fixtures");
        return;
    }
    const auto ms = tonvik::bench::msPerProjectRead (state, largestFile());
    tonvik::bench::reportFigure ("readAnyProjectFile of the largest shared Cubase project", ms, "ms");
    report (state);
}

/** Each stage of the scan's road on the same bytes, with the seconds it took summed over the reads. */
void stages (benchmark::State& state)
{
    const auto& bytes = largestProject();
    if (bytes.isEmpty())
    {
        state.SkipWithError ("no Cubase project with parts among the fixtures");
        return;
    }

    double walk = 0, conversion = 0, audio = 0, check = 0, model = 0;
    const auto lap = [] (double& sum, auto& started)
    {
        const auto now = std::chrono::steady_clock::now();
        sum += std::chrono::duration<double> (now - started).count();
        started = now;
    };
    for (auto _ : state)
    {
        auto started = std::chrono::steady_clock::now();
        auto read = tonvik::readCubase (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        lap (walk, started);
        if (! read.document)
        {
            state.SkipWithError (read.error.c_str());
            return;
        }
        auto converted = tonvik::convertCubase (*read.document);
        lap (conversion, started);
        if (! converted.project)
        {
            state.SkipWithError (converted.error.c_str());
            return;
        }
        auto resolutions = tonvik::resolveCubaseAudio (converted.audioReferences, {});
        const auto audioError = tonvik::applyCubaseAudio (converted.audioReferences, resolutions, converted.tempo, *converted.project,
                                                          converted.findings);
        lap (audio, started);
        const auto checked = tonvik::readDawProject (*converted.project);
        lap (check, started);
        if (! checked.project || ! audioError.empty())
        {
            state.SkipWithError ("the converted project does not pass the check");
            return;
        }
        auto project = tonvik::toProjectModel (*checked.project, nullptr, { largestFile().getFullPathName().toStdString(), "cubase", "00", 0, 0 });
        lap (model, started);
        benchmark::DoNotOptimize (project);
    }

    const auto perRead = [&] (double seconds) { return seconds * 1000.0 / static_cast<double> (state.iterations()); };
    const std::pair<const char*, double> figures[] { { "walk", walk }, { "conversion", conversion }, { "audio", audio },
                                                     { "shared check", check }, { "shared model", model } };
    for (const auto& [stage, seconds] : figures)
        tonvik::bench::reportFigure (std::string ("largest shared Cubase project, ") + stage, perRead (seconds), "ms");
    tonvik::bench::reportAtMost ("largest shared Cubase project, walk and conversion", (walk + conversion) / (check + model), 1.0, "x",
                                 "the shared check and model of the same tree");
    report (state);
}
} // namespace

BENCHMARK (plainSearch)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readCubase)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (wholeRead)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stages)->Unit (benchmark::kMillisecond)->Iterations (reads);
