// The Filter studio model on 200,000 generated clip rows of 2,000 projects, a quarter of them
// sharing their fingerprint with four other clips:
//   - setRows with the grouping on (the calculation records, then regroup): goal at most 150 ms;
//   - select with the default filters and every count, "Most used" order: goal at most 30 ms.
// Each time is also given as "vsBarePass": its ratio to one bare pass over the same rows that
// copies their clip ids into a hash map, timed in the same iteration, so that the figure says
// something on a slower or busier machine too.
#include "Core/MusicDna/CalcList.h"
#include "FilterStudio/FilterStudioModel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_map>

namespace
{
constexpr int rowCount = 200000;
constexpr int projectCount = 2000;
constexpr int sharedGroupSize = 5;

using Clock = std::chrono::steady_clock;

struct Library
{
    std::vector<TonvikStudioQueries::ClipRow> rows;
    std::vector<TonvikStudioQueries::ProjectCalcs> calcs;
};

const Library& library()
{
    static const Library generated = [] {
        const char* daws[] = { "ableton", "bitwig", "reaper", "flstudio", "logic", "cubase", "studioone", "renoise" };
        const char* keys[] = { "C major", "A minor", "F# minor", "D major", "G major", "E minor" };
        const char* tempos[] = { "120", "128", "90", "174", "100.5", "140" };
        const char* labels[] = { "bass", "drums", "kick", "pad", "keys", "melody", "snare", "synth", "chords", "hihat" };
        const char* sources[] = { "track_name", "clip_name", "notes" };

        Library library;
        library.rows.reserve (rowCount);
        const auto perProject = rowCount / projectCount;
        for (int i = 0; i < rowCount; ++i)
        {
            TonvikStudioQueries::ClipRow row;
            row.clipId = i + 1;
            row.projectId = i / perProject + 1;
            row.name = (i % 13 == 0) ? std::string() : std::string (labels[i % 10]) + " " + std::to_string (i % 977);
            row.trackName = labels[(i / 3) % 10];
            row.kind = i % 9 == 0 ? "audio" : "notes";
            row.application = daws[row.projectId % 8];
            row.usedTicks = 960 * (1 + i % 64);
            row.pitchLow = 36 + i % 24;
            row.pitchHigh = *row.pitchLow + i % 30;
            row.key = keys[i % 6];
            // A quarter of the rows share their fingerprint in groups of five across projects.
            row.fingerprint = i % 4 == 0 ? "shared" + std::to_string ((i / 4) % (rowCount / 4 / sharedGroupSize))
                                         : "own" + std::to_string (i);
            row.keyFits = (1 << (i % 24)) | (1 << ((i * 7) % 24));
            row.noteCount = i % 50 == 0 ? 0 : 4 + i % 40;
            row.timeSigNum = i % 17 == 0 ? "3" : "4";
            row.timeSigDen = "4";
            row.tempo = tempos[row.projectId % 6];
            row.tempoAutomated = row.projectId % 11 == 0;
            row.disabled = i % 23 == 0;
            row.labels = { { labels[i % 10], sources[i % 3] }, { labels[(i / 7) % 10], sources[(i / 5) % 3] } };
            library.rows.push_back (std::move (row));
        }
        for (int p = 1; p <= projectCount; ++p)
        {
            TonvikStudioQueries::ProjectCalcs calcs;
            calcs.projectId = p;
            for (const auto& calc : tonvik::calcsInCode())
                if (p % 19 != 0 || calc.name != "tonart-c")
                    calcs.calcs.push_back ({ calc.name, calc.version });
            library.calcs.push_back (std::move (calcs));
        }
        return library;
    }();
    return generated;
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** The floor any model of these rows pays: one look at every row and a hash map entry. */
double barePassSeconds (const std::vector<TonvikStudioQueries::ClipRow>& rows)
{
    const auto start = Clock::now();
    std::unordered_map<std::int64_t, std::size_t> ids;
    for (std::size_t i = 0; i < rows.size(); ++i)
        ids.emplace (rows[i].clipId, i);
    benchmark::DoNotOptimize (ids);
    return secondsSince (start);
}

void setRowsGrouped (benchmark::State& state)
{
    const auto& generated = library();
    double ratios = 0;
    std::size_t groups = 0;
    for (auto _ : state)
    {
        auto rows = generated.rows;
        FilterStudioModel model;
        const auto bare = barePassSeconds (generated.rows);

        const auto start = Clock::now();
        model.setRows (std::move (rows), generated.calcs, true);
        const auto took = secondsSince (start);

        state.SetIterationTime (took);
        ratios += took / bare;
        groups = model.groups.size();
    }
    state.counters["groups"] = static_cast<double> (groups);
    state.counters["vsBarePass"] = ratios / static_cast<double> (state.iterations());
}

void selectWithCounts (benchmark::State& state)
{
    const auto& generated = library();
    FilterStudioModel model;
    model.setRows (generated.rows, generated.calcs, true);

    double ratios = 0;
    std::size_t shown = 0;
    for (auto _ : state)
    {
        const auto bare = barePassSeconds (model.rows);

        const auto start = Clock::now();
        FilterStudioModel::Counts counts;
        const auto groups = model.select ({}, FilterStudioModel::Sort::mostUsed, counts);
        const auto took = secondsSince (start);
        benchmark::DoNotOptimize (counts);

        state.SetIterationTime (took);
        ratios += took / bare;
        shown = groups.size();
    }
    state.counters["shown"] = static_cast<double> (shown);
    state.counters["vsBarePass"] = ratios / static_cast<double> (state.iterations());
}
} // namespace

BENCHMARK (setRowsGrouped)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10);
BENCHMARK (selectWithCounts)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (20);
