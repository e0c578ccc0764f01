// What the Music DNA statistics and the extras read cost.
//   - dnaTrends for 12 value metrics over 10,000 songs in three periods (36 permutation tests
//     of 4000 shuffles), against a bare MT19937 shuffle-and-sum loop of the same sizes in the
//     same run: goal at most 1.5 times the bare loop, and no allocation inside the shuffles
//     (the allocations of one whole run are counted);
//   - readDnaExtras for 10,000 songs of a generated library (8 arrangement clips with labels,
//     4 markers and 4 tracks each), beside its four queries stepped bare in one read
//     transaction: goal under 1 s.

#include "GeneratedLibrary.h"
#include "Core/MusicDna/DnaTrends.h"
#include "MusicDna/Reading/DnaExtrasRead.h"

#include "BenchGoals.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>

// The counting operator new below is malloc-based; g++ takes its frees for mismatched ones.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
// The replaced operator new serves the whole program, so this flag limits counting to the window
// BM_DnaTrends opens. Both are atomic because allocations may come from other threads.
std::atomic<bool> countingAllocations { false };
std::atomic<long long> allocations { 0 };
} // namespace

// The standard array form of new forwards to this one, so vectors and arrays are counted alike.
// Memory comes from malloc, and the two deletes below have to match it with free.
void* operator new (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
    // malloc (0) may return null, which would be taken for exhausted memory; asking for one byte
    // gives a real pointer.
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}

namespace
{
using Clock = std::chrono::steady_clock;

// Twelve metrics with three pairs of periods make 36 comparisons, and 4000 shuffles each make
// 144,000 shuffles in a run.
constexpr int songs = 10000;
constexpr int metrics = 12;
constexpr int periods = 3;
constexpr int shuffles = 4000;

std::vector<tonvik::DnaMetric> generatedMetrics()
{
    // The fixed seed gives the same values in every run.
    std::mt19937 values (7);
    std::vector<tonvik::DnaMetric> all (metrics);
    for (int m = 0; m < metrics; ++m)
    {
        all[(std::size_t) m].byPeriod.resize (periods);
        // Songs are dealt out in turn, so the periods hold 3334, 3333 and 3333 values. Each value
        // lies between 60.00 and 179.99 in steps of 0.01.
        for (int s = 0; s < songs; ++s)
            all[(std::size_t) m].byPeriod[(std::size_t) (s % periods)].push_back (60.0 + (double) (values() % 12000) / 100.0);
    }
    return all;
}

/** What any permutation test of these sizes must do at least: shuffle the pair's joined list
    with MT19937 and sum one side, for every comparison. */
long long bareShuffles (const std::vector<tonvik::DnaMetric>& all)
{
    long long counted = 0;
    std::vector<std::int64_t> joined;
    // A pair joins at most 3334 + 3333 = 6667 entries, so the resizes below never allocate again.
    joined.reserve ((std::size_t) songs);
    for (const auto& metric : all)
        for (std::size_t from = 0; from < metric.byPeriod.size(); ++from)
            for (auto to = from + 1; to < metric.byPeriod.size(); ++to)
            {
                const auto nx = metric.byPeriod[from].size();
                const auto n = (std::uint32_t) (nx + metric.byPeriod[to].size());
                joined.resize (n);
                // Indexes stand in for the metric values; the cost of shuffling and summing is
                // what matters here, not a statistical result.
                for (std::uint32_t i = 0; i < n; ++i)
                    joined[i] = (std::int64_t) i;
                // Restarted for each pair, while the 4000 shuffles of a pair go on from one
                // sequence and from the order the last shuffle left.
                std::mt19937 generator (1);
                for (int s = 0; s < shuffles; ++s)
                {
                    // A Fisher-Yates shuffle from the end: position l - 1 is swapped with one of
                    // the first l entries, which takes n - 1 draws for n entries.
                    for (std::uint32_t l = n; l >= 2; --l)
                        std::swap (joined[l - 1], joined[generator() % l]);
                    std::int64_t sum = 0;
                    // After the shuffle the first nx entries are a random choice for one side of
                    // the pair.
                    for (std::size_t i = 0; i < nx; ++i)
                        sum += joined[i];
                    // Makes the returned count depend on each sum, so the compiler cannot drop the
                    // work. The casts keep the product in 64 bits; for nx = 3334 and n = 6667 the
                    // threshold is 11,113,889.
                    counted += sum > (std::int64_t) n * (std::int64_t) nx / 2 ? 1 : 0;
                }
            }
    return counted;
}

void BM_DnaTrends (benchmark::State& state)
{
    const auto all = generatedMetrics();
    double trends = 0, bare = 0;
    long long allocated = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        countingAllocations = true;
        // Cleared after counting is switched on, so that nothing counted earlier remains. The flag
        // goes off again before the total is read, which leaves the allocations of dnaTrends.
        allocations = 0;
        const auto result = tonvik::dnaTrends (all);
        countingAllocations = false;
        allocated = allocations.load();
        trends = std::chrono::duration<double> (Clock::now() - start).count();
        benchmark::DoNotOptimize (result);

        start = Clock::now();
        // The same metrics go through the bare loop in the same iteration, so both times come from
        // the same sizes and machine state.
        benchmark::DoNotOptimize (bareShuffles (all));
        bare = std::chrono::duration<double> (Clock::now() - start).count();
    }
    state.counters["trends_ms"] = trends * 1000.0;
    state.counters["bare_ms"] = bare * 1000.0;
    state.counters["ratio"] = trends / bare;
    state.counters["allocations"] = (double) allocated;
    tonvik::bench::reportAtMost ("trends of 12 metrics over 10,000 songs", trends / bare, 1.5, "x", "the bare loop");
    tonvik::bench::reportFigure ("allocations of one trends run", (double) allocated, "");
}

tonvik::Project generatedSong (int i)
{
    // Eight clips step through six labels, so each song gets all six and two of them twice. The
    // grouped label query in bareQueries returns 6 rows a song, not 8.
    static const char* const labels[] = { "drums", "bass", "pad", "lead", "keys", "vocals" };
    static const char* const sections[] = { "Intro", "Verse", "Chorus", "Outro" };

    tonvik::Project project;
    project.path = "/bench/dna/song " + std::to_string (i) + "/song " + std::to_string (i) + ".dawproject";
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::to_string (i);
    project.timeSigNum = "4";
    project.timeSigDen = "4";
    for (int t = 0; t < 4; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.contentType = t % 2 == 0 ? "notes" : "audio";
    }
    for (int c = 0; c < 8; ++c)
    {
        auto& clip = project.clips.emplace_back();
        clip.trackDawId = "t" + std::to_string (c % 4);
        // Eight clips of 16 beats lie end to end over 128 beats, which is 32 bars of 4/4.
        clip.time = std::to_string (c * 16);
        clip.duration = "16";
        clip.timeUnit = "beats";
        auto& analysis = project.clipAnalyses.emplace_back();
        analysis.labels = tonvik::Value<std::vector<tonvik::LabelFound>>::of (
            { { labels[(i + c) % 6], "clip_name" } }, tonvik::Origin::computed);
    }
    for (int m = 0; m < 4; ++m)
    {
        auto& marker = project.markers.emplace_back();
        // Markers stand 32 beats apart, at 0, 32, 64 and 96, so each section spans two clips, or 8
        // bars.
        marker.time = std::to_string (m * 32);
        marker.name = sections[m];
    }
    return project;
}

struct Library : tonvik::bench::GeneratedLibrary
{
    Library() : GeneratedLibrary ("tonvik-bench-dna")
    {
        // Capturing this is sound here because members are constructed before the constructor's
        // body runs, so refs is ready to be filled.
        write ([this] (TonvikDatabase& writer)
        {
            for (int i = 0; i < songs; ++i)
            {
                DnaSongRef song;
                // The id given by the database ties the reference to its stored project; without
                // it the extras could not be looked up.
                song.projectId = tonvik::bench::writeProject (writer, generatedSong (i));
                // Has to agree with the numerator and denominator that generatedSong stores.
                song.timeSignature = "4/4";
                refs.push_back (song);
            }
        });
    }

    static Library& shared()
    {
        // Declared before the library so that JUCE is still initialised when the library is
        // destroyed.
        static juce::ScopedJuceInitialiser_GUI framework;
        static Library library;
        return library;
    }

    std::vector<DnaSongRef> refs;
};

/** The four statements of the extras read, stepped with every column read and nothing kept. */
juce::String bareQueries (TonvikDatabase& database, const std::vector<DnaSongRef>& refs)
{
    // The ids go into the SQL text itself, as "(1,2,3)", and the list is used by all four queries.
    // Building it is part of the bare time.
    std::string list = "(";
    for (std::size_t i = 0; i < refs.size(); ++i)
        list += (i > 0 ? "," : "") + std::to_string (refs[i].projectId);
    list += ")";
    const std::string queries[] {
        "SELECT project_id,time,duration,time_unit FROM clips WHERE placement='arrangement' AND project_id IN " + list,
        "SELECT project_id,time,name FROM markers WHERE project_id IN " + list,
        "SELECT c.project_id,l.label FROM clip_labels l JOIN clips c ON c.id=l.clip_id WHERE c.project_id IN " + list
            + " GROUP BY c.project_id,l.label",
        "SELECT project_id,content_type FROM tracks WHERE project_id IN " + list,
    };
    // Holds the four queries in one read transaction, so they see the same data.
    database.execute ("BEGIN");
    std::size_t bytes = 0;
    for (const auto& sql : queries)
    {
        TonvikDatabase::Statement statement (database, juce::String (sql));
        while (statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count (statement.stmt); ++column)
                bytes += (std::size_t) sqlite3_column_bytes (statement.stmt, column);
    }
    database.execute ("COMMIT");
    benchmark::DoNotOptimize (bytes);
    return {};
}

void BM_DnaExtras (benchmark::State& state)
{
    // The first use generates and writes the 10,000 songs, before any timing starts.
    auto& library = Library::shared();
    TonvikDatabase database;
    if (! database.open (library.file, TonvikDatabase::Role::Reader))
        state.SkipWithError (database.lastError.toRawUTF8());

    double read = 0, bare = 0;
    // Kept outside the loop because the counters below describe the last read.
    std::vector<DnaSongExtras> extras;
    for (auto _ : state)
    {
        auto start = Clock::now();
        if (auto error = readDnaExtras (database, library.refs, extras, [] { return false; }); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
        // Each pass replaces the time, so the last of the three iterations is reported.
        read = std::chrono::duration<double> (Clock::now() - start).count();

        start = Clock::now();
        bareQueries (database, library.refs);
        bare = std::chrono::duration<double> (Clock::now() - start).count();
    }
    state.counters["read_ms"] = read * 1000.0;
    state.counters["bare_ms"] = bare * 1000.0;
    state.counters["songs"] = (double) extras.size();
    tonvik::bench::reportUnder ("extras of 10,000 songs", read, 1.0, "s");
    // Counts the songs for which a bar count came out, to show that the read had real work to do.
    state.counters["with_bars"] = (double) std::count_if (extras.begin(), extras.end(), [] (const DnaSongExtras& e) { return e.bars.has_value(); });
}
} // namespace

// One iteration is enough for the trends, as it already runs 144,000 shuffles on each side.
BENCHMARK (BM_DnaTrends)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_DnaExtras)->Unit (benchmark::kMillisecond)->Iterations (3);
