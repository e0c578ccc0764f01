// What the Music DNA library read and the figures of one filter cost.
//   - readDnaLibrary of a generated library of 10,000 projects with 100 analysed clips each
//     (1,000,000 clips), 4 tracks, 6 devices and 5 samples: goal at most 3 s, reported beside
//     the same four scans and the project statement stepped bare in the same run, and as the
//     ratio of the two;
//   - dnaFiguresFor of those 10,000 songs for an empty filter: goal at most 100 ms. The songs
//     carry dates over twelve years, so three periods are compared; the same figures without
//     dated songs (no periods, no trend tests) are reported beside;
//   - a DAW toggle as the Music DNA tab makes it, from the loader's new filter to the view data
//     the tab is given: goal 0 SQL statements, and musicDnaViewData at most a quarter of the
//     100 ms bound of dnaFiguresFor; both are timed for the same filter in the same run;
//   - the HTML report of the view data of those 10,000 songs: goal under 1 s and under 5 MB,
//     beside writing the same bytes with a bare loop in the same run;
//   - DnaSummaryPayload::page of that view data with 300 project names: goal under 10 ms.

#include "BenchGoals.h"
#include "GeneratedLibrary.h"
#include "MusicDna/DnaFigures.h"
#include "MusicDna/Reading/DnaLibraryRead.h"
#include "MusicDna/DnaLoader.h"
#include "MusicDna/DnaReport.h"
#include "MusicDna/Summary/DnaSummaryPayload.h"
#include "MusicDna/DnaViewModel.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// 10,000 projects give 1,000,000 clips and 50,000 sample rows. The figure names below spell out
// 10,000 songs, so they must follow a change here.
constexpr int projects = 10000;
constexpr int clipsPerProject = 100;
constexpr int samplesPerProject = 5;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Everything is derived from i by modulo, without random numbers, so each run measures the same
// library.
tonvik::Project generatedProject (int i)
{
    static const char* const formats[] = { "ableton", "reaper", "bitwig", "flstudio", "cubase" };
    static const char* const keys[] = { "A minor", "C major", "E minor", "F major", "D minor" };
    static const char* const instruments[] = { "Serum", "Diva", "Operator", "Kontakt" };
    static const char* const effects[] = { "Pro-Q 3", "Valhalla Room", "EQ Eight", "OTT" };

    tonvik::Project project;
    const auto name = "song " + std::to_string (i);
    project.path = "/bench/dna/" + name + "/" + name + ".x";
    // The format and the key below both follow i % 5, so they move in step: every "reaper" song is
    // in C major. A filter on one DAW therefore leaves a single key and a fifth of the songs.
    project.sourceFormat = formats[i % 5];
    project.sourceChecksum = std::to_string (i);
    // Modified over ten years; a date in the file for most songs, spread over twelve.
    project.sourceModified = 1420070400000LL + (std::int64_t) (i % 3650) * 86400000LL;
    // Every tenth song stays without a date in the file, which leaves 9,000 dated ones. This date
    // counts in seconds (86400 a day), while sourceModified above counts in milliseconds (86400000
    // a day).
    if (i % 10 != 0)
        project.dateInFile = tonvik::Value<tonvik::FileDate>::of ({ 1325376000LL + (std::int64_t) (i % 4380) * 86400LL, 1 });
    // Tempos run from 80 to 169.
    project.tempo = std::to_string (80 + i % 90);
    project.timeSigNum = i % 7 == 0 ? "3" : "4";
    project.timeSigDen = "4";
    project.songKey = tonvik::Value<std::string>::of (keys[i % 5]);
    // Tracks t0 and t2 hold notes, t1 and t3 audio; both content types match the tracks statement
    // in bareScans.
    for (int t = 0; t < 4; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.contentType = t % 2 == 0 ? "notes" : "audio";
    }
    for (int c = 0; c < clipsPerProject; ++c)
    {
        auto& clip = project.clips.emplace_back();
        clip.trackDawId = "t" + std::to_string (c % 4);
        // Clips start 16 beats apart and last 4 to 16 beats, so they never overlap, even across
        // tracks.
        clip.time = std::to_string (c * 16);
        clip.duration = std::to_string (4 + (i + c) % 13);
        clip.timeUnit = "beats";
        // One analysis is appended per clip, which keeps clips and clipAnalyses parallel by index.
        auto& analysis = project.clipAnalyses.emplace_back();
        analysis.noteCount = tonvik::Value<std::int64_t>::of ((i + c) % 40);
        // The same term as the clip's duration, at 960 ticks a beat: a clip of 5 beats has 4800
        // used ticks, so the clip is used over its whole length.
        analysis.usedTicks = tonvik::Value<std::int64_t>::of (960LL * (4 + (i + c) % 13));
    }
    for (int d = 0; d < 6; ++d)
    {
        auto& device = project.devices.emplace_back();
        device.trackDawId = "t" + std::to_string (d % 4);
        device.role = d < 3 ? "instrument" : "audioFX";
        // Three consecutive indexes modulo 4 give three different instruments, then three
        // different effects. Song 0 gets Serum, Diva and Operator, then OTT, Pro-Q 3 and Valhalla
        // Room.
        device.name = d < 3 ? instruments[(i + d) % 4] : effects[(i + d) % 4];
        // The std::string on one side makes this a comparison of text, not of pointers. The format
        // also becomes the prefix of the plugin id, as in "builtin:Operator".
        device.format = device.name == std::string ("Operator") || device.name == std::string ("EQ Eight") ? "builtin" : "vst3";
        device.pluginId = device.format + ":" + device.name;
    }
    return project;
}

struct Library : tonvik::bench::GeneratedLibrary
{
    Library() : GeneratedLibrary ("tonvik-bench-dna-library")
    {
        write ([] (TonvikDatabase& writer)
        {
            // Prepared once and reused for all 50,000 rows, so the SQL is not parsed again for
            // each sample.
            TonvikDatabase::Statement sample (writer, "INSERT INTO samples (project_id, path, file_name, sample_key) VALUES (?1, ?2, 'x.wav', ?3)");
            for (int i = 0; i < projects; ++i)
            {
                // The project row has to be written first, because its id is what the sample rows
                // below refer to.
                const auto id = tonvik::bench::writeProject (writer, generatedProject (i));
                for (int s = 0; s < samplesPerProject; ++s)
                {
                    // Songs share 400 paths, each used by 125 rows. Song 1 takes 7 to 11; song 57
                    // starts at 399 and wraps to 0, 1, 2 and 3.
                    const auto path = "/samples/" + std::to_string ((i * 7 + s) % 400) + ".wav";
                    const auto key = "ext:" + path;
                    sqlite3_bind_int64 (sample.stmt, 1, id);
                    // SQLITE_TRANSIENT makes SQLite copy the text, since the bindings outlast path
                    // and key, which end with this pass of the loop.
                    sqlite3_bind_text (sample.stmt, 2, path.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text (sample.stmt, 3, key.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_step (sample.stmt);
                    // SQLite refuses new bindings on a statement that has been stepped and not
                    // reset, so the next row depends on this.
                    sample.reset();
                }
            }
            // The generated project paths all lie under this folder.
            writer.execute ("INSERT INTO import_folders (path, added_at, last_read_at) VALUES ('/bench/dna', 1700000000000, 0)");
        });
    }

    static Library& shared()
    {
        // Statics are destroyed in reverse order, so declaring the framework first keeps JUCE
        // initialised until the library is gone.
        static juce::ScopedJuceInitialiser_GUI framework;
        static Library library;
        return library;
    }
};

/** The four scans and the project statement of the library read, every column read and
    nothing kept. */
std::size_t bareScans (TonvikDatabase& database)
{
    // INDEXED BY makes SQLite use the named index or fail to prepare the statement, so these scans
    // cannot quietly fall back to another plan.
    static const char* const scans[] {
        "SELECT id,project_id FROM clips INDEXED BY idx_clips_project",
        "SELECT clip_id,note_count FROM clip_analysis INDEXED BY idx_clip_analysis_note_count",
        "SELECT clip_id,used_ticks FROM clip_analysis INDEXED BY idx_clip_analysis_used_ticks",
        "SELECT project_id,COUNT(*) FROM tracks WHERE content_type LIKE '%notes%' OR content_type LIKE '%audio%' GROUP BY project_id",
        "SELECT p.id,p.path,p.source_format,p.source_modified,p.tempo,a.song_key, a.date_in_file,u.user_year,u.dna_excluded,"
        "p.uid,u.favorite, p.time_sig_num,p.time_sig_den,p.time_sig_automated FROM projects p "
        "LEFT JOIN user_project_data u ON u.project_uid=p.uid LEFT JOIN project_analysis a ON a.project_id=p.id "
        "WHERE u.removed_at IS NULL ORDER BY p.id",
    };
    // One transaction around all the scans lets them see the same state of the database and spares
    // a lock for each statement.
    database.execute ("BEGIN");
    std::size_t bytes = 0;
    for (const auto* sql : scans)
    {
        TonvikDatabase::Statement statement (database, sql);
        // A statement that did not prepare is skipped by the null test and adds no bytes.
        while (statement.stmt != nullptr && sqlite3_step (statement.stmt) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count (statement.stmt); ++column)
                bytes += (std::size_t) sqlite3_column_bytes (statement.stmt, column);
    }
    database.execute ("COMMIT");
    return bytes;
}

DnaLibrary& readLibrary (benchmark::State& state)
{
    // Read by the first benchmark that asks and shared by the later ones, which must not change
    // it. If a read left it empty, the next call tries again.
    static DnaLibrary library;
    if (library.projects.empty())
        if (auto error = readDnaLibrary (Library::shared().reader, library, [] { return false; }); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    return library;
}

void BM_DnaLibraryRead (benchmark::State& state)
{
    auto& database = Library::shared().reader;
    double read = 0, bare = 0;
    // Declared outside the loop so that the counters below can report the sizes of the last read.
    DnaLibrary library;
    for (auto _ : state)
    {
        auto start = Clock::now();
        if (auto error = readDnaLibrary (database, library, [] { return false; }); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
        // Overwritten on each pass, so the counters show the last iteration rather than a mean.
        // The read and the bare scans of that iteration follow each other, which makes their ratio
        // comparable.
        read = secondsSince (start);

        start = Clock::now();
        benchmark::DoNotOptimize (bareScans (database));
        bare = secondsSince (start);
    }
    state.counters["read_ms"] = read * 1000.0;
    state.counters["bare_ms"] = bare * 1000.0;
    state.counters["ratio"] = read / bare;
    state.counters["projects"] = (double) library.projects.size();
    state.counters["songs"] = (double) library.songs.size();
    state.counters["devices"] = (double) library.devices.size();
}

void BM_DnaFigures (benchmark::State& state)
{
    const auto& library = readLibrary (state);
    // A copy, because the dates are removed from it while the shared library has to keep its own.
    auto undated = library;
    for (auto& project : undated.projects)
        project.dateInFile.reset();

    // The median of the runs: one run alone swung between 63 and 112 ms on a busy machine.
    std::vector<double> figureRuns, undatedRuns;
    std::size_t periods = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        const auto result = dnaFiguresFor (library, {});
        figureRuns.push_back (secondsSince (start));
        // Taken from the dated run, to show that periods were really compared.
        periods = result.periods.size();

        start = Clock::now();
        benchmark::DoNotOptimize (dnaFiguresFor (undated, {}));
        undatedRuns.push_back (secondsSince (start));
    }
    // Takes the runs by value, so sorting leaves the caller's order alone. With three runs it
    // picks index 1: 63, 112 and 70 ms give 70. No runs give 0.
    const auto median = [] (std::vector<double> runs)
    {
        std::sort (runs.begin(), runs.end());
        return runs.empty() ? 0.0 : runs[runs.size() / 2];
    };
    const auto figures = median (figureRuns);
    const auto withoutPeriods = median (undatedRuns);
    // The dated figures alone are held to the 100 ms goal; the undated ones show what the periods
    // and trend tests add.
    tonvik::bench::reportUnder ("Music DNA figures of 10,000 songs, empty filter", figures * 1000.0, 100.0, "ms");
    tonvik::bench::reportFigure ("the same without dated songs", withoutPeriods * 1000.0, "ms");
    state.counters["figures_ms"] = figures * 1000.0;
    state.counters["without_periods_ms"] = withoutPeriods * 1000.0;
    state.counters["periods"] = (double) periods;
    state.counters["songs"] = (double) library.songs.size();
}
/** Counts the statements every connection opened while it is installed runs. */
std::atomic<int> statementsRun { 0 };

// SQLite calls this for each connection opened while it is registered as an automatic extension.
// It sets a trace that fires when a statement starts to run; returning SQLITE_OK lets the open go
// on.
int countStatements (sqlite3* db, char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2 (db, SQLITE_TRACE_STMT, [] (unsigned, void*, void*, void*) { ++statementsRun; return 0; }, nullptr);
    return SQLITE_OK;
}

void BM_DnaViewData (benchmark::State& state)
{
    const auto& library = readLibrary (state);
    DnaFilter toggled;
    toggled.daws = { "reaper" };

    // Registered just around the loader's construction and first load, so a connection opened
    // there is traced. The shared library's reader was opened earlier by readLibrary and is not
    // counted.
    sqlite3_auto_extension (reinterpret_cast<void (*)()> (countStatements));
    // The callback writes here by reference, so this is declared before the loader and outlives
    // it.
    std::shared_ptr<const DnaFigures> delivered;
    DnaLoader loader (Library::shared().file,
                      [&delivered] (std::int32_t, std::shared_ptr<const DnaFigures> figures, juce::String) { delivered = std::move (figures); },
                      true);
    loader.load (1, {});
    sqlite3_cancel_auto_extension (reinterpret_cast<void (*)()> (countStatements));
    // Tested directly after load returns, so the callback must have delivered by then.
    if (delivered == nullptr)
        state.SkipWithError ("the loader read nothing");

    double toggle = 0, figures = 0, view = 0;
    int statements = 0;
    // Continues from the 1 given to load, so the toggles go out as requests 2, 3 and 4.
    std::int32_t request = 1;
    for (auto _ : state)
    {
        // Cleared per toggle, so the statements of the first load do not count against the goal of
        // 0.
        statementsRun = 0;
        auto start = Clock::now();
        loader.setFilter (++request, toggled);
        if (delivered != nullptr)
            benchmark::DoNotOptimize (musicDnaViewData (*delivered));
        toggle = secondsSince (start);
        statements = statementsRun.load();

        // The same filter computed directly from the library, without the loader, so that figures
        // and view data can be timed apart.
        start = Clock::now();
        const auto computed = dnaFiguresFor (library, toggled);
        figures = secondsSince (start);

        start = Clock::now();
        benchmark::DoNotOptimize (musicDnaViewData (computed));
        view = secondsSince (start);
    }
    state.counters["toggle_ms"] = toggle * 1000.0;
    state.counters["toggle_statements"] = statements;
    state.counters["figures_ms"] = figures * 1000.0;
    state.counters["view_data_ms"] = view * 1000.0;
    // The share of the 100 ms bound: 20 ms gives 0.2, and the goal of a quarter is 0.25.
    state.counters["view_share_of_bound"] = view * 1000.0 / 100.0;
}

void BM_DnaReport (benchmark::State& state)
{
    const auto& library = readLibrary (state);
    // Computed before the loop, so the timing covers writing the report and not the figures behind
    // it.
    const auto view = musicDnaViewData (dnaFiguresFor (library, {}));
    // A name not yet in use, so the recursive delete at the end removes nothing but this
    // benchmark's own files.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-report", "", false);
    folder.createDirectory();

    double report = 0, bare = 0;
    juce::int64 bytes = 0;
    for (auto _ : state)
    {
        juce::String error;
        auto start = Clock::now();
        const auto file = DnaReport::write (folder, view, juce::Time::getCurrentTime(), error, {});
        report = secondsSince (start);
        // A default File stands for failure, with the reason in error.
        if (file == juce::File())
            state.SkipWithError (error.toRawUTF8());
        bytes = file.getSize();

        // The report is read back outside the timing to give the bare loop exactly the same bytes.
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        start = Clock::now();
        {
            // The inner scope closes the stream, and so flushes it, before the time is taken.
            std::ofstream out (folder.getChildFile ("bare.html").getFullPathName().toStdString(), std::ios::binary);
            const auto* p = static_cast<const char*> (data.getData());
            // Writes blocks of 4096 bytes and a shorter last one: 10,000 bytes go out as 4096,
            // 4096 and 1808.
            for (std::size_t done = 0; done < data.getSize(); done += 4096)
                out.write (p + done, (std::streamsize) std::min<std::size_t> (4096, data.getSize() - done));
        }
        bare = secondsSince (start);
    }
    folder.deleteRecursively();
    tonvik::bench::reportUnder ("report of 10,000 songs", report, 1.0, "s");
    tonvik::bench::reportUnder ("report size of 10,000 songs", (double) bytes / (1024.0 * 1024.0), 5.0, "MB");
    tonvik::bench::reportFigure ("the same bytes written by a bare loop", bare * 1000.0, "ms");
    state.counters["report_ms"] = report * 1000.0;
    state.counters["report_mb"] = (double) bytes / (1024.0 * 1024.0);
    state.counters["bare_ms"] = bare * 1000.0;
}

void BM_DnaSummaryPage (benchmark::State& state)
{
    const auto& library = readLibrary (state);
    const auto figures = dnaFiguresFor (library, {});
    const auto view = musicDnaViewData (figures);
    DnaSummaryPayload::Extras extras;
    std::int32_t total = 0;
    extras.projectNames = DnaSummaryPayload::projectNames (figures.songRefs, total);

    double page = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        // The time covers building the page and wrapping it into the request; view and names were
        // prepared before the loop.
        benchmark::DoNotOptimize (DnaSummaryPayload::request (DnaSummaryPayload::page (view, true, extras), "en", "overview"));
        page = secondsSince (start);
    }
    tonvik::bench::reportUnder ("request page with 300 names", page * 1000.0, 10.0, "ms");
    state.counters["page_ms"] = page * 1000.0;
    // The number of names really sent, to compare with the 300 in the figure's name.
    state.counters["names"] = (double) extras.projectNames.size();
}
} // namespace

// The benchmarks that need the library call readLibrary themselves, so each can run alone under a
// filter.
BENCHMARK (BM_DnaLibraryRead)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_DnaFigures)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_DnaViewData)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_DnaReport)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_DnaSummaryPage)->Unit (benchmark::kMillisecond)->Iterations (3);
