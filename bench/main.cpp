// The main window's controller on a large library: the rows the project table lists for a
// section or folder, before the plugin filter, with 10,000 projects in 500 import folders
// (some nested). Each run reads the folders from the library as the controller does. Goal:
// at most 30 ms.
#include "LargeProject.h"

#include "App/Library/DisplayedRows.h"
#include "App/MainContent.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Model/Project.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"

#include "BenchGoals.h"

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

double millisecondsSince (double startMs)
{
    return juce::Time::getMillisecondCounterHiRes() - startMs;
}

void run (benchmark::State& state, RowChoice choice, const char* what)
{
    auto& lib = library();
    size_t shown = 0;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        auto rows = lib.displayed (choice);
        shown = rows.size();
        benchmark::DoNotOptimize (rows.data());
    }
    state.counters["rows"] = (double) shown;
    tonvik::bench::reportAtMost (std::string ("rows of ") + what, millisecondsSince (started) / (double) state.iterations(), 30.0, "ms");
}

void allProjects (benchmark::State& state)
{
    run (state, {}, "all projects");
}

void oneFolder (benchmark::State& state)
{
    RowChoice choice;
    choice.section = LibrarySection::Folder;
    choice.currentFolder = juce::File (folderPath (8));
    run (state, choice, "one folder");
}

void importedEarlier (benchmark::State& state)
{
    RowChoice choice;
    choice.section = LibrarySection::Earlier;
    run (state, choice, "imported earlier");
}

void recentWithDawFilter (benchmark::State& state)
{
    RowChoice choice;
    choice.section = LibrarySection::Recent;
    choice.dawFilter = { "ableton" };
    run (state, choice, "recent with a DAW filter");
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
constexpr int openFindings = 500, openScenes = 40, openSessionTracks = 50;

tonvik::Project openedProject (const juce::File& folder)
{
    auto project = tonvik::bench::largeProject ([&folder] (int track, int clip) {
        return folder.getChildFile ("Samples/s" + juce::String (track) + "-" + juce::String (clip) + ".wav").getFullPathName().toStdString();
    });
    project.path = folder.getChildFile ("Large.dawproject").getFullPathName().toStdString();
    for (int s = 0; s < openScenes; ++s)
    {
        auto& scene = project.scenes.emplace_back();
        scene.dawId = "s" + std::to_string (s);
        scene.name = "Scene " + std::to_string (s);
        for (int t = 0; t < openSessionTracks; ++t)
        {
            const auto id = scene.dawId + "-" + std::to_string (t);
            auto clip = tonvik::bench::notesClip ("t" + std::to_string (t), id, "Slot " + id, 0, 8);
            clip.placement = tonvik::Placement::scene;
            clip.sceneDawId = scene.dawId;
            clip.slotDawId = "slot" + id;
            project.clips.push_back (std::move (clip));
            project.clipAnalyses.push_back (tonvik::bench::analysisFor (8, "fp" + id));
        }
    }
    std::string findings = "[";
    bool first = true;
    for (int f = 0; f < openFindings; ++f)
        tonvik::tomodel::addFinding (findings, first, "befund_" + std::to_string (f), "Track " + std::to_string (f % 200), f);
    project.importFindings = findings + "]";
    return project;
}

/** Hears the controller's start-up lines and passes them on. */
struct StartLog final : juce::Logger
{
    StartLog() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~StartLog() override { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& line) override
    {
        if (line.startsWith ("Start | project list | ms "))
            projectListMs = line.fromFirstOccurrenceOf ("| ms ", false, false).getIntValue();
        juce::Logger::setCurrentLogger (previous);
        juce::Logger::writeToLog (line);
        juce::Logger::setCurrentLogger (this);
    }

    juce::Logger* previous;
    int projectListMs = -1;
};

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
        {
            StartLog startLog;
            content = std::make_unique<MainContent> (*library, false, options);
            if (startLog.projectListMs >= 0)
                tonvik::bench::reportUnder ("start: project list of 10,000", startLog.projectListMs, 300.0, "ms");
        }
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
    double timed = 0;
    for (auto _ : state)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        made.content->loadProjectInto (made.largeUid);
        timed += millisecondsSince (started);
        ControllerLibrary::settle (state);
    }
    tonvik::bench::reportAtMost ("open a large project", timed / (double) state.iterations(), 500.0, "ms");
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
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
        made.content->rebuildProjectTree();
    tonvik::bench::reportAtMost ("rebuild the library tree", millisecondsSince (started) / (double) state.iterations(), 50.0, "ms");
    state.counters["rows"] = (double) made.content->libraryViewForTest().projectTree().rowCountForTest();
}
} // namespace

BENCHMARK (openLargeProject)->Unit (benchmark::kMillisecond);
BENCHMARK (rebuildTree)->Unit (benchmark::kMillisecond);
