// The export road of one stored project of 32 tracks and 20,000 notes into each target (load,
// plan, report, publish), beside the bare writer call on the plan the road builds.
// Goal: each target's whole road under 100 ms; "x_writer" shows what the road adds to its writer.
#include "BenchGoals.h"
#include "WorkFolder.h"

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/Run/DawExportOne.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Report/ExportReport.h"
#include "Export/Reaper/ReaperProjectWriter.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <thread>

namespace
{
constexpr int trackCount = 32;
constexpr int noteCount = 20000;
constexpr int clipsPerTrack = 5;
constexpr int runs = 5;

const juce::File& workFolder()
{
    static const benchWork::WorkFolder work ("tonvik-export-run");
    return work.folder;
}

tonvik::Project largeProject()
{
    tonvik::Project p;
    const auto file = workFolder().getChildFile ("Song.mod");
    file.replaceWithText ("stored");
    p.path = file.getFullPathName().toStdString();
    p.sourceFormat = "tracker";
    p.sourceChecksum = std::string (64, 'a');
    p.sourceModified = 1700000000000;
    p.sourceSize = 6;
    p.tempo = "120";
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    const int perClip = noteCount / trackCount / clipsPerTrack;
    for (int t = 0; t < trackCount; ++t)
    {
        auto& track = p.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = "Keys " + std::to_string (t);
        for (int c = 0; c < clipsPerTrack; ++c)
        {
            tonvik::Clip clip;
            clip.trackDawId = track.dawId;
            clip.name = "Part " + std::to_string (c);
            clip.time = std::to_string (c * perClip / 4);
            clip.duration = std::to_string (perClip / 4);
            clip.timeUnit = "beats";
            tonvik::Content content;
            content.kind = tonvik::ContentKind::notes;
            std::vector<tonvik::UsedNote> used;
            for (int n = 0; n < perClip; ++n)
            {
                tonvik::Note note;
                note.time = juce::String (n * 0.25).toStdString();
                note.duration = "0.2";
                note.key = std::to_string (36 + (n * 7) % 60);
                content.notes.push_back (note);
                tonvik::UsedNote u;
                u.time = n * 240;
                u.duration = 192;
                u.key = 36 + (n * 7) % 60;
                // No velocity: the report then has a notice line per note, its largest form.
                u.channel = 0;
                used.push_back (u);
            }
            clip.contents.push_back (content);
            tonvik::ClipAnalysis analysis;
            analysis.noteCount = tonvik::Value<std::int64_t>::of (perClip, tonvik::Origin::computed);
            analysis.usedTicks = tonvik::Value<std::int64_t>::of (perClip * 240, tonvik::Origin::computed);
            analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (used), tonvik::Origin::computed);
            p.clips.push_back (clip);
            p.clipAnalyses.push_back (analysis);
        }
    }
    return p;
}

struct Library
{
    juce::File database;
    std::int64_t projectId = 0;
    TonvikDatabase reader;
};

Library& library()
{
    static Library l;
    static const bool made = []
    {
        l.database = workFolder().getChildFile ("data/tonvik.db");
        TonvikDatabase writer;
        if (writer.open (l.database, TonvikDatabase::Role::Writer))
        {
            writer.execute ("BEGIN IMMEDIATE");
            ProjectWriter::Result stored;
            const auto error = ProjectWriter::write (writer, largeProject(), stored);
            writer.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK");
            l.projectId = stored.projectId;
        }
        return true;
    }();
    juce::ignoreUnused (made);
    return l;
}

/** What SQLite alone takes to give the rows of the project's clips, their analyses and the
    ids and kinds of their contents, each column touched once: no code of ours. The load reads
    these rows and more, so no load can take less. */
double clipRowsFloorMilliseconds (TonvikDatabase& reader, std::int64_t projectId)
{
    const char* const statements[] = {
        "SELECT c.*, ca.* FROM clips c LEFT JOIN clip_analysis ca ON ca.clip_id = c.id WHERE c.project_id = ?1 ORDER BY c.id",
        "SELECT co.id, co.clip_id, co.kind FROM contents co JOIN clips c ON c.id = co.clip_id WHERE c.project_id = ?1 ORDER BY c.id, co.position",
    };
    std::int64_t touched = 0;
    const auto milliseconds = benchWork::medianMilliseconds (
        [&]
        {
            reader.execute ("BEGIN");
            for (const auto* sql : statements)
            {
                TonvikDatabase::Statement statement (reader, sql);
                if (statement.stmt == nullptr)
                    continue;
                sqlite3_bind_int64 (statement.stmt, 1, projectId);
                while (sqlite3_step (statement.stmt) == SQLITE_ROW)
                    for (int column = 0; column < sqlite3_column_count (statement.stmt); ++column)
                        touched += sqlite3_column_type (statement.stmt, column) == SQLITE_BLOB
                                       ? (std::int64_t) sqlite3_column_bytes (statement.stmt, column)
                                       : (std::int64_t) (sqlite3_column_text (statement.stmt, column) != nullptr);
            }
            reader.execute ("COMMIT");
        },
        runs);
    benchmark::DoNotOptimize (touched);
    return milliseconds;
}

/** The bare writer's own time on a thread started for it, with the plan the calling thread
    made: what any road pays to hand its stages from one thread to another. */
double writerOnNewThreadMilliseconds (const std::function<void()>& bare)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        double elapsed = 0;
        std::thread other ([&]
        {
            const auto started = std::chrono::steady_clock::now();
            bare();
            elapsed = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
        });
        other.join();
        times.push_back (elapsed);
    }
    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}

void roadAgainstWriter (benchmark::State& state, tonvikExportRun::Format format, const char* name)
{
    auto& l = library();
    if (l.projectId == 0 || ! l.reader.open (l.database, TonvikDatabase::Role::Reader))
    {
        state.SkipWithError ("the library could not be made");
        return;
    }
    // The road's own load and plan: sounding notes kept apart from the analyses.
    tonvik::Project project;
    tonvikExport::SoundingNoteLists soundingNotes;
    const auto load = [&]
    {
        return TonvikQueries::loadArrangementExportProject (l.reader, (long long) l.projectId, project,
                                                            TonvikQueries::NoteTexts::whereSoundingNotesMissing, &soundingNotes);
    };
    if (load().isNotEmpty())
    {
        state.SkipWithError ("the project could not be loaded");
        return;
    }
    const auto plan = tonvikExport::buildArrangementPlan (project, soundingNotes, tonvikExport::exportRunSwitches (false));
    {
        tonvik::Project whole;
        TonvikQueries::loadArrangementExportProject (l.reader, (long long) l.projectId, whole);
        if (tonvikExport::buildArrangementPlan (whole, tonvikExport::exportRunSwitches (false)) != plan)
        {
            state.SkipWithError ("the plan of the notes kept apart differs from the plan of the whole project");
            return;
        }
    }

    const auto target = workFolder().getChildFile ("target");
    tonvikExportRun::DawProjectRequest request;
    request.projectId = l.projectId;
    request.name = "Song";
    request.targetFolder = target;
    request.dataFolder = l.database.getParentDirectory();
    request.format = format;
    request.copySamples = false;
    target.deleteRecursively();
    target.createDirectory();
    // Each run publishes a new bracket-numbered folder beside the last, as a user's second export does.
    const auto road = [&]
    {
        return tonvikExportRun::exportDawProject (l.reader, request, [] { return false; }, {}, {});
    };
    const auto writerFile = workFolder().getChildFile (juce::String ("bare") + tonvikExportRun::formatExtension (format));
    const auto bare = [&]
    {
        writerFile.deleteRecursively();
        switch (format)
        {
            case tonvikExportRun::Format::reaper:         writeReaperProject (plan, writerFile); break;
            case tonvikExportRun::Format::dawProject:     writeDawProject (plan, writerFile, DawProjectSampleMode::Reference); break;
            case tonvikExportRun::Format::abletonLiveSet: writeAbletonSet (plan, writerFile, abletonSetTemplateText()); break;
            case tonvikExportRun::Format::flStudio:       writeFlStudioProject (plan, writerFile, workFolder()); break;
            case tonvikExportRun::Format::logicPro:       writeLogicProject (plan, "Song", writerFile); break;
        }
    };

    const auto probe = road();
    // Logic counts what it wrote as items of its own.
    if (probe.error.isNotEmpty() || (format != tonvikExportRun::Format::logicPro && probe.notesWritten != noteCount))
    {
        state.SkipWithError ("the project was not exported whole");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (road());

    const auto writer = benchWork::medianMilliseconds (bare, runs);
    const auto whole = benchWork::medianMilliseconds ([&] { road(); }, runs);
    // What the road adds to its writer, a step at a time: the load, the plan and the report.
    state.counters["load_ms"] = benchWork::medianMilliseconds ([&] { load(); }, runs);
    state.counters["plan_ms"] = benchWork::medianMilliseconds (
        [&]
        {
            benchmark::DoNotOptimize (
                tonvikExport::buildArrangementPlan (project, soundingNotes, tonvikExport::exportRunSwitches (false)));
        },
        runs);
    // The report of the plan's own notices and omitted items, without the writer's.
    const auto reportFile = workFolder().getChildFile ("report.txt");
    state.counters["report_ms"] = benchWork::medianMilliseconds (
        [&]
        {
            tonvik::writeDawExportReport (reportFile, format, false, probe, probe.pluginsIncluded, probe.pluginsOmitted, plan,
                                          plan.omitted, tonvik::ExportReportHeaderInfo());
        },
        runs);
    if (format == tonvikExportRun::Format::reaper)
    {
        // The two floors of the road beside its writer: the rows its load reads, and the
        // hand-over a road that overlaps its stages on two threads pays.
        state.counters["rows_floor_ms"] = clipRowsFloorMilliseconds (l.reader, l.projectId);
        state.counters["writer_new_thread_ms"] = writerOnNewThreadMilliseconds (bare);
        tonvik::bench::reportFigure (std::string (name) + " road: SQLite alone giving the clip rows", state.counters["rows_floor_ms"], "ms");
        tonvik::bench::reportFigure (std::string (name) + " road: the bare writer on a thread started for it", state.counters["writer_new_thread_ms"], "ms");
    }
    state.counters["writer_ms"] = writer;
    state.counters["road_ms"] = whole;
    state.counters["x_writer"] = whole / writer;
    tonvik::bench::reportUnder (std::string (name) + " export of 20,000 notes, whole", whole, 100, "ms");
    l.reader.close();
}

void reaperRoad (benchmark::State& state)
{
    roadAgainstWriter (state, tonvikExportRun::Format::reaper, "REAPER");
}

void dawProjectRoad (benchmark::State& state)
{
    roadAgainstWriter (state, tonvikExportRun::Format::dawProject, "DAWproject");
}

void liveRoad (benchmark::State& state)
{
    roadAgainstWriter (state, tonvikExportRun::Format::abletonLiveSet, "Ableton Live Set");
}

void flStudioRoad (benchmark::State& state)
{
    roadAgainstWriter (state, tonvikExportRun::Format::flStudio, "FL Studio");
}

void logicRoad (benchmark::State& state)
{
    roadAgainstWriter (state, tonvikExportRun::Format::logicPro, "Logic Pro");
}
} // namespace

BENCHMARK (reaperRoad)->Unit (benchmark::kMillisecond)->Iterations (runs);
BENCHMARK (dawProjectRoad)->Unit (benchmark::kMillisecond)->Iterations (runs);
BENCHMARK (liveRoad)->Unit (benchmark::kMillisecond)->Iterations (runs);
BENCHMARK (flStudioRoad)->Unit (benchmark::kMillisecond)->Iterations (runs);
BENCHMARK (logicRoad)->Unit (benchmark::kMillisecond)->Iterations (runs);
