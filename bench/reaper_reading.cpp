// Reading a generated REAPER project of 200 tracks and 5,000 MIDI items (8 notes and a
// controller curve each, 25 items per track) as a scan does, against tokenizing the same bytes
// alone, the floor of any reader of the text. Goal: the whole read takes at most 3 times the
// tokenizing. Stages show where the time goes.
// Then a tempo course of 4,000 and of 32,000 points (one every second, square and linear in
// turn, under one track of 64 MIDI items) read as a scan does: goal, reading time grows with the
// points, 32,000 at most 10 times the CPU time of 4,000.
#include "BenchGoals.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <ctime>
#include <map>
#include <string>

namespace
{
// 200 tracks of 25 items make the 5,000 items, and 8 notes in each make 40,000 notes.
constexpr int trackCount = 200, itemsPerTrack = 25, notesPerItem = 8, reads = 20;

std::string generatedProject()
{
    std::string text = "<REAPER_PROJECT 0.1 \"7.0/macOS-arm64\" 1700000000\n  TEMPO 120 4 4\n";
    for (int t = 0; t < trackCount; ++t)
    {
        // The number added to t has twelve digits and keeps them up to track 199, so it fills the
        // last group of the GUID and differs on each track.
        text += "  <TRACK {00000000-0000-0000-0000-" + std::to_string (100000000000 + t) + "}\n    NAME \"Track " + std::to_string (t)
              + "\"\n    PEAKCOL 16576\n    VOLPAN 1 0 -1 -1 1\n    MUTESOLO 0 0 0\n    ISBUS 0 0\n    MAINSEND 1 0\n";
        for (int i = 0; i < itemsPerTrack; ++i)
        {
            // Items are two seconds long and start two seconds apart, so they touch without
            // overlapping. The POOLEDEVTS number differs for each item (track 3, item 4 gives 79),
            // so no two items name the same pool.
            text += "    <ITEM\n      POSITION " + std::to_string (i * 2) + "\n      LENGTH 2\n      LOOP 1\n      MUTE 0 0\n"
                    "      NAME \"Item " + std::to_string (i) + "\"\n      SOFFS 0 0\n      PLAYRATE 1 1 0 -1 0 0.0025\n"
                    "      <SOURCE MIDI\n        HASDATA 1 960 QN\n        POOLEDEVTS {" + std::to_string (t * itemsPerTrack + i) + "}\n";
            for (int n = 0; n < notesPerItem; ++n)
            {
                // The key is printed in decimal but stands where a MIDI byte is written in hex. 30
                // to 69 are two digits either way and stay below 80 hex, so each is a valid data
                // byte.
                const auto key = std::to_string (30 + (t + i + n) % 40);
                text += "        E 0 90 " + key + " 60\n        E 240 80 " + key + " 00\n        E 0 b0 07 " + std::to_string (10 + n) + "\n";
            }
            // The notes add up to 8 * 240 = 1920 ticks, two quarters at 960 per quarter, which
            // last one second at 120 BPM: half the length of the looped item. The closing event is
            // MIDI's all notes off.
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
        // The text is already filled in here, because member initializers run before the
        // constructor's body. createTempFile only picks an unused name, so the folder still has to
        // be made.
        folder = juce::File::createTempFile ("reaper-bench");
        folder.createDirectory();
        file = folder.getChildFile ("Generated.rpp");
        file.replaceWithData (text.data(), text.size());
    }

    // The single instance is a function static, so the folder goes away when the program exits
    // normally.
    ~Generated() { folder.deleteRecursively(); }

    std::string text = generatedProject();
    juce::File folder, file;
};

const Generated& generated()
{
    static const Generated project;
    return project;
}

// Called after the loop, when the iteration count is final. Tokenizing and the whole read both
// count the text's size, so their bytes per second compare directly.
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
    // The inputs of all four stages are made once before the loop, so each stage is timed without
    // the ones it depends on.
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
    // The order must match the cases above. The argument indexes this array directly, so a further
    // stage needs a label as well as a wider DenseRange.
    static constexpr const char* labels[] { "read (tokens, tempo, devices)", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
/** One track of 64 items, four seconds each, under a tempo course of `points` points. */
std::string tempoCourseProject (int points)
{
    std::string text = "<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000\n  TEMPO 120 4 4\n  <TEMPOENVEX\n    ACT 1 -1\n";
    // Tempos stay within 90 to 150 and neighbours always differ, as 37 is no multiple of 61: the
    // first three are 90, 127 and 103.
    for (int i = 0; i < points; ++i)
        text += "    PT " + std::to_string (i) + " " + std::to_string (90 + (i * 37) % 61) + (i % 2 == 0 ? " 0" : " 1") + "\n";
    text += "  >\n  <TRACK\n    NAME Keys\n";
    // The items end at 64 * 4 = 256 seconds whatever the number of points, so only the tempo
    // course grows between the two runs.
    for (int i = 0; i < 64; ++i)
        text += "    <ITEM\n      POSITION " + std::to_string (i * 4) + "\n      LENGTH 4\n      <SOURCE MIDI\n        HASDATA 1 960 QN\n"
                "        E 0 90 3c 60\n        E 480 80 3c 00\n      >\n    >\n";
    return text + "  >\n>\n";
}

// Counts the CPU time of all threads of the process and leaves out time spent waiting, so a busy
// machine or a slow disk disturbs the ratio less than wall time would.
double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1e-9;
}

void tempoCourse (benchmark::State& state)
{
    // Outlives a single call, so the run with 32,000 points can find the figure left by the run
    // with 4,000.
    static std::map<int, double> cpuPerRead;
    const auto points = static_cast<int> (state.range (0));
    const auto text = tempoCourseProject (points);
    const juce::File folder = juce::File::createTempFile ("reaper-tempo-bench");
    folder.createDirectory();
    const auto file = folder.getChildFile ("Course.rpp");
    file.replaceWithData (text.data(), text.size());
    const SampleChoiceTable noChoices;
    const auto read = [&] { return ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {}); };
    const auto probe = read();
    // Checked once before the timing, because a reader that dropped points would look fast. More
    // tempo changes than points are accepted, fewer are not. The folder has no owner that removes
    // it, so this early way out deletes it too.
    if (! probe.error.empty() || probe.project.tempoChanges.size() < static_cast<std::size_t> (points))
    {
        state.SkipWithError ("the generated course does not read with its points");
        folder.deleteRecursively();
        return;
    }

    double cpu = 0;
    int reads = 0;
    for (auto _ : state)
    {
        const auto started = processCpuSeconds();
        // The result is destroyed at the end of this statement, so freeing it counts towards the
        // read.
        benchmark::DoNotOptimize (read());
        cpu += processCpuSeconds() - started;
        ++reads;
    }
    folder.deleteRecursively();
    cpuPerRead[points] = cpu / reads;
    state.counters["cpu_ms"] = cpu / reads * 1000.0;
    // Both figures must exist, since operator[] would insert a zero for a missing one. Eight times
    // the points should cost about 8 times the CPU time if growth is linear and about 64 times if
    // it is quadratic, so 10 tells them apart.
    if (cpuPerRead.count (4000) != 0 && cpuPerRead.count (32000) != 0)
        tonvik::bench::reportAtMost ("REAPER tempo course of 32,000 points against 4,000", cpuPerRead[32000] / cpuPerRead[4000], 10.0,
                                     "x", "the CPU time of 4,000");
}
} // namespace

BENCHMARK (tempoCourse)->Arg (4000)->Arg (32000)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (tokenizeOnly)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (reads);
