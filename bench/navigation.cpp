// The library tree's sections at 10,000 projects and 500 import folders: sorting the
// projects into All, Recent, Favorites, their nearest folders and Imported earlier, with
// and without a DAW filter, and the whole rebuild including the tree's own rows.
#include "App/Library/LibraryTreeSections.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int projectCount = 10000, folderCount = 500;
const char* const formats[] = { "ableton", "reaper", "bitwig", "flstudio", "logic", "dawproject", "cubase" };

struct Fixture
{
    static Fixture& shared()
    {
        // Never shut down: see bench/library_view.cpp.
        static const bool framework = (juce::initialiseJuce_GUI(), true);
        juce::ignoreUnused (framework);
        static Fixture fixture;
        return fixture;
    }

    Fixture()
    {
        // Folders nest three deep, so most look-ups pass a few parents first.
        for (int f = 0; f < folderCount; ++f)
        {
            auto path = "/home/user/Music/Set " + juce::String (f / 50);
            if (f % 50 != 0)
                path += "/Album " + juce::String (f % 50);
            input.importFolders.push_back ({ path, 1, 1730000000000LL });
        }
        for (int i = 0; i < projectCount; ++i)
        {
            ProjectRowView row;
            row.uid = "uid-" + juce::String (i);
            row.nameText = "Track idea " + juce::String (i);
            const auto& folder = input.importFolders[(size_t) (i % folderCount)].path;
            row.path = i % 13 == 0 ? "/elsewhere/" + row.nameText + ".als"
                                   : folder + "/Song " + juce::String (i) + "/" + row.nameText + ".als";
            row.sourceFormat = formats[i % 7];
            row.favorite = i % 97 == 0;
            row.lastOpenedAt = i % 5 == 0 ? 1730000000000LL + i : 0;
            input.allRows.push_back (std::move (row));
        }
        input.searchedRows = input.allRows;
        tree.setSize (250, 754);
    }

    TonvikLookAndFeel lookAndFeel;
    LibraryTreeSections::Input input;
    ProjectTree tree;
};

void BM_TreeSections (benchmark::State& state)
{
    auto& f = Fixture::shared();
    auto input = f.input;
    if (state.range (0) != 0)
        input.dawFilter = { "logic" };
    for (auto _ : state)
    {
        // The controller hands its input over; the copy for the next run is not timed.
        state.PauseTiming();
        auto handed = input;
        state.ResumeTiming();
        std::map<juce::String, bool> expanded;
        auto sections = LibraryTreeSections::build (std::move (handed), expanded);
        benchmark::DoNotOptimize (sections.folders.data());
    }
}
BENCHMARK (BM_TreeSections)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void BM_TreeSectionsIntoTheTree (benchmark::State& state)
{
    auto& f = Fixture::shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto handed = f.input;
        state.ResumeTiming();
        std::map<juce::String, bool> expanded;
        const auto s = LibraryTreeSections::build (std::move (handed), expanded);
        f.tree.setSections (s.all, s.recent, s.favorites, s.folders, s.earlier, {}, "all", 0,
                            { "recent", "favorites", "folders" }, s.shownCount);
        benchmark::DoNotOptimize (f.tree.rowCountForTest());
    }
}
BENCHMARK (BM_TreeSectionsIntoTheTree)->Unit (benchmark::kMillisecond);
} // namespace
