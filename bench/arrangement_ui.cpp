// What the Arrangement tab's 30 Hz tick costs on the message thread while a project of 100
// note tracks plays on the offline audio device: moving the playhead, the meters of every
// track and the corner's clock and note take at most 2 ms at the 99th percentile. The
// repaints it asks for are painted later and are not counted here.

#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"
#include "Audio/Devices/OfflineAudioDevice.h"

#include "GuiFramework.h"
#include "StoredProject.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
constexpr int trackCount = 100;
constexpr double budgetMs = 2.0;

/** A DAWproject of `trackCount` tracks, each holding one 16-bar clip of quarter notes. */
juce::String projectXml()
{
    juce::String structure, lanes;
    for (int t = 0; t < trackCount; ++t)
    {
        const auto id = "t" + juce::String (t);
        structure << "<Track id=\"" << id << "\" name=\"Keys " << t << "\" contentType=\"notes\"/>";
        juce::String notes;
        for (int beat = 0; beat < 64; ++beat)
            notes << "<Note time=\"" << beat << "\" duration=\"1\" key=\"" << (36 + (t * 7 + beat) % 48)
                  << "\" vel=\"0.6\" channel=\"0\"/>";
        lanes << "<Lanes track=\"" << id << "\"><Clips><Clip time=\"0\" duration=\"64\"><Notes>" << notes
              << "</Notes></Clip></Clips></Lanes>";
    }
    return "<Project version=\"1.0\"><Application name=\"Bench\" version=\"1\"/><Transport><Tempo id=\"tempo\" "
           "unit=\"bpm\" value=\"120\"/><TimeSignature id=\"sig\" numerator=\"4\" denominator=\"4\"/></Transport>"
           "<Structure>"
           + structure + "</Structure><Arrangement><Lanes timeUnit=\"beats\">" + lanes + "</Lanes></Arrangement></Project>";
}

/** The controller on a library of its own, playing the generated project. */
struct Playing
{
    Playing()
    {
        tonvik::bench::guiFramework();
        folder.createDirectory();
        if (const auto error = library.open(); error.isNotEmpty())
            throw std::runtime_error ("library not opened: " + error.toStdString());

        AppConfig (library).writeText ("arrangementNoticeSeen", "1");
        uid = tonvik::bench::storeDawProject (library, folder.getChildFile ("Hundred.dawproject"), projectXml());
        content = tonvik::bench::offlineController (library);
        content->setSize (1400, 900);
        content->openProject (uid);
        if (content->pageModelForTest().arrangement().lanes.size() != (size_t) trackCount)
            throw std::runtime_error ("the project did not open with its tracks");

        content->playbackForTest().startArrangement (0.0, false);
        auto& playback = content->playbackForTest().arrangementPlaybackForTest();
        if (! tonvik::bench::pumpUntil ([&] { return playback.state() != ArrangementPlayback::State::Preparing; })
            || playback.state() != ArrangementPlayback::State::Playing)
            throw std::runtime_error ("not playing: " + playback.errorCode().toStdString());

        device = dynamic_cast<OfflineAudioDevice*> (content->audioSetupForTest().deviceManager().getCurrentAudioDevice());
        if (device == nullptr)
            throw std::runtime_error ("no offline device");
    }

    ~Playing()
    {
        content.reset();
        folder.deleteRecursively();
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tonvik-arrangement-ui", "") };
    TonvikPaths paths { folder.getChildFile ("Tonvik") };
    TonvikLibrary library { paths };
    juce::String uid;
    std::unique_ptr<MainContent> content;
    OfflineAudioDevice* device = nullptr;
};

void BM_ArrangementTick (benchmark::State& state)
{
    std::unique_ptr<Playing> rig;
    try
    {
        rig = std::make_unique<Playing>();
    }
    catch (const std::exception& e)
    {
        state.SkipWithError (e.what());
        return;
    }
    auto& playback = rig->content->playbackForTest().arrangementPlaybackForTest();
    const auto tick = playback.onPosition;

    std::vector<double> times;
    for (auto _ : state)
    {
        // A block of sound between ticks moves the position and the meters as playing does.
        state.PauseTiming();
        rig->device->pump (1);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        tick();
        times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count());
    }
    if (times.empty())
        return;
    std::sort (times.begin(), times.end());
    const auto p99 = times[std::min (times.size() - 1, (size_t) ((double) times.size() * 0.99))];
    state.counters["p99_ms"] = p99;
    state.counters["median_ms"] = times[times.size() / 2];
    tonvik::bench::reportAtMost ("30 Hz tick, 99th percentile", p99, budgetMs, "ms");
    if (playback.state() != ArrangementPlayback::State::Playing)
        state.SkipWithError ("the arrangement stopped while measured");
    else if (p99 > budgetMs)
        state.SkipWithError (("tick over budget (" + juce::String (p99, 3) + " ms)").toRawUTF8());
}
BENCHMARK (BM_ArrangementTick)->Iterations (600)->Unit (benchmark::kMicrosecond);
} // namespace
