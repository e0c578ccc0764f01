// The picture helper: one capture round's own work on a large editor (sampling a 2560 x 1600
// frame and comparing it with the two before it), goal under 10 ms, a tenth of the round's
// 100 ms wait; and a whole run of TonvikLook on the test synth from start to the written
// picture, goal under 2000 ms (the application's picture job allows 15000 ms).
#include "Look/LookFrame.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void BM_CaptureRoundOnALargeEditor (benchmark::State& state)
{
    constexpr int width = 2560, height = 1600;
    std::vector<std::uint8_t> pixels ((std::size_t) width * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint8_t) (i * 7 + i / 4096);
    tonvik::LookFrame older, second;
    tonvik::sampleLookFrame (older, { pixels.data(), width, height, width * 4 });
    second = older;
    for (auto _ : state)
    {
        tonvik::LookFrame newest;
        newest.width = width;
        newest.height = height;
        tonvik::sampleLookFrame (newest, { pixels.data(), width, height, width * 4 });
        benchmark::DoNotOptimize (tonvik::lookFrameDifference (newest, second) + tonvik::lookFrameDifference (newest, older));
    }
}

#ifdef TONVIK_LOOK
void BM_LookRunOnTheTestSynth (benchmark::State& state)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs a display (run under xvfb-run)");
        return;
    }
    const auto out = juce::File::createTempFile (".png");
    const std::string command = std::string ("'") + TONVIK_LOOK + "' '" + TONVIK_TEST_SYNTH_VST3 + "' - '"
                                + out.getFullPathName().toStdString() + "'";
    for (auto _ : state)
        if (std::system (command.c_str()) != 0)
            state.SkipWithError ("TonvikLook wrote no picture");
    out.deleteFile();
}
BENCHMARK (BM_LookRunOnTheTestSynth)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
#endif
} // namespace

BENCHMARK (BM_CaptureRoundOnALargeEditor)->Unit (benchmark::kMillisecond);
