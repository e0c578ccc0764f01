// Reading a generated REAPER project of 200 tracks and 5,000 MIDI items (8 notes and a
// controller curve each, 25 items per track) as a scan does, against tokenizing the same bytes
// alone, the floor of any reader of the text. Goal: the whole read takes at most 3 times the
// tokenizing. Stages show where the time goes.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
constexpr int trackCount = 200, itemsPerTrack = 25, notesPerItem = 8, reads = 20;

std::string generatedProject()
{
    std::string text = "<REAPER_PROJECT 0.1 \"7.0/macOS-arm64\" 1700000000\n  TEMPO 120 4 4\n";
    for (int t = 0; t < trackCount; ++t)
    {
        text += "  <TRACK {00000000-0000-0000-0000-" + std::to_string (100000000000 + t) + "}\n    NAME \"Track " + std::to_string (t)
              + "\"\n    PEAKCOL 16576\n    VOLPAN 1 0 -1 -1 1\n    MUTESOLO 0 0 0\n    ISBUS 0 0\n    MAINSEND 1 0\n";
        for (int i = 0; i < itemsPerTrack; ++i)
        {
            text += "    <ITEM\n      POSITION " + std::to_string (i * 2) + "\n      LENGTH 2\n      LOOP 1\n      MUTE 0 0\n"
                    "      NAME \"Item " + std::to_string (i) + "\"\n      SOFFS 0 0\n      PLAYRATE 1 1 0 -1 0 0.0025\n"
                    "      <SOURCE MIDI\n        HASDATA 1 960 QN\n        POOLEDEVTS {" + std::to_string (t * itemsPerTrack + i) + "}\n";
            for (int n = 0; n < notesPerItem; ++n)
            {
                const auto key = std::to_string (30 + (t + i + n) % 40);
                text += "        E 0 90 " + key + " 60\n        E 240 80 " + key + " 00\n        E 0 b0 07 " + std::to_string (10 + n) + "\n";
            }
            text += "        E 0 b0 7b 00\n        IGNTEMPO 0 120 4 4\n      >\n    >\n";
        }
        text += "  >\n";
    }
    return text + ">\n";
}

/** The project's text and the file it is read from, made once. */
struct Generated
{
    Generated()
    {
        folder = juce::File::createTempFile ("reaper-bench");
        folder.createDirectory();
        file = folder.getChildFile ("Generated.rpp");
        file.replaceWithData (text.data(), text.size());
    }

    ~Generated() { folder.deleteRecursively(); }

    std::string text = generatedProject();
    juce::File folder, file;
};

const Generated& generated()
{
    static const Generated project;
    return project;
}

void countBytes (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * generated().text.size()));
}

void tokenizeOnly (benchmark::State& state)
{
    const auto& text = generated().text;
    for (auto _ : state)
        benchmark::DoNotOptimize (tonvik::reaper::tokenize (text));
    countBytes (state);
}

void readAnyProjectFile (benchmark::State& state)
{
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (generated().file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    countBytes (state);
}

void stage (benchmark::State& state)
{
    const auto read = tonvik::reaper::read (generated().text);
    const auto conversion = tonvik::reaper::convert (*read.document, "/bench");
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::reaper::read (generated().text)); break;
            case 1: benchmark::DoNotOptimize (tonvik::reaper::convert (*read.document, "/bench")); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "read (tokens, tempo, devices)", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (tokenizeOnly)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (reads);
