// What dragging an audio lane out of the arrangement costs: a 5-minute lane of 20 sections
// (15-second stereo samples one after the other) is ready to drag within 10 s of the press on
// its header, counted from the press until the lane shows ready, and the drag's own work (its
// reader connection, the project's plan, publishing the file and the posts to the message
// thread) adds at most 20 % to the stem render of the same plan alone. Each is timed five
// times, one after the other, and the quickest run counts, as the machine is shared.

#include "App/MainContent.h"
#include "App/Playback/DragOutFeature.h"
#include "Export/Stems/AudioStems.h"
#include "Export/Stems/AudioTrackDrag.h"
#include "Export/Stems/TrackDragFiles.h"

#include "GuiFramework.h"
#include "StoredProject.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int sections = 20;
constexpr double sectionSeconds = 15.0;
constexpr double bpm = 120.0;
constexpr int sourceFiles = 4;
constexpr double readyWithinSeconds = 10.0;
constexpr double largestShare = 1.2;

double secondsSince (Clock::time_point began)
{
    return std::chrono::duration<double> (Clock::now() - began).count();
}

juce::File benchFolder()
{
    const juce::File shm ("/dev/shm");
    const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
    return base.getNonexistentChildFile ("tonvik-bench-track-drag", "");
}

/** Stereo 16-bit noise of one section's length at 48 kHz. */
juce::File source (const juce::File& folder, int index)
{
    const auto file = folder.getChildFile ("source" + juce::String (index) + ".wav");
    juce::Random random (index + 1);
    juce::AudioBuffer<float> buffer (2, (int) (sectionSeconds * 48000));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 48000, 2, 16, {}, 0));
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
        throw std::runtime_error ("source not written");
    return file;
}

/** A DAWproject of one audio track whose sections follow each other. */
juce::String projectXml (const juce::File& folder)
{
    juce::String clips;
    const double beats = sectionSeconds * bpm / 60.0;
    for (int s = 0; s < sections; ++s)
        clips << "<Clip time=\"" << s * beats << "\" duration=\"" << beats << "\" contentTimeUnit=\"seconds\">"
              << "<Audio duration=\"" << sectionSeconds << "\" channels=\"2\" sampleRate=\"48000\"><File path=\""
              << source (folder, s % sourceFiles).getFullPathName() << "\" external=\"true\"/></Audio></Clip>";
    return "<Project version=\"1.0\"><Application name=\"Bench\" version=\"1\"/><Transport><Tempo id=\"tempo\" "
           "unit=\"bpm\" value=\"120\"/><TimeSignature id=\"sig\" numerator=\"4\" denominator=\"4\"/></Transport>"
           "<Structure><Track id=\"loop\" name=\"Loop\" contentType=\"audio\"/></Structure>"
           "<Arrangement><Lanes timeUnit=\"beats\"><Lanes track=\"loop\"><Clips>"
           + clips + "</Clips></Lanes></Lanes></Arrangement></Project>";
}

/** The controller on a library of its own with the project open. */
struct Rig
{
    Rig()
    {
        tonvik::bench::guiFramework();
        folder.createDirectory();
        if (const auto error = library.open(); error.isNotEmpty())
            throw std::runtime_error ("library not opened: " + error.toStdString());

        uid = tonvik::bench::storeDawProject (library, folder.getChildFile ("Lane.dawproject"), projectXml (folder));
        content = tonvik::bench::offlineController (library);
        content->setSize (1400, 900);
        content->openProject (uid);
        const auto& lanes = content->pageModelForTest().arrangement().lanes;
        if (lanes.size() != 1 || lanes[0].kind != TrackLaneKind::Audio)
            throw std::runtime_error ("the project did not open with its audio lane");
    }

    ~Rig()
    {
        content.reset();
        folder.deleteRecursively();
    }

    ArrangementView& view() { return content->libraryViewForTest().projectDetail().arrangementView(); }

    /** From the press to the lane showing ready; the file is removed afterwards, so that the
        next press renders again. */
    double drag()
    {
        juce::String error;
        const auto began = Clock::now();
        content->dragOutForTest().dragTrack (0, view(), error, true);
        if (! tonvik::bench::pumpUntil ([this] { return ! view().rendersForTest().empty() && ! view().rendersForTest().begin()->second.progress; }, 120000))
            throw std::runtime_error ("the render did not end");
        const double took = secondsSince (began);
        const auto& state = view().rendersForTest().begin()->second;
        if (! state.ready)
            throw std::runtime_error ("the render failed: " + state.text.toStdString());
        content->dragOutForTest().audioTrackDragForTest()->readyFilesForTest().begin()->second.deleteFile();
        return took;
    }

    /** The stem render of the lane's plan alone, into a folder beside the drag's. */
    double stemsAlone()
    {
        tonvikExport::Plan plan;
        std::size_t index = 0;
        juce::String error;
        if (! tonvik::loadTrackPlan (library.reader(), content->openProjectForTest().rowId, "loop", plan, index, error, {}, true))
            throw std::runtime_error ("no plan: " + error.toStdString());
        const auto track = plan.tracks[index];
        plan.tracks = { track };
        const auto out = folder.getChildFile ("stems");
        const auto began = Clock::now();
        const auto result = tonvik::writeAudioStems (plan, out, {}, {}, {});
        const double took = secondsSince (began);
        out.deleteRecursively();
        if (result.files != 1 || result.error.isNotEmpty())
            throw std::runtime_error ("the stems failed: " + result.error.toStdString());
        return took;
    }

    juce::File folder = benchFolder();
    TonvikPaths paths { folder.getChildFile ("Tonvik") };
    TonvikLibrary library { paths };
    juce::String uid;
    std::unique_ptr<MainContent> content;
};

void BM_AudioLaneDrag (benchmark::State& state)
{
    std::unique_ptr<Rig> rig;
    try
    {
        rig = std::make_unique<Rig>();
    }
    catch (const std::exception& e)
    {
        state.SkipWithError (e.what());
        return;
    }

    double quickestDrag = 1e9, quickestStems = 1e9;
    for (auto _ : state)
    {
        try
        {
            const double drag = rig->drag();
            quickestDrag = std::min (quickestDrag, drag);
            quickestStems = std::min (quickestStems, rig->stemsAlone());
            state.SetIterationTime (drag);
        }
        catch (const std::exception& e)
        {
            state.SkipWithError (e.what());
            return;
        }
    }
    const double share = quickestDrag / quickestStems;
    state.counters["dragSeconds"] = quickestDrag;
    state.counters["stemsSeconds"] = quickestStems;
    state.counters["dragShare"] = share;
    const auto measured = " (" + juce::String (quickestDrag, 3) + " s against " + juce::String (quickestStems, 3) + " s)";
    if (quickestDrag > readyWithinSeconds)
        state.SkipWithError (("the lane was not ready within 10 s" + measured).toRawUTF8());
    else if (share > largestShare)
        state.SkipWithError (("the drag added more than 20 % to the stem render" + measured).toRawUTF8());
}
} // namespace

BENCHMARK (BM_AudioLaneDrag)->UseManualTime()->Unit (benchmark::kSecond)->Iterations (5);
