// What the Music DNA views cost on the message thread:
//   - the tab handed new data of 40 cards with their histories and bar charts, laid out and
//     painted once at 1280 x 800: goal under 50 ms;
//   - the years list of 10,000 songs painted in a 720 x 336 window, so only the visible rows:
//     goal under 50 ms;
//   - a search and a sort of that list: goal under 50 ms each.

#include "UI/MusicDna/MusicDnaUndatedList.h"
#include "UI/MusicDna/MusicDnaView.h"

#include "BenchGoals.h"
#include "GuiFramework.h"
#include "TickTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using tonvik::bench::timed;

namespace
{
// Builds synthetic data in memory, hands it to the real components and times their work as they
// paint into offscreen images. Each benchmark starts the GUI framework before creating its
// component and prepares its input outside the timed lambdas. It keeps one duration per round and
// judges the slowest, so a single slow round misses the goal. The result goes out as a counter, as
// a report against the shared limit and, when the limit is reached, as a benchmark error.
constexpr double budgetMs = 50.0;
constexpr int cardCount = 40, songCount = 10000;

// Returns 0.0 for an empty list, because max_element would then return end(), which must not be
// dereferenced.
double worst (const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::max_element (times.begin(), times.end());
}

MusicDnaViewData fortyCards()
{
    MusicDnaViewData data;
    data.title = "Your Music DNA";
    data.intro = "How you make music, read from your projects.";
    data.scope = "All projects: 600 songs from 900 projects.";
    data.footnote = "Each song counts once, with its newest complete version.";
    data.sections = { "Your sound", "How you work" };
    for (int y = 2010; y <= 2024; ++y)
        data.filter.years.push_back ({ y, 10 + y % 7 });
    for (int i = 0; i < 12; ++i)
        data.filter.daws.push_back ({ "ableton", 20, i == 0 });
    for (int i = 0; i < cardCount; ++i)
    {
        MusicDnaCard card;
        card.title = "Card " + juce::String (i);
        card.value = juce::String (100 + i) + " BPM";
        card.detail = "Median of 600 songs";
        card.state = "Rising";
        card.tone = MusicDnaCard::Tone::changed;
        card.section = i % 2;
        // Even cards get a history and odd cards get bars, 20 of each, which also puts all
        // histories in section 0 and all bars in section 1. The index is read before the push_back
        // below, so it names the entry about to be added: card 6 gets historyIndex 3.
        if (i % 2 == 0)
        {
            card.historyIndex = (int) data.histories.size();
            MusicDnaHistory history;
            history.title = card.title;
            // Gives 40 dots to each of 15 years. As 15 divides 60, a year sees only four values:
            // 2010 gets 90, 105, 120 and 135.
            for (int d = 0; d < 600; ++d)
                history.dots.push_back ({ 2010 + d % 15, 90.0 + d % 60, d % 5 == 0 });
            for (int p = 0; p < 3; ++p)
            {
                history.periods.push_back ({ { 2010 + 5 * p, 2014 + 5 * p }, 110.0 + p, "110" });
                history.rows.push_back ({ "2010-2014", "200 songs", "110" });
            }
            data.histories.push_back (history);
        }
        else
        {
            card.barsIndex = (int) data.bars.size();
            MusicDnaBars bars;
            bars.title = card.title;
            for (int r = 0; r < 12; ++r)
                bars.rows.push_back ({ "Row " + juce::String (r), "12", 12.0 + r, "reaper", false });
            data.bars.push_back (bars);
        }
        data.cards.push_back (card);
    }
    return data;
}

std::vector<MusicDnaUndated> manySongs()
{
    std::vector<MusicDnaUndated> songs ((size_t) songCount);
    for (int i = 0; i < songCount; ++i)
    {
        auto& song = songs[(size_t) i];
        // 7919 shares no factor with 10,000, so every number from 0 to 9,999 appears once, in
        // scattered order: song 1 becomes "Song 7919" and song 2 "Song 5838". A songCount
        // divisible by 7919 would bring duplicates.
        song.name = "Song " + juce::String ((i * 7919) % songCount);
        song.folder = "Folder " + juce::String (i % 300);
        song.daw = i % 2 == 0 ? "ableton" : "reaper";
        song.firstUid = "uid-" + juce::String (i);
        song.versionUids = { song.firstUid };
        song.year = juce::String (2000 + i % 25);
        song.fileYear = song.year;
        song.kind = i % 4;
    }
    return songs;
}

void BM_TabWithFortyCards (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    MusicDnaView view;
    view.setSize (1280, 800);
    const auto data = fortyCards();
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    std::vector<double> times;
    for (auto _ : state)
    {
        // setData consumes its argument, so each round needs a fresh copy, made here to keep its
        // cost out of the measurement.
        auto copy = data;
        times.push_back (timed ([&] {
            view.setData (std::move (copy));
            juce::Graphics g (image);
            view.paintEntireComponent (g, true);
        }));
    }
    const auto slowest = worst (times);
    state.counters["worst_ms"] = slowest;
    tonvik::bench::reportUnder ("Music DNA tab: setData and one paint, 40 cards", slowest, budgetMs, "ms");
    if (slowest >= budgetMs)
        state.SkipWithError ("the tab took 50 ms or more");
}

void BM_YearsListOfTenThousand (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    MusicDnaUndatedList list;
    list.setSize (720, 28);
    list.setSongs (manySongs());
    juce::Image image (juce::Image::ARGB, 720, 336, true);
    std::vector<double> paints, searches, sorts;
    int round = 0;
    for (auto _ : state)
    {
        paints.push_back (timed ([&] {
            juce::Graphics g (image);
            // Moves down ten steps of 28 pixels per round. The origin must be set first, because
            // the clip is given in list coordinates: in round 3 the origin is -840 and the clip
            // starts at 840, which lands on the top of the image. The clip is what limits the
            // paint to 336 pixels of the list.
            g.setOrigin ({ 0, -28 * (round % 100) * 10 });
            g.reduceClipRegion (0, 28 * (round % 100) * 10, 720, 336);
            list.paint (g);
        }));
        // Even rounds set a search and odd rounds clear it, so the sort below and the next round's
        // paint meet both states.
        searches.push_back (timed ([&] { list.setSearch (round % 2 == 0 ? "folder 1" : juce::String()); }));
        // Sorts by year in rounds 0, 3, 6 and so on, otherwise by song. Years repeat, 400 songs to
        // each, while the song names are all different.
        sorts.push_back (timed ([&] { list.sortBy (round % 3 == 0 ? MusicDnaUndatedList::Column::year : MusicDnaUndatedList::Column::song); }));
        ++round;
    }
    const auto paint = worst (paints), search = worst (searches), sort = worst (sorts);
    state.counters["paint_ms"] = paint;
    state.counters["search_ms"] = search;
    state.counters["sort_ms"] = sort;
    tonvik::bench::reportUnder ("years list of 10,000 songs: one paint of the visible rows", paint, budgetMs, "ms");
    tonvik::bench::reportUnder ("years list of 10,000 songs: a search", search, budgetMs, "ms");
    tonvik::bench::reportUnder ("years list of 10,000 songs: a sort", sort, budgetMs, "ms");
    if (paint >= budgetMs || search >= budgetMs || sort >= budgetMs)
        state.SkipWithError ("the years list took 50 ms or more");
}
} // namespace

BENCHMARK (BM_TabWithFortyCards)->Iterations (30)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_YearsListOfTenThousand)->Iterations (30)->Unit (benchmark::kMillisecond);
