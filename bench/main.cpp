// The main window's controller on a large library: the rows the project table lists for a
// section or folder, before the plugin filter, with 10,000 projects in 500 import folders
// (some nested). Each run reads the folders from the library as the controller does. Goal:
// at most 30 ms.
#include "App/DisplayedRows.h"
#include "App/MainContent.h"
#include "App/TonvikPaths.h"
#include "Audio/OfflineAudioDeviceType.h"
#include "Core/ImportFinding.h"
#include "Core/Project.h"
#include "Library/ImportFolders.h"
#include "Library/ProjectWriter.h"
#include "Library/ProjectListQuery.h"
#include "Library/TonvikDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace
{
constexpr int projectCount = 10000, folderCount = 500;

juce::String folderPath (int i)
{
    // Every tenth folder lies inside the one before it, as a sub-folder added on its own.
    if (i % 10 == 9)
        return folderPath (i - 1) + "/Stems";
    return "/home/user/Music/Library " + juce::String (i / 50) + "/Artist " + juce::String (i);
}

struct Library
{
    Library()
    {
        const auto folder = juce::File::createTempFile ("bench-main");
        folder.createDirectory();
        file = folder.getChildFile ("tonvik.db");
        writer.open (file, TonvikDatabase::Role::Writer);
        writer.execute ("BEGIN IMMEDIATE");
        for (int i = 0; i < folderCount; ++i)
            ImportFolders::addOrTouch (writer, juce::File (folderPath (i)), 1700000000000LL);
        writer.execute ("COMMIT");
        reader.open (file, TonvikDatabase::Role::Reader);

        std::vector<TonvikQueries::ProjectRow> rows;
        rows.reserve (projectCount);
        juce::Random random (11);
        for (int i = 0; i < projectCount; ++i)
        {
            TonvikQueries::ProjectRow row;
            row.id = i + 1;
            row.uid = "uid-" + juce::String (i);
            row.title = "Song " + juce::String (i);
            // Most lie two or three levels below a folder; every 25th outside them all.
            row.path = i % 25 == 0 ? "/media/old/" + row.title + ".als"
                                   : folderPath (i % folderCount) + "/Projects/" + row.title + " Project/" + row.title + ".als";
            row.sourceFormat = i % 3 == 0 ? "ableton" : "flstudio";
            row.lastOpenedAt = i % 4 == 0 ? 1700000000000LL + random.nextInt (100000000) : 0;
            row.favorite = i % 9 == 0;
            rows.push_back (row);
        }
        list.setRows (rows);
        list.sortBy (ProjectListModel::Name, true);
    }

    ~Library()
    {
        reader.close();
        writer.close();
        file.getParentDirectory().deleteRecursively();
    }

    std::vector<ProjectRowView> displayed (const RowChoice& choice)
    {
        std::vector<ImportFolders::Row> folders;
        ImportFolders::load (reader, folders);
        std::vector<juce::String> paths;
        for (const auto& folder : folders)
            paths.push_back (folder.path);
        return displayedRows (list, choice, NearestImportFolder (paths));
    }

    juce::File file;
    TonvikDatabase writer, reader;
    ProjectListModel list;
};

Library& library()
{
    static Library shared;
    return shared;
}

void run (benchmark::State& state, RowChoice choice)
{
    auto& lib = library();
    size_t shown = 0;
    for (auto _ : state)
    {
        auto rows = lib.displayed (choice);
        shown = rows.size();
        benchmark::DoNotOptimize (rows.data());
    }
    state.counters["rows"] = (double) shown;
}

void allProjects (benchmark::State& state)
{
    run (state, {});
}

void oneFolder (benchmark::State& state)
{
    RowChoice choice;
    choice.section = LibrarySection::Folder;
    choice.currentFolder = juce::File (folderPath (8));
    run (state, choice);
}

void importedEarlier (benchmark::State& state)
{
    RowChoice choice;
    choice.section = LibrarySection::Earlier;
    run (state, choice);
}

void recentWithDawFilter (benchmark::State& state)
{
    RowChoice choice;
    choice.section = LibrarySection::Recent;
    choice.dawFilter = { "ableton" };
    run (state, choice);
}
} // namespace

BENCHMARK (allProjects)->Unit (benchmark::kMillisecond);
BENCHMARK (oneFolder)->Unit (benchmark::kMillisecond);
BENCHMARK (importedEarlier)->Unit (benchmark::kMillisecond);
BENCHMARK (recentWithDawFilter)->Unit (benchmark::kMillisecond);

//==============================================================================
// The controller itself on that library: opening one large project onto the project page as
// a double click does (200 tracks, 5,000 arrangement clips of which every fifth is an audio
// clip of its own sample, so 1,000 samples, 500 import notes and a session of 40 scenes by
// 50 tracks; each run reads it again from the library into the page), goal at most 500 ms;
// and rebuilding the library tree, goal at most 50 ms.
namespace
{
constexpr int openTracks = 200, openClipsPerTrack = 25, openFindings = 500, openScenes = 40, openSessionTracks = 50;

tonvik::ClipAnalysis openAnalysis (int notes, const std::string& fingerprint)
{
    using tonvik::Origin;
    tonvik::ClipAnalysis analysis;
    analysis.noteCount = tonvik::Value<std::int64_t>::of (notes, Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (15360, Origin::computed);
    std::vector<tonvik::UsedNote> used;
    for (int n = 0; n < notes; ++n)
        used.push_back ({ n * 240, 48 + (n * 5) % 24, 240, std::nullopt, "0.8", std::nullopt, {} });
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (used, Origin::computed);
    analysis.fingerprint = tonvik::Value<std::string>::of (fingerprint, Origin::computed);
    return analysis;
}

tonvik::Clip openNotesClip (const std::string& track, const std::string& id, int start, int notes)
{
    tonvik::Clip clip;
    clip.trackDawId = track;
    clip.name = "Clip " + id;
    clip.time = std::to_string (start);
    clip.duration = "16";
    clip.timeUnit = "beats";
    auto& content = clip.contents.emplace_back();
    content.dawId = id;
    for (int n = 0; n < notes; ++n)
        content.notes.push_back ({ std::to_string (n * 0.25), "0.25", std::to_string (48 + (n * 5) % 24), "0.8" });
    return clip;
}

tonvik::Project openedProject (const juce::File& folder)
{
    tonvik::Project project;
    project.path = folder.getChildFile ("Large.dawproject").getFullPathName().toStdString();
    project.sourceFormat = "dawproject";
    project.sourceChecksum = "large";
    project.title = "Large";
    project.tempo = "120";
    int sample = 0;
    for (int t = 0; t < openTracks; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = "Track " + std::to_string (t);
        for (int c = 0; c < openClipsPerTrack; ++c)
        {
            const auto id = std::to_string (t) + "-" + std::to_string (c);
            if (c % 5 == 4)
            {
                tonvik::Clip clip;
                clip.trackDawId = track.dawId;
                clip.name = "Audio " + id;
                clip.time = std::to_string (c * 2);
                clip.duration = "4";
                clip.timeUnit = "seconds";
                auto& content = clip.contents.emplace_back();
                content.kind = tonvik::ContentKind::audio;
                content.dawId = id;
                content.audioPath = folder.getChildFile ("Samples/s" + std::to_string (sample++) + ".wav").getFullPathName().toStdString();
                content.audioExternal = "true";
                content.audioDuration = "8";
                project.clips.push_back (std::move (clip));
                project.clipAnalyses.push_back (openAnalysis (0, "none"));
            }
            else
            {
                project.clips.push_back (openNotesClip (track.dawId, id, c * 16, 16));
                project.clipAnalyses.push_back (openAnalysis (16, "fp" + id));
            }
        }
    }
    for (int s = 0; s < openScenes; ++s)
    {
        auto& scene = project.scenes.emplace_back();
        scene.dawId = "s" + std::to_string (s);
        scene.name = "Scene " + std::to_string (s);
        for (int t = 0; t < openSessionTracks; ++t)
        {
            auto clip = openNotesClip ("t" + std::to_string (t), "s" + std::to_string (s) + "-" + std::to_string (t), 0, 8);
            clip.placement = tonvik::Placement::scene;
            clip.sceneDawId = scene.dawId;
            clip.slotDawId = "slot" + std::to_string (s) + "-" + std::to_string (t);
            project.clips.push_back (std::move (clip));
            project.clipAnalyses.push_back (openAnalysis (8, "fp" + scene.dawId + "-" + std::to_string (t)));
        }
    }
    std::string findings = "[";
    bool first = true;
    for (int f = 0; f < openFindings; ++f)
        tonvik::tomodel::addFinding (findings, first, "befund_" + std::to_string (f), "Track " + std::to_string (f % openTracks), f);
    project.importFindings = findings + "]";
    project.calcs = { { "notenzahl", 1 }, { "fingerabdruck", 1 } };
    return project;
}

/** The controller on a library of 10,000 small projects in the 500 import folders above plus
    the large project, written in one transaction before the library opens. */
struct ControllerLibrary
{
    ControllerLibrary()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-bench-controller", "");
        folder.createDirectory();
        {
            TonvikDatabase writer;
            if (! writer.open (folder.getChildFile ("tonvik.db"), TonvikDatabase::Role::Writer))
                throw std::runtime_error (writer.lastError.toStdString());
            writer.execute ("BEGIN IMMEDIATE");
            for (int i = 0; i < folderCount; ++i)
                ImportFolders::addOrTouch (writer, juce::File (folderPath (i)), 1700000000000LL);
            for (int i = 0; i < projectCount; ++i)
            {
                tonvik::Project project;
                project.path = (i % 25 == 0 ? "/media/old/Song " + juce::String (i) + ".als"
                                            : folderPath (i % folderCount) + "/Projects/Song " + juce::String (i) + ".als")
                                   .toStdString();
                project.sourceFormat = i % 3 == 0 ? "ableton" : "flstudio";
                project.sourceChecksum = std::to_string (i);
                project.title = "Song " + std::to_string (i);
                ProjectWriter::Result result;
                if (const auto error = ProjectWriter::write (writer, project, result); error.isNotEmpty())
                    throw std::runtime_error (error.toStdString());
            }
            ProjectWriter::Result result;
            if (const auto error = ProjectWriter::write (writer, openedProject (folder), result); error.isNotEmpty())
                throw std::runtime_error (error.toStdString());
            largeUid = juce::String (result.uid);
            writer.execute ("COMMIT");
            writer.updateStatistics();
            writer.close();
        }

        paths = std::make_unique<TonvikPaths> (folder);
        library = std::make_unique<TonvikLibrary> (*paths);
        if (const auto error = library->open(); error.isNotEmpty())
            throw std::runtime_error (error.toStdString());
        MainContent::Options options;
        options.audioDeviceTypes = []
        {
            AudioSetup::DeviceTypes types;
            types.push_back (std::make_unique<OfflineAudioDeviceType> (juce::StringArray { OfflineAudioDeviceType::defaultDeviceName }));
            return types;
        };
        content = std::make_unique<MainContent> (*library, false, options);
        content->setSize (1280, 800);
    }

    static ControllerLibrary& shared()
    {
        // Never shut down: the framework outlives every benchmark.
        static const bool framework = (juce::initialiseJuce_GUI(), true);
        juce::ignoreUnused (framework);
        static ControllerLibrary made;
        return made;
    }

    /** Lets what the last run posted (writes' answers, waveforms) arrive, untimed. */
    static void settle (benchmark::State& state)
    {
        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        state.ResumeTiming();
    }

    juce::File folder;
    std::unique_ptr<TonvikPaths> paths;
    std::unique_ptr<TonvikLibrary> library;
    std::unique_ptr<MainContent> content;
    juce::String largeUid;
};

void openLargeProject (benchmark::State& state)
{
    auto& made = ControllerLibrary::shared();
    for (auto _ : state)
    {
        made.content->loadProjectInto (made.largeUid);
        ControllerLibrary::settle (state);
    }
    const auto& model = made.content->pageModelForTest();
    state.counters["clips"] = (double) model.clips().size();
    state.counters["samples"] = (double) model.samples().size();
    state.counters["findings"] = (double) model.findings().size();
    if (! made.content->openProjectForTest().loaded)
        state.SkipWithError ("the project did not load");
}

// The whole rebuild of the library tree over the same library: folders and removed projects
// read, the sections made and handed to the tree. Goal: at most 50 ms.
void rebuildTree (benchmark::State& state)
{
    auto& made = ControllerLibrary::shared();
    for (auto _ : state)
        made.content->rebuildProjectTree();
    state.counters["rows"] = (double) made.content->libraryViewForTest().projectTree().rowCountForTest();
}
} // namespace

BENCHMARK (openLargeProject)->Unit (benchmark::kMillisecond);
BENCHMARK (rebuildTree)->Unit (benchmark::kMillisecond);
