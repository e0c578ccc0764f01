// The project list of a large library: the list model's load, sorts, search and count
// updates, and the project table's row set and paint, on 10,000 generated projects of which
// 3,000 are called "Untitled" and lie in 2,000 folders; with the version groups, the master
// file finder and the wave slices.
#include "Core/Music/VersionGroups.h"
#include "Library/Queries/ProjectListQuery.h"
#include "UI/Library/ProjectTable.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ArrangementWaveSlices.h"
#include "ViewModel/PlayableProbe.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/VersionGroupRows.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int projectCount = 10000, untitledCount = 3000, untitledFolders = 2000;

// Makes the stored rows with a spread of values, gaps included: empty tempos, keys and application
// names, unavailable files and missing samples. The numbers come from a fixed seed and repeat from
// run to run; the uids are new each time.
std::vector<TonvikQueries::ProjectRow> generatedRows()
{
    const char* daws[] = { "Bitwig Studio", "Ableton Live", "REAPER", "", "FL Studio" };
    const char* formats[] = { "dawproject", "ableton", "reaper", "acid", "flstudio" };
    const char* keys[] = { "A minor", "", "C major", "F# minor" };
    std::vector<TonvikQueries::ProjectRow> rows;
    rows.reserve (projectCount);
    juce::Random random (7);
    for (int i = 0; i < projectCount; ++i)
    {
        TonvikQueries::ProjectRow row;
        row.id = i + 1;
        row.uid = juce::Uuid().toDashedString();
        const bool untitled = i < untitledCount;
        row.title = untitled ? juce::String ("Untitled") : "Song " + juce::String (i);
        // The first 3,000 projects share 2,000 folders, so folders 0 to 999 hold two each and the
        // rest one. Projects 5 and 2005, for example, have the same title and the same path.
        row.path = untitled ? "/home/user/Music/Projects/" + juce::String (i % untitledFolders) + "/Untitled/Untitled.dawproject"
                            : "/home/user/Music/Album " + juce::String (i % 97) + "/" + row.title + "/" + row.title + ".dawproject";
        row.sourceFormat = formats[i % 5];
        row.available = i % 50 != 0;
        // The LL is needed: up to 100 million seconds in milliseconds is about 100 billion, which
        // does not fit an int.
        row.sourceModified = 1700000000000LL + random.nextInt (100000000) * 1000LL;
        // Every 40th project has no tempo; the others lie from 60 up to just under 180.
        row.tempo = i % 40 == 0 ? juce::String() : juce::String (60 + random.nextInt (120)) + "." + juce::String (random.nextInt (1000));
        row.tempoAutomated = i % 7 == 0;
        row.timeSigNum = juce::String (i % 11 == 0 ? 6 : 4);
        row.timeSigDen = juce::String (i % 11 == 0 ? 8 : 4);
        row.applicationName = daws[i % 5];
        row.applicationVersion = juce::String (i % 12) + "." + juce::String (i % 5) + "." + juce::String (i % 3);
        row.declaredKey = i % 9 == 0 ? juce::String ("D minor") : juce::String();
        row.songKey = keys[i % 4];
        row.trackCount = random.nextInt (40);
        row.sceneCount = random.nextInt (8);
        row.clipCount = random.nextInt (300);
        row.sampleCount = random.nextInt (60);
        row.missingSampleCount = i % 13 == 0 ? 3 : 0;
        // Integer division: 3 missing samples give 1 that is still missing, and 0 gives 0.
        row.stillMissingCount = row.missingSampleCount / 2;
        rows.push_back (std::move (row));
    }
    return rows;
}

// The rows, the sorted model and the count maps, shared by most benchmarks here. Some of them
// change the model, so what one leaves behind is what the next one starts from.
struct Fixture
{
    static Fixture& shared()
    {
        // Declared before the fixture, so that it starts first and, as statics are destroyed in
        // reverse order, ends last.
        static juce::ScopedJuceInitialiser_GUI framework;
        static Fixture fixture;
        return fixture;
    }

    Fixture() : rows (generatedRows())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        model.setRows (rows);
        model.sortBy (ProjectListModel::Name, true);
        for (const auto& row : rows)
        {
            // Stands for a search that finds a third of the library, 3,333 projects.
            if (row.id % 3 == 0)
                matches.insert (row.id);
            pluginCounts[row.id] = { true, row.id % 2 == 0, (std::int32_t) (row.id % 30), (std::int32_t) (row.id % 4), "plugins" };
            // Every fifth project has no entry at all, which differs from an entry of zero:
            // project 5 is absent, while project 17 is present with 0.
            if (row.id % 5 != 0)
                midiCounts[row.id] = (int) (row.id % 17);
        }
    }

    TonvikLookAndFeel lookAndFeel;
    std::vector<TonvikQueries::ProjectRow> rows;
    ProjectListModel model;
    std::set<std::int64_t> matches;
    std::map<std::int64_t, ProjectPluginCountView> pluginCounts;
    std::map<std::int64_t, int> midiCounts;
};

void BM_SetRows (benchmark::State& state)
{
    auto& f = Fixture::shared();
    for (auto _ : state)
    {
        // A new model in each pass, so each load starts from empty; creating and destroying the
        // model is timed with it.
        ProjectListModel model;
        model.setRows (f.rows);
        benchmark::DoNotOptimize (model.size());
    }
}

void BM_SortBy (benchmark::State& state)
{
    auto& f = Fixture::shared();
    // The argument is the column's number in the enum, given by the range at the registration.
    const auto column = (ProjectListModel::Column) state.range (0);
    bool ascending = true;
    for (auto _ : state)
    {
        // The direction turns over in each pass, so the model is never asked for the order it
        // already has. The last order stays in the shared model for the benchmarks that follow.
        f.model.sortBy (column, ascending);
        ascending = ! ascending;
    }
}

void BM_SetProjectMatches (benchmark::State& state)
{
    auto& f = Fixture::shared();
    for (auto _ : state)
        f.model.setProjectMatches (f.matches);
    // Takes the search away again, because later benchmarks read their rows from the same model
    // and are meant to have all 10,000.
    f.model.setProjectMatches (std::nullopt);
}

void BM_SetPluginCounts (benchmark::State& state)
{
    auto& f = Fixture::shared();
    // The map holds an entry for every project, so this is the full update and not a partial one.
    for (auto _ : state)
        f.model.setPluginCounts (f.pluginCounts);
}

void BM_SetMidiCounts (benchmark::State& state)
{
    auto& f = Fixture::shared();
    for (auto _ : state)
        f.model.setMidiCounts (f.midiCounts);
}

void BM_TableSetRows (benchmark::State& state)
{
    auto& f = Fixture::shared();
    ProjectTable table;
    table.setSize (1280, 800);
    table.setVisible (true);
    // Taken from the model once; the passes copy from it, so the model's own work is not in the
    // figure.
    const auto shown = f.model.orderedRows();
    for (auto _ : state)
    {
        state.PauseTiming();
        // The table is given its rows by move, so each pass needs a copy of its own, made while
        // the clock stands still.
        auto copy = shown;
        state.ResumeTiming();
        table.setRows (std::move (copy));
    }
}

void BM_TablePaint (benchmark::State& state)
{
    auto& f = Fixture::shared();
    ProjectTable table;
    table.setSize (1280, 800);
    table.setVisible (true);
    // The rows are set once before the loop, which leaves only the painting to be measured.
    table.setRows (f.model.orderedRows());
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        table.paintEntireComponent (g, true);
    }
}

// Version groups on the rows the table shows: 3,000 of the 10,000 in groups of three.
void BM_WithVersionGroups (benchmark::State& state)
{
    auto& f = Fixture::shared();
    const auto shown = f.model.orderedRows();
    std::unordered_map<juce::String, std::int64_t> groups;
    for (std::size_t i = 0; i < 3000 && i < shown.size(); ++i)
        groups[shown[i].uid] = (std::int64_t) (i / 3 + 1);
    // Three of the groups are open; the others stay closed.
    const std::set<std::int64_t> open { 1, 2, 3 };
    std::vector<ProjectRowView> grouped;
    for (auto _ : state)
    {
        // Copying the input and freeing the last result are the caller's, not the grouping's.
        state.PauseTiming();
        grouped.clear();
        auto copy = shown;
        state.ResumeTiming();
        grouped = withVersionGroups (std::move (copy), groups, open, {});
    }
}

// The grouping itself on 10,000 projects: 3,000 "Untitled" in 2,000 folders share clips
// with their neighbours, the rest have clips of their own; every tenth shares a checksum.
void BM_VersionGroups (benchmark::State& state)
{
    std::vector<tonvik::VersionInput> inputs;
    for (int i = 0; i < projectCount; ++i)
    {
        tonvik::VersionInput input;
        input.id = i + 1;
        // The same layout as in generatedRows, so projects 5 and 2005 get the same folder and,
        // below, the same name key.
        input.folder = i < untitledCount ? "/home/user/Music/Projects/" + std::to_string (i % untitledFolders) + "/Untitled"
                                         : "/home/user/Music/Album " + std::to_string (i % 97) + "/Song " + std::to_string (i);
        input.nameKey = input.folder + "/" + (i < untitledCount ? std::string ("Untitled") : "Song " + std::to_string (i));
        // The tenth projects share their checksum in pairs: 20 and 30 both divide to 1 and get
        // "sum1". All other checksums are unique.
        input.checksum = i % 10 == 0 ? "sum" + std::to_string (i / 20) : "own" + std::to_string (i);
        // Projects in the same "Untitled" folder get the same number here, and the others their
        // own index. Those begin at 3,000 and the shared numbers end at 1,999, so the two never
        // meet.
        const int shared = i < untitledCount ? i % untitledFolders : i;
        for (int c = 0; c < 40; ++c)
            input.clipHashes.push_back ((c < 20 ? "s" + std::to_string (shared) : "o" + std::to_string (i)) + "-" + std::to_string (c));
        inputs.push_back (std::move (input));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (tonvik::versionGroups (inputs, { 5000, 100'000'000 }).groupOf.size());
}

// The master file finder over 2,000 project folders on disk (a quarter with a Bounces
// folder), every project looked up once on its worker.
void BM_MasterFinder (benchmark::State& state)
{
    // Static, because the library may call the function more than once and writing the folders
    // again would take longer than the lookups.
    static const auto root = []
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-masters", "");
        for (int i = 0; i < 2000; ++i)
        {
            const auto project = folder.getChildFile ("Song " + juce::String (i));
            for (const auto* name : { "Song.als", "Song master.wav", "Song 2.als", "notes.txt", "Song stem 1.wav", "Song stem 2.wav" })
                project.getChildFile (name).create();
            // Every fourth project, 500 in all. create also makes the folders above the file, so
            // Bounces needs no step of its own.
            if (i % 4 == 0)
                project.getChildFile ("Bounces").getChildFile ("Song 2024-01-05.wav").create();
        }
        return folder;
    }();
    // Rises with each pass, and the same number goes to reload, submit and hasOpen, so the wait
    // below is for the lookups of this pass.
    int generation = 0;
    for (auto _ : state)
    {
        PlayableProbe probe;
        probe.reload (++generation);
        for (int i = 0; i < 2000; ++i)
            probe.submit (generation, juce::String (i), root.getChildFile ("Song " + juce::String (i)).getChildFile ("Song.als"), {});
        // The lookups run on the probe's worker, so the pass has to wait until none is open. The
        // sleep makes the figure coarse by about a millisecond, and the worker's effort shows in
        // the wall time, not in this thread's CPU time.
        while (probe.hasOpen (generation))
            juce::Thread::sleep (1);
    }
}

// Wave slices of 500 audio clips: seconds clips cut to their sample, and warped beats clips.
void BM_WaveSlices (benchmark::State& state)
{
    std::vector<TonvikQueries::ArrangementAudioClip> clips;
    for (int i = 0; i < 500; ++i)
    {
        TonvikQueries::ArrangementAudioClip row;
        row.clipId = i + 1;
        // A reference into the row, so everything has to be set through it before the row is moved
        // into the list.
        auto& clip = row.clip;
        // The clips lie end to end: each starts 4 after the one before and lasts 4.
        clip.time = std::to_string (i * 4);
        clip.duration = "4";
        tonvik::Content content;
        content.kind = tonvik::ContentKind::audio;
        content.audioDuration = "10";
        // Even clips are the plain kind, which starts 1 into its audio; odd clips are in beats and
        // carry warp points.
        if (i % 2 == 0)
        {
            clip.timeUnit = "seconds";
            clip.playStart = "1";
        }
        else
        {
            clip.timeUnit = clip.contentTimeUnit = "beats";
            content.warpTimeUnit = "beats";
            content.warpContentTimeUnit = "seconds";
            // Nine points, both ends included: 0.5 beats match 0.3 seconds, so the last point sets
            // beat 4, the end of the clip, at 2.4 seconds.
            for (int w = 0; w <= 8; ++w)
                content.warps.push_back ({ std::to_string (w * 0.5), std::to_string (w * 0.3) });
        }
        clip.contents.push_back (content);
        clips.push_back (std::move (row));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (arrangementWaveSlices (clips, "120", false).size());
}
} // namespace

BENCHMARK (BM_SetRows)->Unit (benchmark::kMillisecond);
// Both ends of the range count, so this makes twelve separate runs, one per column number.
BENCHMARK (BM_SortBy)->Unit (benchmark::kMillisecond)->DenseRange (1, 12);
BENCHMARK (BM_SetProjectMatches)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SetPluginCounts)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SetMidiCounts)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TableSetRows)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TablePaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WithVersionGroups)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VersionGroups)->Unit (benchmark::kMillisecond);
// Fixed at three passes, as each one looks up 2,000 projects on disk.
BENCHMARK (BM_MasterFinder)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_WaveSlices)->Unit (benchmark::kMillisecond);
