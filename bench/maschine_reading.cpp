// Reading Maschine projects as a scan does, against the floor of any reader of them: the container
// walk and one search of the note-list class over the payload. The project is generated: 64
// sounds in four groups, 200 patterns whose 3,200 note lists hold 100,000 notes, 50 scenes
// and a song of 50 sections. It runs 50 times. Goal: the scan's read takes at most three times
// the floor.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineContainer.h"
#include "Core/Formats/Maschine/MaschineConversion.h"
#include "Core/Formats/Maschine/MaschineReader.h"
#include "Core/Formats/Maschine/MaschineValues.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
namespace mb = maschinebytes;

// Builds a synthetic project in memory, writes it to the temporary folder and times two ways of
// going through it, then splits a read into its stages. The generator ties its objects together by
// number: pattern slots name sounds and note lists, scenes name patterns, and sections name
// scenes. containerAndSearch stores its time under "floor" and readAnyProjectFile divides its own
// time by it, so the first has to run before the second. stage shares just the generated file with
// them.
constexpr int reads = 50;
constexpr int groups = 4;
constexpr int soundsPerGroup = 16;
constexpr int patterns = 200;
constexpr int notes = 100000;

mb::Project generatedProject()
{
    mb::Project project;
    const int lists = patterns * soundsPerGroup;
    for (int j = 0; j < lists; ++j)
    {
        mb::List list;
        // List j belongs to pattern j / 16, slot j % 16. The pattern loop below computes the same
        // id from p and s, so both formulas must change together: pattern 2, slot 3 is list 35, id
        // 17000. The highest id, 649800, stays below the pattern ids, which start at 1000000.
        list.id = 10000 + 200 * j;
        // 100000 / 3200 leaves 800 over, so the first 800 lists get 32 notes and the other 2,400
        // get 31, which adds up to exactly 100,000.
        const int count = notes / lists + (j < notes % lists ? 1 : 0);
        for (int n = 0; n < count; ++n)
            list.notes.push_back ({ n * 120, 100, 36 + (j * 7 + n * 5) % 12, 100 });
        project.lists.push_back (list);
    }
    for (int s = 0; s < groups * soundsPerGroup; ++s)
    {
        mb::Sound sound;
        sound.reference = 1000 + 10 * s;
        sound.name = "Sound " + std::to_string (s);
        sound.samples = { "/Samples/sound" + std::to_string (s) + ".wav" };
        sound.volume = 0.75f;
        sound.pan = 0.0f;
        project.sounds.push_back (sound);
    }
    // A group's first number is the reference of its last sound: for group 0 that is 1000 + 10 *
    // 15 = 1150.
    for (int g = 0; g < groups; ++g)
        project.groups.push_back ({ 1000 + 10 * (g * soundsPerGroup + soundsPerGroup - 1), "Group " + std::to_string (g),
                                    1700 + g, 0.75f, 0.0f });
    for (int p = 0; p < patterns; ++p)
    {
        mb::Pattern pattern;
        pattern.id = 1000000 + 100 * p;
        pattern.name = "Pattern " + std::to_string (p);
        // Patterns go round the groups, so pattern 5 belongs to group 1 and its slots name sounds
        // 16 to 31.
        const int g = p % groups;
        for (int s = 0; s < soundsPerGroup; ++s)
            pattern.slots.push_back ({ 1000 + 10 * (g * soundsPerGroup + s), 10000 + 200 * (p * soundsPerGroup + s) });
        project.patterns.push_back (pattern);
    }
    for (int c = 0; c < patterns / groups; ++c)
    {
        mb::Scene scene { 2000000 + 10 * c, "Scene " + std::to_string (c), {} };
        // Scene c takes four consecutive patterns, which belong to four different groups: scene 1
        // holds patterns 4 to 7. Each pattern is thus used by exactly one scene.
        for (int g = 0; g < groups; ++g)
            scene.patterns.push_back (1000000 + 100 * (c * groups + g));
        project.scenes.push_back (scene);
        project.sections.push_back ({ scene.id, 3840 });
    }
    project.sectionObject = 3000000;
    return project;
}

const juce::File& projectFile()
{
    // Generation and writing happen on the first call; later calls return the same File.
    // containerAndSearch makes that call before its clock starts, so the scan's loop, which calls
    // this inside its timing, finds the file ready.
    static const auto file = []
    {
        const auto bytes = mb::file (generatedProject());
        auto written = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 100000 notes.mxprj");
        written.replaceWithData (bytes.data(), bytes.size());
        return written;
    }();
    return file;
}

void containerAndSearch (benchmark::State& state)
{
    juce::MemoryBlock bytes;
    projectFile().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    // The clock starts after loading, so the floor covers work on memory without file access.
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        const auto container = tonvik::maschine::readContainer (data, bytes.getSize());
        // The payload is described by a pointer into bytes and a length, so bytes must outlive it.
        const tonvik::maschine::Bytes payload { data + container.offset, container.size };
        benchmark::DoNotOptimize (tonvik::maschine::findAll (payload, tonvik::maschine::encoded (mb::listClass), 0, payload.size));
    }
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
    state.counters["bytes"] = static_cast<double> (bytes.getSize());
}

void readAnyProjectFile (benchmark::State& state)
{
    const SampleChoiceTable noChoices;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (projectFile(), nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    // If the floor benchmark did not run, there is nothing to divide by and no ratio is reported.
    // A floor of 10 ms and a read of 25 ms give 2.5x, inside the limit of 3.0.
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("Maschine project of 100,000 notes", tonvik::bench::msPerIteration (started, state.iterations()) / *floor,
                                     3.0, "x", "its container walk and note-list search");
}

/** Where the time goes: reading, conversion, check and model. */
void stage (benchmark::State& state)
{
    juce::MemoryBlock bytes;
    projectFile().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    // The inputs of the later stages are prepared before the clock, whichever stage is timed, so a
    // figure covers one stage alone.
    const auto document = *tonvik::readMaschine (data, bytes.getSize()).document;
    const auto conversion = tonvik::convertMaschine (document, {});
    const auto checked = tonvik::readDawProject (*conversion.project);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readMaschine (data, bytes.getSize())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertMaschine (document, {})); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // The order must follow the cases above, with the last label for default. An argument beyond 3
    // would still run the model step but index past this array.
    static constexpr const char* labels[] { "read", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
    tonvik::bench::reportFigure (std::string ("stage: ") + labels[state.range (0)], tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
} // namespace

// Benchmarks run in the order they are registered, which puts the floor before the read that
// recalls it.
BENCHMARK (containerAndSearch)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (5);
