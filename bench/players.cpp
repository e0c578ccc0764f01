// What the single players cost, on the offline audio device:
//   - a 10-minute 44.1 kHz stereo WAV decodes to 48 kHz in at most 3 s, and stopping the sample
//     player during that decode returns within 100 ms;
//   - ClipPlayer::play reaches its first sounding block within 50 ms once its output is open;
//   - 32 idle sound generators take at most 2 % of a core and 300 MB;
//   - one generator plays 64 voices at ten times real time or faster.
// The General MIDI font is the one the program finds (FluidR3 where it is installed).

#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Midi/MidiSetup.h"
#include "Audio/Devices/OfflineAudioDevice.h"
#include "Audio/Devices/OfflineAudioDeviceType.h"
#include "Audio/Players/SampleDecode.h"
#include "Audio/Players/SamplePlayer.h"
#include "Audio/Midi/SystemSynth.h"
#include "Audio/Players/TestTone.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Samples/SampleStream.h"

#include "BenchGoals.h"
#include "BenchRun.h"
#include "OfflineAudioRig.h"
#include "ProcessMemory.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

// Measures on the steady clock, so a change of the system time during a run cannot distort the
// result.
double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** The shared rig and the long file. */
struct Rig : tonvik::bench::OfflineAudioRig
{
    Rig() : OfflineAudioRig ("tonvik-players") {}

    /** The 10-minute file, written on first use. */
    const juce::File& longWav()
    {
        // Costs about 106 MB of disk, so it is written only if a benchmark asks for it, and later
        // calls find the file in place.
        if (! tenMinutes.existsAsFile())
        {
            juce::WavAudioFormat wav;
            // release() passes the stream to the writer, which deletes it. The writer completes
            // the WAV header when it is destroyed at the end of this block, before the file is
            // returned to a caller.
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (tenMinutes.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
            // One second of 220 Hz on the left and 440 Hz on the right. Both make whole cycles in
            // a second, so writing the block 600 times gives ten minutes without a jump at the
            // seams.
            juce::AudioBuffer<float> block (2, 44100);
            for (int i = 0; i < 44100; ++i)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, i, 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * (220.0 * (c + 1)) * i / 44100.0));
            for (int second = 0; second < 600; ++second)
                writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples());
        }
        return tenMinutes;
    }

    // Built from the folder of the base, which is constructed before this member.
    juce::File tenMinutes { folder.getChildFile ("ten minutes.wav") };
};

// Made on the first call, so a run of just the two SystemSynth benchmarks never creates it. The
// pointer is not reset when the rig is deleted at the end of the run, so nothing may call this
// afterwards.
Rig& rig()
{
    // Ended after the last benchmark, before the statics it needs go at exit.
    static Rig* const instance = []
    {
        auto* made = new Rig();
        tonvik::bench::atEndOfRun ([made] { delete made; });
        return made;
    }();
    return *instance;
}

void BM_DecodeTenMinutes (benchmark::State& state)
{
    // Fetched before the loop, so writing the file on first use is not timed.
    const auto path = rig().longWav().getFullPathName().toStdString();
    const std::atomic<bool> cancel { false };
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const auto loaded = tonvikAudio::loadSample (tonvik::sampleStream ({}, path, true), 48000.0, cancel);
        const double seconds = secondsSince (start);
        state.SetIterationTime (seconds);
        // A failed load can return early and would look fast. NaN takes the place of its time
        // because it compares false with any limit.
        tonvik::bench::reportAtMost ("decode 10 minutes to 48 kHz", loaded.programme != nullptr ? seconds : std::nan (""), 3.0, "s");
        if (loaded.programme == nullptr)
            state.SkipWithError (loaded.error.toRawUTF8());
        else if (seconds > 3.0)
            state.SkipWithError ("decoding 10 minutes to 48 kHz took more than 3 s");
    }
}

// Times stop() alone: the clock starts after the sleep, once a decode has been set going.
void BM_StopDuringDecode (benchmark::State& state)
{
    const auto file = rig().longWav();
    SamplePlayer player (*rig().audio);
    for (auto _ : state)
    {
        // The callback holds its own copy of the file, so it does not depend on a local variable
        // if it runs later.
        player.toggle ("ext:long", [file] { return tonvik::sampleStream ({}, file.getFullPathName().toStdString(), true); }, 0.0, false);
        // Gives the decode time to get under way. It has to be shorter than the decode itself, or
        // stop() would meet a sample that is already loaded.
        juce::Thread::sleep (300);
        const auto start = Clock::now();
        player.stop();
        const double seconds = secondsSince (start);
        state.SetIterationTime (seconds);
        tonvik::bench::reportAtMost ("stop during a decode", seconds * 1000.0, 100.0, "ms");
        if (seconds > 0.1)
            state.SkipWithError ("stop during a decode took more than 100 ms");
    }
}

void BM_ClipPlayToFirstSound (benchmark::State& state)
{
    auto& device = rig().device();
    // The loop below only waits and pumps nothing, so the device has to run by itself. The rig is
    // shared, which is why the pace goes back to pumped at the end.
    device.setPace (OfflineAudioDevice::Pace::wallClock);
    // Declared before the player that receives it, and so destroyed after it.
    MidiSetup midi (rig().config);
    ClipPlayer player (rig().audio.get(), midi, juce::Time::getMillisecondCounter);
    if (player.unavailableReason().isNotEmpty())
    {
        state.SkipWithError (player.unavailableReason().toRawUTF8());
        return;
    }
    const auto tone = tonvikAudio::buildTestTone();
    for (auto _ : state)
    {
        // Lets the sound of the previous iteration die away. A block still sounding after the
        // counter is read would pass for the first block of the new clip.
        player.stop();
        juce::Thread::sleep (50);
        const auto before = device.soundingBlocks();
        const auto start = Clock::now();
        player.play (tone, 1, 0.0, false);
        // Gives up after one second, so a clip that stays silent ends as a missed goal, not as a
        // hang. Yielding instead of sleeping keeps a sleep interval out of the measured time.
        while (device.soundingBlocks() == before && secondsSince (start) < 1.0)
            std::this_thread::yield();
        const double seconds = secondsSince (start);
        state.SetIterationTime (seconds);
        tonvik::bench::reportAtMost ("clip play to first sound", seconds * 1000.0, 50.0, "ms");
        if (seconds > 0.05)
            state.SkipWithError ("more than 50 ms from play to the first sounding block");
    }
    player.stop();
    device.setPace (OfflineAudioDevice::Pace::pumped);
}

// Renders 32 generators that were sent no notes, one after another on this thread, so the time
// taken is their summed load on one core. For 10 s of audio, 0.1 s of work is a share of 1 %, and
// the 2 % limit is 0.2 s.
void BM_IdleGenerators (benchmark::State& state)
{
    constexpr int count = 32, block = 512;
    constexpr double rate = 48000.0, seconds = 10.0;
    // Read before the first generator exists, so the difference covers whatever preparing them
    // loads. The value is in kB, hence the division by 1024 below.
    const long before = statusKb ("VmRSS");
    std::vector<std::unique_ptr<SystemSynth>> generators;
    for (int i = 0; i < count; ++i)
    {
        generators.push_back (std::make_unique<SystemSynth>());
        if (const auto error = generators.back()->prepare (rate, block); error.isNotEmpty())
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }
    }
    const double megabytes = (statusKb ("VmRSS") - before) / 1024.0;
    juce::AudioBuffer<float> out (2, block);
    for (auto _ : state)
    {
        const auto start = Clock::now();
        // 480000 / 512 is 937.5, cut to 937 blocks, just under 10 s of audio. The generators share
        // one output buffer, as what it holds is not used.
        for (int b = 0; b < (int) (seconds * rate / block); ++b)
            for (auto& generator : generators)
                generator->render (out, 0, block);
        const double took = secondsSince (start);
        state.SetIterationTime (took);
        state.counters["coreShare%"] = 100.0 * took / seconds;
        state.counters["MB"] = megabytes;
        tonvik::bench::reportAtMost ("32 idle generators, core", 100.0 * took / seconds, 2.0, "%");
        tonvik::bench::reportAtMost ("32 idle generators, memory", megabytes, 300.0, "MB");
        if (took > 0.02 * seconds)
            state.SkipWithError ("32 idle generators took more than 2 % of a core");
        else if (megabytes > 300.0)
            state.SkipWithError ("32 idle generators took more than 300 MB");
    }
}

// Times only the rendering: preparing the generator and sending the notes happen before the clock
// starts.
void BM_SixtyFourVoices (benchmark::State& state)
{
    constexpr int block = 512;
    constexpr double rate = 48000.0, seconds = 10.0;
    SystemSynth generator;
    if (const auto error = generator.prepare (rate, block); error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    juce::AudioBuffer<float> out (2, block);
    for (auto _ : state)
    {
        generator.prepare (rate, block);
        // Sustained organ notes: each key sounds through the whole render.
        for (int i = 0; i < 64; ++i)
        {
            // Spreads the 64 notes over eight channels with eight keys each: i = 10 plays key 46
            // on channel 2. The keys 36 to 99 are all different, so no note strikes a key twice.
            const auto channel = (std::uint8_t) (i % 8);
            // Program change, which has to reach the channel before its note so that the note
            // starts with the organ sound. No note-off follows.
            generator.sendMidi ((std::uint8_t) (0xc0 | channel), 19, 0, 0);
            generator.sendMidi ((std::uint8_t) (0x90 | channel), (std::uint8_t) (36 + i), 80, 0);
        }
        const auto start = Clock::now();
        for (int b = 0; b < (int) (seconds * rate / block); ++b)
            generator.render (out, 0, block);
        const double took = secondsSince (start);
        state.SetIterationTime (took);
        // Seconds of audio per second of work: 10 s rendered in 0.5 s is 20 times real time.
        state.counters["realTimes"] = seconds / took;
        tonvik::bench::reportAtLeast ("64 voices on one generator", seconds / took, 10.0, "x", "real time");
        if (seconds / took < 10.0)
            state.SkipWithError ("64 voices ran slower than ten times real time");
    }
}
} // namespace

// First, so that its memory includes loading the shared General MIDI font.
BENCHMARK (BM_IdleGenerators)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_DecodeTenMinutes)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
// Each iteration sleeps 300 ms that the manual time does not count. Left to choose, the library
// would repeat the short stops many times to fill its minimum time, so the number is fixed.
BENCHMARK (BM_StopDuringDecode)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_ClipPlayToFirstSound)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (BM_SixtyFourVoices)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
