// The Filter studio's result grid at 100 and at 10,000 tiles: one paint of a 1000 x 700 view in
// the middle of the grid (goal: 10,000 tiles at most 1.5 times the time of 100, as rows are found
// by binary search over the tile tops), and for comparison a hit test per pixel row of that view.
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/FilterStudio/StudioTiles.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int viewWidth = 1000, viewHeight = 700;

struct Framework
{
    static Framework& shared()
    {
        // Never shut down: the framework's list of what to delete at shutdown is made after a
        // static initialiser here and would be gone before its destructor ran.
        static const bool framework = (juce::initialiseJuce_GUI(), true);
        juce::ignoreUnused (framework);
        static Framework instance;
        return instance;
    }
    Framework() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~Framework() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    TonvikLookAndFeel lookAndFeel;
};

/** A grid of `count` clip tiles with pictures, a date heading every 40 tiles. */
std::unique_ptr<StudioTiles> gridOf (int count)
{
    Framework::shared();
    std::vector<StudioTileView> tiles;
    tiles.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        StudioTileView t;
        t.id = i + 1;
        t.title = "Pattern " + juce::String (i);
        t.trackName = "Track " + juce::String (i % 16);
        t.projectText = juce::String (i % 5 + 1) + " projects";
        t.lengthText = "2 bars";
        t.pitchText = "Middle";
        t.countText = juce::String (i % 9 + 1) + "x";
        t.dateHeading = i % 40 == 0 ? "Year " + juce::String (2000 + i / 40) : juce::String();
        for (int n = 0; n < 16; ++n)
            t.picture.notes.push_back ({ n / 16.0, ((n * 7 + i) % 12) / 12.0, 1.0 / 20.0, 1.0 / 12.0, 0.8f });
        t.picture.pitchRows = 12;
        t.picture.barFraction = 0.5;
        tiles.push_back (std::move (t));
    }
    auto grid = std::make_unique<StudioTiles>();
    grid->setSize (viewWidth, 100);
    grid->setTiles (std::move (tiles));
    grid->setSize (viewWidth, grid->heightFor (viewWidth));
    return grid;
}

/** The top of a view in the middle of the grid. */
int middleTop (const StudioTiles& grid)
{
    return juce::jmax (0, grid.getHeight() / 2 - viewHeight / 2);
}

void BM_TileGridViewPaint (benchmark::State& state)
{
    const auto grid = gridOf ((int) state.range (0));
    const int top = middleTop (*grid);
    juce::Image image (juce::Image::ARGB, viewWidth, viewHeight, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.setOrigin ({ 0, -top });
        g.reduceClipRegion (0, top, viewWidth, viewHeight);
        grid->paint (g);
    }
}

void BM_TileGridHitTests (benchmark::State& state)
{
    const auto grid = gridOf ((int) state.range (0));
    const int top = middleTop (*grid);
    for (auto _ : state)
    {
        int found = 0;
        for (int y = top; y < top + viewHeight; ++y)
            found += grid->indexAt ({ 100 + y % 800, y }) >= 0 ? 1 : 0;
        benchmark::DoNotOptimize (found);
    }
}
} // namespace

BENCHMARK (BM_TileGridViewPaint)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TileGridHitTests)->Arg (100)->Arg (10000)->Unit (benchmark::kMicrosecond);
