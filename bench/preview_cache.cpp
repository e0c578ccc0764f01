// What a plugin sound preview costs before any plugin runs:
//   - a preview that is in the cache already (renderPreviewSound: its key from the plugin
//     binary's size and date and the notes, then the file's presence), goal under 10 ms, and no
//     render child may start;
//   - the first note clip of one track with its notes (readExportSoundClipNotes), as the MIDI
//     drag of a sound reads it on the message thread, on a library of 10,000 generated projects,
//     goal under 20 ms. The same pick seeded from every note clip of the library is timed beside
//     it as a plain figure.

#include "GeneratedLibrary.h"
#include "LargeProject.h"
#include "Library/Database/StatementBind.h"
#include "Plugins/ExportSounds/ExportSoundClipNotes.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "Plugins/Preview/PreviewRender.h"

#include "BenchGoals.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace
{
constexpr int libraryProjects = 10000;
constexpr int tracksPerProject = 6;

void BM_CachedPreview (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-preview", "");
    tonvik::PreviewRenderInput input;
    input.cacheFolder = folder.getChildFile ("preview_cache");
    input.pluginFile = folder.getChildFile ("Synth.vst3");
    input.pluginFile.replaceWithText ("a stand-in binary: only its size and date enter the key");
    input.project.path = folder.getChildFile ("missing.dawproject").getFullPathName().toStdString();
    input.project.checksum = std::string (64, 'a');
    input.track.dawId = "t1";
    input.track.slot = 0;
    input.instrument.format = "vst3";
    input.instrument.pluginId = "vst3:0123456789ABCDEF0123456789ABCDEF";
    input.instrument.name = "Synth";
    input.window = tonvik::previewNotesWindow (tonvik::demoPhrase(), "120", "4", "4", std::nullopt, "beats");
    input.tempo = "120";

    // A first request names the cache file (and fails on the missing project); a file put there
    // stands for the finished render.
    const auto cancel = std::make_shared<std::atomic<bool>> (false);
    std::atomic<int> childStarts { 0 };
    const auto onStart = [&childStarts] { ++childStarts; };
    const auto first = tonvik::renderPreviewSound (input, cancel, onStart);
    input.cacheFolder.createDirectory();
    first.file.replaceWithText ("RIFF");

    bool allCached = true;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
        allCached = tonvik::renderPreviewSound (input, cancel, onStart).cached && allCached;
    const auto ms = tonvik::bench::msPerIteration (started, state.iterations());
    folder.deleteRecursively();

    if (! allCached || childStarts > 0)
        state.SkipWithError ("a cached preview was not found, or a render child started");
    tonvik::bench::reportUnder ("cached preview", ms, 10.0, "ms");
    tonvik::bench::reportHolds ("cached preview", "no render child starts", allCached && childStarts == 0);
}

tonvik::Project soundProject (int i)
{
    tonvik::Project project;
    project.path = "/bench/sounds/" + std::to_string (i % 97) + "/song " + std::to_string (i) + ".dawproject";
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::to_string (i);
    project.title = "song " + std::to_string (i);
    project.tempo = "120";
    for (int t = 0; t < tracksPerProject; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = "Track " + std::to_string (t);
        for (int c = 0; c < 2; ++c)
        {
            project.clips.push_back (tonvik::bench::notesClip (track.dawId, "n" + std::to_string (t * 2 + c), "clip", (2 - c) * 16, 16));
            project.clipAnalyses.push_back (tonvik::bench::analysisFor (16, "fp" + std::to_string (i * 13 + t * 2 + c)));
        }
    }
    return project;
}

/** The library and the one project and track whose clip is read. */
struct SoundLibrary : tonvik::bench::GeneratedLibrary
{
    SoundLibrary() : GeneratedLibrary ("tonvik-bench-sound-clips")
    {
        write ([this] (TonvikDatabase& writer)
        {
            for (int i = 0; i < libraryProjects; ++i)
            {
                const auto id = tonvik::bench::writeProject (writer, soundProject (i));
                if (i == libraryProjects / 2)
                    project.id = id;
            }
        });
        TonvikDatabase::Statement query (reader, "SELECT id, daw_id FROM tracks WHERE project_id=?1 ORDER BY id LIMIT 1 OFFSET 3");
        if (query.stmt == nullptr || ! StatementBind::integer (query.stmt, 1, project.id) || sqlite3_step (query.stmt) != SQLITE_ROW)
            throw std::runtime_error ("the benchmark's track is missing");
        track.id = sqlite3_column_int64 (query.stmt, 0);
        track.dawId = reinterpret_cast<const char*> (sqlite3_column_text (query.stmt, 1));
    }

    static SoundLibrary& shared()
    {
        static juce::ScopedJuceInitialiser_GUI framework;
        static SoundLibrary library;
        return library;
    }

    tonvik::SoundSourceProject project;
    tonvik::SoundSourceTrack track;
};

void BM_TrackClipNotes (benchmark::State& state)
{
    auto& library = SoundLibrary::shared();
    std::size_t noteCount = 0;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        std::vector<tonvik::Note> notes;
        std::optional<double> loop;
        std::string unit;
        if (! tonvik::readExportSoundClipNotes (library.reader, library.project, library.track, notes, &loop, &unit))
            state.SkipWithError ("the clip could not be read");
        noteCount = notes.size();
    }
    const auto ms = tonvik::bench::msPerIteration (started, state.iterations());
    state.counters["notes"] = (double) noteCount;
    if (noteCount != 16)
        state.SkipWithError ("the track's first clip was not read");
    tonvik::bench::reportUnder ("first note clip of a track, 10,000 projects", ms, 20.0, "ms");
}

// The pick as first written, its seed running over every note clip of the library.
const char* const librarySeededSql
    = "WITH RECURSIVE note_clips(id) AS ( SELECT c.id FROM clips c JOIN contents n ON n.clip_id=c.id AND n.kind='notes'"
      " UNION SELECT parent.id FROM note_clips found JOIN clips child ON child.id=found.id JOIN clips parent ON parent.id=child.parent_clip_id)"
      " SELECT c.id FROM clips c JOIN note_clips n ON n.id=c.id WHERE c.project_id=?2 AND c.track_id=?1 AND c.placement<>'inner'"
      " AND (?3 = 0 OR c.id = ?3) ORDER BY CAST(c.time AS REAL), c.arrangement_index, c.id LIMIT 1";

void BM_TrackClipLibrarySeeded (benchmark::State& state)
{
    auto& library = SoundLibrary::shared();
    TonvikDatabase::Statement query (library.reader, librarySeededSql);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        sqlite3_reset (query.stmt);
        if (! StatementBind::integer (query.stmt, 1, library.track.id) || ! StatementBind::integer (query.stmt, 2, library.project.id)
            || ! StatementBind::integer (query.stmt, 3, 0) || sqlite3_step (query.stmt) != SQLITE_ROW)
            state.SkipWithError ("the clip was not found");
    }
    tonvik::bench::reportFigure ("first note clip seeded from the whole library", tonvik::bench::msPerIteration (started, state.iterations()),
                                 "ms");
}
} // namespace

BENCHMARK (BM_CachedPreview)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TrackClipNotes)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TrackClipLibrarySeeded)->Unit (benchmark::kMillisecond);
