// The library screen of a large library: rebuilding the tree with "All projects" open at
// 10,000 projects, and one paint of the whole screen (bar, DAW chips, tree and table) at
// 1280 x 800.
#include "Library/Queries/ProjectListQuery.h"
#include "UI/Library/LibraryView.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ProjectListModel.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// 10,000 projects in 40 folders make 250 per folder.
constexpr int projectCount = 10000, folderCount = 40;
const char* const formats[] = { "ableton", "reaper", "bitwig", "flstudio", "logic", "dawproject", "cubase" };

// The rows, favourites and folders for both benchmarks, built once because generating and sorting
// 10,000 projects takes far longer than needs repeating. The benchmarks only read from it.
struct Fixture
{
    static Fixture& shared()
    {
        // Never shut down: the framework's list of what to delete at shutdown is made after a
        // static initialiser here and would be gone before its destructor ran.
        static const bool framework = (juce::initialiseJuce_GUI(), true);
        juce::ignoreUnused (framework);
        // Stands after the framework's start, because the constructor already sets a look and
        // feel.
        static Fixture fixture;
        return fixture;
    }

    Fixture()
    {
        // JUCE keeps only a pointer to the look and feel, so the fixture has to outlive each
        // component that draws with it; the destructor takes the pointer back.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        std::vector<TonvikQueries::ProjectRow> stored;
        for (int i = 0; i < projectCount; ++i)
        {
            TonvikQueries::ProjectRow row;
            row.id = i + 1;
            row.uid = "uid-" + juce::String (i);
            row.title = "Track idea " + juce::String (i);
            row.path = "/home/user/Music/Folder " + juce::String (i % folderCount) + "/" + row.title + ".als";
            row.sourceFormat = formats[i % 7];
            row.available = true;
            // Every 97th project is a favourite, 104 in all.
            row.favorite = i % 97 == 0;
            row.tempo = juce::String (80 + i % 90);
            row.timeSigNum = "4";
            row.timeSigDen = "4";
            row.applicationName = "Ableton Live";
            row.applicationVersion = "11.3";
            stored.push_back (std::move (row));
        }
        // The model turns the stored rows into the view rows that the tree and the table take; the
        // sort by name comes before they are read, so everything below is in that order.
        model.setRows (stored);
        model.sortBy (ProjectListModel::Name, true);
        rows = model.orderedRows();
        for (const auto& row : rows)
            if (row.favorite)
                favorites.push_back (row);
        // The folders have to exist before the next loop deals projects into them.
        for (int f = 0; f < folderCount; ++f)
            folders.push_back ({ "/home/user/Music/Folder " + juce::String (f), 1730000000000LL, 0, false, false, false, {}, {}, false });
        for (size_t i = 0; i < rows.size(); ++i)
            folders[i % folderCount].projects.push_back (rows[i]);
    }

    // Runs before the members are destroyed, so JUCE never holds a pointer to a look and feel that
    // is gone.
    ~Fixture() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    // Brings a view to the state that is painted: full size, table showing, one chip per format,
    // the same tree sections as the tree benchmark, and the first row selected.
    void fill (LibraryView& view) const
    {
        std::vector<DawFilterBar::Entry> chips;
        // The division is in integers, so each chip shows 1,428 projects, and the seven together
        // slightly fewer than the total.
        for (const auto* format : formats)
            chips.push_back ({ format, projectCount / 7, false });
        view.setSize (1280, 800);
        view.showTable (true);
        view.setDawFilterEntries (chips, projectCount);
        view.projectTree().setSections (rows, {}, favorites, folders, {}, {}, "all", 0, { "all", "favorites", "folders" }, -1);
        view.projectTable().setRows (rows);
        view.projectTable().selectRow (0);
    }

    TonvikLookAndFeel lookAndFeel;
    ProjectListModel model;
    std::vector<ProjectRowView> rows, favorites;
    std::vector<ProjectTree::Folder> folders;
};

void BM_TreeSetSectionsAllOpen (benchmark::State& state)
{
    auto& f = Fixture::shared();
    ProjectTree tree;
    tree.setSize (250, 754);
    const auto started = tonvik::bench::nowMs();
    // The same tree is used throughout: the first pass fills it, and the later ones replace its
    // sections with equal ones.
    for (auto _ : state)
        tree.setSections (f.rows, {}, f.favorites, f.folders, {}, {}, "all", 0, { "all", "favorites", "folders" }, -1);
    benchmark::DoNotOptimize (tree.rowCountForTest());
    tonvik::bench::reportFigure ("tree with All projects open at 10,000", tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}

void BM_LibraryScreenPaint (benchmark::State& state)
{
    auto& f = Fixture::shared();
    LibraryView view;
    // Filling the view happens before the clock starts, so only painting is measured.
    f.fill (view);
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        // The context is made anew for each paint, while the image is kept, so allocating and
        // clearing the picture costs nothing here.
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
    }
    tonvik::bench::reportFigure ("paint of the library screen", tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
} // namespace

BENCHMARK (BM_TreeSetSectionsAllOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LibraryScreenPaint)->Unit (benchmark::kMillisecond);
