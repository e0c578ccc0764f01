// The REAPER project writer on a plan of 64 MIDI tracks with 200,000 notes in five sections
// each, written ten times, against the floor of any writer of the same file: a bare loop that
// writes the written file's lines, each followed by CR LF, into a file.
// Goal: the writer takes at most three times its floor; the "x_floor" counter is the ratio.
#include "BenchGoals.h"
#include "WorkFolder.h"

#include "Export/Reaper/ReaperProjectWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace
{
constexpr int trackCount = 64;
constexpr int noteCount = 200000;
constexpr int sectionsPerTrack = 5;
constexpr int runs = 10;

const juce::File& workFolder()
{
    static const benchWork::WorkFolder work ("tonvik-reaper-writer");
    return work.folder;
}

std::string numbered (const char* prefix, int n)
{
    std::string text (prefix);
    text += std::to_string (n);
    return text;
}

const tonvikExport::Plan& largePlan()
{
    static const auto plan = []
    {
        tonvikExport::Plan p;
        p.complete = true;
        p.baseTempo = 120;
        p.numerator = 4;
        p.denominator = 4;
        // Both divisions must come out even: 200000 / 64 = 3125 notes per track and 3125 / 5 = 625
        // per section. A remainder would be cut off, and the check of notesWritten against
        // noteCount would then stop the benchmark.
        const int perTrack = noteCount / trackCount;
        const int perSection = perTrack / sectionsPerTrack;

        for (int t = 0; t < trackCount; ++t)
        {
            tonvikExport::Track track;
            track.name = numbered ("Keys ", t);
            track.id = numbered ("t", t);

            for (int s = 0; s < sectionsPerTrack; ++s)
            {
                const double start = s * perSection * 0.25;
                track.midiSections.push_back ({ start, start + perSection * 0.25, numbered ("Part ", s), "#336699", false });

                // Notes last 0.2 and start 0.25 apart, so none overlaps the next. Keys run from 36
                // to 95 and the next value from 64 to 123, both within MIDI's 0 to 127.
                for (int n = 0; n < perSection; ++n)
                    track.notes.push_back ({ start + n * 0.25, 0.2, 36 + (n * 7) % 60, 64 + n % 60, t % 16, false, s });
            }

            p.tracks.push_back (std::move (track));
        }

        return p;
    }();
    return plan;
}

// Writer and floor are both measured through this one function, so their ratio compares like with
// like.
double millisecondsOf (const std::function<void()>& work)
{
    return benchWork::medianMilliseconds (work, runs);
}

void lineLoop (const std::vector<std::string>& lines, const juce::File& file)
{
    // A JUCE output stream opens an existing file at its end, so without this each run would add
    // to the file of the run before.
    file.deleteFile();
    juce::FileOutputStream out (file, 1 << 16);

    for (const auto& line : lines)
    {
        out.write (line.data(), line.size());
        out.write ("\r\n", 2);
    }
}

void reaperWriterAgainstLineLoop (benchmark::State& state)
{
    const auto& plan = largePlan();
    const auto target = workFolder().getChildFile ("Song.rpp");
    // This first write proves the plan is written whole and also makes the file whose lines the
    // floor copies, so it must come before the split.
    const auto probe = writeReaperProject (plan, target);

    if (! probe.error.empty() || probe.notesWritten != noteCount)
    {
        state.SkipWithError ("the plan was not written whole");
        return;
    }

    juce::StringArray split;
    // Splitting removes the line ends, which lineLoop writes back. Converting to std::string here
    // keeps that work out of the floor's time.
    split.addLines (target.loadFileAsString());
    std::vector<std::string> lines;
    for (const auto& line : split)
        lines.push_back (line.toStdString());
    // Empty lines at the end would add line ends to the floor's file.
    while (! lines.empty() && lines.back().empty())
        lines.pop_back();

    const auto floor = millisecondsOf ([&] { lineLoop (lines, workFolder().getChildFile ("floor.rpp")); });

    for (auto _ : state)
        benchmark::DoNotOptimize (writeReaperProject (plan, target));

    // Measured apart from the loop above, which only feeds the library's own report.
    const auto writer = millisecondsOf ([&] { writeReaperProject (plan, target); });
    state.counters["floor_ms"] = floor;
    state.counters["writer_ms"] = writer;
    state.counters["x_floor"] = writer / floor;
    state.counters["file_mb"] = (double) target.getSize() / 1048576.0;
    // 30 ms against a floor of 12 ms would give 2.5, within the goal.
    tonvik::bench::reportAtMost ("REAPER project of 200,000 notes", writer / floor, 3.0, "x", "a bare line loop of the same file");
}
} // namespace

BENCHMARK (reaperWriterAgainstLineLoop)->Unit (benchmark::kMillisecond)->Iterations (runs);
