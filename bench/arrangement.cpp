// What the arrangement timeline costs on a large project: 200 lanes (ten groups of 19
// children) and 5,000 clips of 16 notes each over 108 bars, 20 sections, at 1280 x 800.
// Goals: one whole paint at most 8 ms at any zoom; a playhead tick repaints only the ruler
// and the timeline, a level tick only the sliders whose meter moved.

#include "UI/Arrangement/ArrangementView.h"

#include "GuiFramework.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

namespace
{
// The numbers depend on each other: 190 lanes hold clips, so 5,000 clips fill 27 slots of four
// bars, which is just 108 bars. More than 5,130 clips would run past the end.
constexpr int laneCount = 200, groupCount = 10, clipCount = 5000, barCount = 108;
constexpr long long barTicks = 3840;

ArrangementData largeArrangement()
{
    ArrangementData data;
    for (int lane = 0; lane < laneCount; ++lane)
    {
        TrackLaneView view;
        view.name = "Track " + juce::String (lane);
        // Every twentieth lane is a folder and the 19 after it are its children: lane 47 has
        // parent 47 - 7 = 40. In each group the lanes at 5, 10 and 15 are audio, the other 16
        // MIDI.
        const bool group = lane % 20 == 0;
        view.kind = group ? TrackLaneKind::Folder : (lane % 5 == 0 ? TrackLaneKind::Audio : TrackLaneKind::Midi);
        view.depth = group ? 0 : 1;
        view.parentLane = group ? -1 : lane - lane % 20;
        view.colour = juce::Colour::fromHSV ((float) lane / laneCount, 0.5f, 0.7f, 1.0f);
        data.lanes.push_back (view);
    }

    std::vector<NoteBoxView> notes;
    // Positions and sizes are fractions of the clip. A note is 1/20 long in a step of 1/16, which
    // leaves gaps, and the factor 7 puts the 16 notes on 16 different rows of 24; note 5 lands on
    // row 35 % 24 = 11.
    for (int n = 0; n < 16; ++n)
        notes.push_back ({ n / 16.0, (n * 7 % 24) / 24.0, 1 / 20.0, 1 / 24.0, 0.8f });
    const int clipLanes = laneCount - groupCount;
    for (int clip = 0; clip < clipCount; ++clip)
    {
        ClipBarView bar;
        bar.clipId = clip + 1;
        // Counts the child lanes only, then adds one for each folder passed: 0 becomes 1, 18
        // becomes 19, 19 becomes 21 and 189 becomes 199.
        int lane = clip % clipLanes;
        lane += lane / 19 + 1;  // skip the groups
        bar.lane = lane;
        const int slot = clip / clipLanes;
        bar.startTicks = slot * 4 * barTicks;
        // One beat short of four bars, so neighbouring clips on a lane stay apart.
        bar.lengthTicks = 4 * barTicks - 960;
        bar.name = "Clip " + juce::String (clip);
        bar.colour = data.lanes[(size_t) lane].colour;
        bar.canPlay = bar.canDrag = true;
        bar.notes.notes = notes;
        data.bars.push_back (std::move (bar));
    }
    for (int bar = 0; bar < barCount; ++bar)
        data.marks.push_back ({ bar * barTicks, juce::String (bar + 1), "~" + juce::String (bar * 2), false });
    // Twenty sections of five bars cover bars 1 to 100; the last eight bars have none.
    for (int section = 0; section < 20; ++section)
        data.sections.push_back ({ section * 5 * barTicks, (section + 1) * 5 * barTicks, "Part " + juce::String (section),
                                   juce::Colour (0xFFA85C00) });
    data.endTicks = barCount * barTicks;
    data.endKnown = true;
    data.beatTicks = 960;
    return data;
}

void paintAtZoom (benchmark::State& state)
{
    // Comes before the view, since JUCE components need the library's GUI side set up first.
    tonvik::bench::guiFramework();
    ArrangementView view;
    view.setSize (1280, 800);
    view.setData (largeArrangement());
    view.setZoomFactor ((double) state.range (0));
    // Scrolled after the zoom is set, because the horizontal place is taken relative to where the
    // zoom left it. The vertical one is absolute, 1840 down, among the middle lanes.
    view.setScrollPosition ({ view.scrollPosition().x + 1000, 46 * 40 });
    // Allocated once, so the time covers painting only.
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (640, 400));
    }
    state.counters["zoom"] = (double) state.range (0);
    tonvik::bench::reportAtMost ("whole paint at zoom " + std::to_string (state.range (0)),
                                 (juce::Time::getMillisecondCounterHiRes() - started) / (double) state.iterations(), 8.0, "ms");
}

void playheadTick (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    ArrangementView view;
    view.setSize (1280, 800);
    view.setData (largeArrangement());
    auto& repaints = view.recordRepaintsForTest();
    // The smallest rectangle around both areas. A repaint has to lie wholly within it.
    const auto allowed = view.timelineAreaForTest().getUnion (view.rulerAreaForTest());
    long long tick = 0;
    bool inside = true;
    for (auto _ : state)
    {
        // Drops what earlier ticks recorded, and on the first round what setting the data caused.
        repaints.clear();
        // Within the arrangement, which fits the view at zoom 1: the view never pages.
        tick = (tick + 32) % (barCount * barTicks);
        view.setArrangementPlayhead (tick);
        for (const auto& area : repaints)
            if (! allowed.contains (area))
                inside = false;
        if (! inside)
        {
            // SkipWithError does not end a range-based loop by itself, hence the break. The report
            // below still runs and shows the goal as missed.
            state.SkipWithError ("a playhead tick repainted outside the ruler and the timeline");
            break;
        }
    }
    tonvik::bench::reportHolds ("playhead tick", "repaints only the ruler and the timeline", inside);
}

void levelTick (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    if (juce::Desktop::getInstance().isHeadless())
    {
        state.SkipWithError ("levels repaint only a view on screen: run under a display");
        return;
    }
    ArrangementView view;
    view.setSize (1280, 800);
    view.setData (largeArrangement());
    view.addToDesktop (0);
    view.setVisible (true);
    auto& repaints = view.recordRepaintsForTest();
    // The peaks stay the same throughout, so only a changed level can cause a repaint.
    std::vector<float> levels (laneCount, 0.5f), peaks (laneCount, 0.7f);
    // Gives the meters a known start: the first tick then moves lanes 3 and 10 from 0.5 to 0.7,
    // and later ticks swing them between 0.3 and 0.7.
    view.setTrackLevels (levels, peaks);
    size_t slidersRepainted = 0;
    bool up = false;
    for (auto _ : state)
    {
        repaints.clear();
        // Two lanes move by many pixels, every other lane by less than one.
        up = ! up;
        for (auto& level : levels)
            level = up ? 0.501f : 0.5f;
        // Must follow the loop over all lanes, which would otherwise overwrite these two.
        levels[3] = levels[10] = up ? 0.7f : 0.3f;
        view.setTrackLevels (levels, peaks);
        // Counts recorded repaints, so one slider repainted in two pieces would count as two and
        // fail the check.
        slidersRepainted = repaints.size();
        if (slidersRepainted != 2)
        {
            state.SkipWithError ("a level tick repainted other sliders than the two that moved");
            break;
        }
    }
    state.counters["sliders repainted"] = (double) slidersRepainted;
    tonvik::bench::reportHolds ("level tick", "repaints only the sliders whose meter moved", slidersRepainted == 2,
                                std::to_string (slidersRepainted) + " of 2 sliders");
    view.removeFromDesktop();
}
} // namespace

// Each zoom runs with a view of its own and reports against the 8 ms goal separately.
BENCHMARK (paintAtZoom)->Unit (benchmark::kMillisecond)->Arg (1)->Arg (4)->Arg (16)->Arg (128);
BENCHMARK (playheadTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (levelTick)->Unit (benchmark::kMicrosecond);
