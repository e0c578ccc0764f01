// The main window's controller on a large library: the rows the project table lists for a
// section or folder, before the plugin filter, with 10,000 projects in 500 import folders
// (some nested). Each run reads the folders from the library as the controller does. Goal:
// at most 30 ms.
#include "App/DisplayedRows.h"
#include "Library/ImportFolders.h"
#include "Library/ProjectListQuery.h"
#include "Library/TonvikDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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
