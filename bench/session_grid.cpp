// What the session grid and the Instruments tab cost on a large project at 1280 x 800: a
// grid of 500 tracks by 200 scenes, every slot filled with a 16-note clip, and an
// Instruments tab of 2,000 pads in 20 groups, each with a 400-column waveform.
// Goals: one whole paint of either at most 16 ms, wherever it is scrolled; the grid paints
// only the clip boxes it shows.

#include "UI/Project/InstrumentsView.h"
#include "UI/Project/SessionView.h"

#include "GuiFramework.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int trackCount = 500, sceneCount = 200;
constexpr int groupCount = 20, padsPerGroup = 100, waveColumns = 400;

SessionData largeGrid()
{
    SessionData data;
    for (int s = 0; s < sceneCount; ++s)
    {
        data.sceneNames.push_back ("Scene " + juce::String (s + 1));
        data.sceneIds.push_back (s + 1);
        data.sceneCanPlay.push_back (true);
    }
    std::vector<NoteBoxView> notes;
    for (int n = 0; n < 16; ++n)
        notes.push_back ({ n / 16.0, (n * 7 % 24) / 24.0, 1 / 20.0, 1 / 24.0, 0.8f });
    for (int t = 0; t < trackCount; ++t)
    {
        SessionTrackView track;
        track.name = "Track " + juce::String (t + 1);
        track.colour = juce::Colour::fromHSV ((float) t / trackCount, 0.5f, 0.7f, 1.0f);
        data.tracks.push_back (track);
        for (int s = 0; s < sceneCount; ++s)
        {
            SessionCellView cell;
            cell.trackIndex = t;
            cell.sceneIndex = s;
            cell.clipId = 1 + (std::int64_t) t * sceneCount + s;
            cell.clip.text = "Clip " + juce::String (cell.clipId);
            cell.colour = track.colour;
            cell.canPlay = cell.canDrag = true;
            cell.notes.notes = notes;
            data.cells.push_back (std::move (cell));
        }
    }
    return data;
}

InstrumentsData manyPads()
{
    std::vector<WavePoint> wave ((size_t) waveColumns);
    for (size_t i = 0; i < wave.size(); ++i)
    {
        const float level = 0.8f * (1.0f - (float) i / (float) wave.size());
        wave[i] = { -level, level, 0.3f, 0.4f, 0.3f };
    }
    InstrumentsData data;
    for (int g = 0; g < groupCount; ++g)
    {
        InstrumentGroupView group;
        group.trackText = "Track " + juce::String (g + 1);
        group.deviceText = "Drum Rack";
        group.countText = juce::String (padsPerGroup) + " samples";
        for (int p = 0; p < padsPerGroup; ++p)
        {
            InstrumentPadView pad;
            pad.sampleId = 1 + g * padsPerGroup + p;
            pad.keys = "C" + juce::String (p % 8);
            pad.name = "Sample " + juce::String (pad.sampleId);
            pad.wavePoints = wave;
            pad.playable = pad.draggable = true;
            pad.useCount = 1 + p % 3;
            group.pads.push_back (std::move (pad));
        }
        data.groups.push_back (std::move (group));
    }
    return data;
}

template <typename View>
void paintWhole (benchmark::State& state, View& view, const std::string& what)
{
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (640, 400));
    }
    static const char* const places[] = { "top left", "middle", "bottom right" };
    tonvik::bench::reportAtMost (what + ", " + places[state.range (0)], tonvik::bench::msPerIteration (started, state.iterations()), 16.0,
                                 "ms");
}

/** Argument: 0 at the top left, 1 in the middle, 2 at the bottom right. */
void sessionGridPaint (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    SessionView view;
    view.setSize (1280, 800);
    view.setData (largeGrid());
    const int where = (int) state.range (0);
    view.setScrollPosition ({ where * view.contentWidth() / 2, where * view.contentHeight() / 2 });
    // Scrolled halfway between cells, so partial boxes at every edge are drawn too.
    view.setScrollPosition (view.scrollPosition() + juce::Point<int> (where == 2 ? 0 : 61, where == 2 ? 0 : 29));
    paintWhole (state, view, "session grid paint");
    state.counters["cells"] = (double) view.data().cells.size();
}

void instrumentsPaint (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    InstrumentsView view;
    view.setSize (1280, 800);
    view.setData (manyPads());
    view.setScroll ((int) state.range (0) * view.contentHeight() / 2);
    view.setSamplePlayback (view.data().groups[10].pads[3].sampleId, 0.4);
    paintWhole (state, view, "instruments tab paint");
    state.counters["pads"] = (double) (groupCount * padsPerGroup);
}
} // namespace

BENCHMARK (sessionGridPaint)->Unit (benchmark::kMillisecond)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK (instrumentsPaint)->Unit (benchmark::kMillisecond)->Arg (0)->Arg (1)->Arg (2);
