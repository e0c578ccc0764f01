// What reading the library back costs, on a library of 10,000 generated projects written by
// ProjectWriter plus one large project of 200 tracks and 5,000 clips (every fifth an audio
// clip, each with its analysis row):
//   - the whole project list (loadAllProjects), goal under 300 ms;
//   - one page of a name search, for a word in many names and for a rare one, goal under 20 ms;
//   - the project page of the large project (loadProjectView), goal under 200 ms.
// Each is timed on a reader connection, as the message thread reads.

#include "GeneratedLibrary.h"
#include "LargeProject.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Queries/Queries.h"

#include "BenchGoals.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace
{
using tonvik::bench::analysisFor;
using tonvik::bench::audioClip;
using tonvik::bench::notesClip;

constexpr int smallProjects = 10000;

// The modulus 20 in smallProject is the length of this list, so both change together. A word heads
// the titles of 500 of the 10,000 projects and also names tracks and clips.
const char* const words[] = { "Bass", "Kick", "Snare", "Pad", "Lead", "Vocal", "Chords", "Arp", "Strings", "Brass",
                              "Hats", "Perc", "Sub", "Pluck", "Keys", "Guitar", "Piano", "Organ", "Choir", "Noise" };

// Derives a whole project from its number, so every run stores the same library. Project 4711 is
// titled "Perc song 4711" and lies in folder 55, because 4711 % 20 is 11 and 4711 % 97 is 55.
tonvik::Project smallProject (int i)
{
    tonvik::Project project;
    project.path = "/bench/library/" + std::to_string (i % 97) + "/song " + std::to_string (i) + ".dawproject";
    project.sourceFormat = i % 3 == 0 ? "reaper" : "dawproject";
    project.sourceChecksum = std::to_string (i);
    project.title = std::string (words[i % 20]) + " song " + std::to_string (i);
    project.tempo = "120";
    for (int t = 0; t < 6; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = std::string (words[(i + t) % 20]) + " " + std::to_string (t);
        // Clips and analyses are pushed in step, so an analysis has the same index as its clip. A
        // clip added without its analysis would shift the pairs after it.
        project.clips.push_back (notesClip (track.dawId, "n" + std::to_string (t), words[(i * 7 + t) % 20], t * 16, 8));
        // The factor 7 is larger than the highest track index, 5, so no fingerprint repeats
        // between projects: project 1 has fp7 to fp12 and project 2 starts at fp14.
        project.clipAnalyses.push_back (analysisFor (8, "fp" + std::to_string (i * 7 + t)));
    }
    // One audio clip on the first track. The small projects name just 20 sample files between
    // them, so each file is used by 500 projects.
    project.clips.push_back (audioClip ("t0", "a", "/bench/samples/" + std::string (words[i % 20]) + ".wav", 0));
    project.clipAnalyses.push_back (analysisFor (0, "none"));
    project.calcs = { { "notenzahl", 1 }, { "fingerabdruck", 1 } };
    return project;
}

/** The generated library, written once for all benchmarks of the run. */
struct Library : tonvik::bench::GeneratedLibrary
{
    Library() : GeneratedLibrary ("tonvik-bench-queries")
    {
        write ([this] (TonvikDatabase& writer)
        {
            for (int i = 0; i < smallProjects; ++i)
                tonvik::bench::writeProject (writer, smallProject (i));
            // The id is kept because the page benchmark opens this project by it. The path depends
            // on the track alone, so audio clips of one track share a file.
            largeId = tonvik::bench::writeProject (
                writer, tonvik::bench::largeProject ([] (int track, int) { return "/bench/samples/s" + std::to_string (track) + ".wav"; }));
        });
    }

    // The first benchmark to call this pays for writing the library. Callers fetch it before they
    // read the clock, which keeps that cost out of their figures. The framework is declared first
    // and therefore outlives the library at exit.
    static Library& shared()
    {
        static juce::ScopedJuceInitialiser_GUI framework;
        static Library library;
        return library;
    }

    std::int64_t largeId = 0;
};

void BM_WholeProjectList (benchmark::State& state)
{
    auto& library = Library::shared();
    std::vector<TonvikQueries::ProjectRow> rows;
    const auto started = tonvik::bench::nowMs();
    // An empty error string means success. The rows live outside the loop, so the counter below
    // shows what the last pass loaded.
    for (auto _ : state)
        if (auto error = TonvikQueries::loadAllProjects (library.reader, rows); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    state.counters["projects"] = (double) rows.size();
    tonvik::bench::reportUnder ("whole project list", tonvik::bench::msPerIteration (started, state.iterations()), 300.0, "ms");
}

// The text comes from the BENCHMARK_CAPTURE lines at the end; every other field of the search
// keeps its default.
void BM_NameSearch (benchmark::State& state, const char* text)
{
    auto& library = Library::shared();
    TonvikQueries::NameSearch search;
    search.text = text;
    std::vector<TonvikQueries::SearchHit> hits;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
        if (auto error = TonvikQueries::searchByName (library.reader, search, hits); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    state.counters["hits"] = (double) hits.size();
    tonvik::bench::reportUnder ("name search \"" + std::string (text) + "\"", tonvik::bench::msPerIteration (started, state.iterations()),
                                20.0, "ms");
}

void BM_LargeProjectPage (benchmark::State& state)
{
    auto& library = Library::shared();
    TonvikQueries::ProjectViewRows rows;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
        if (auto error = TonvikQueries::loadProjectView (library.reader, library.largeId, rows, 24000); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    tonvik::bench::reportUnder ("page of the large project", tonvik::bench::msPerIteration (started, state.iterations()), 200.0, "ms");
    // The counters are set after the report, so counting is not part of the reported time. They
    // show how much the timed page held, including how many clips came back with a file share.
    state.counters["clips"] = (double) rows.arrClips.size();
    state.counters["noteClips"] = (double) rows.clipLibrary.size();
    state.counters["fileShares"] = (double) std::count_if (rows.arrClips.begin(), rows.arrClips.end(),
                                                           [] (const auto& clip) { return clip.fileShare.has_value(); });
}
} // namespace

BENCHMARK (BM_WholeProjectList)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_NameSearch, common_word, "bass")->Unit (benchmark::kMillisecond);
// Numbers stop at 9999, so among the small projects just one title contains "song 4711".
BENCHMARK_CAPTURE (BM_NameSearch, rare_word, "song 4711")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LargeProjectPage)->Unit (benchmark::kMillisecond);
