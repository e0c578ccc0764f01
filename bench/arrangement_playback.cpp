// What playing an arrangement costs, on the offline audio device at 48 kHz:
//   - the engine's callback renders 32 MIDI tracks (about 64 held notes) on 4 sound generators
//     with 16 unstretched audio tracks at 4 times real time or more, and a 256-frame block
//     takes at most 25 % of its time at the 99.9th percentile (with silent voices in place
//     of the generators, what the engine itself costs);
//   - the mix fills 16 unstretched rings at 10 times real time or more, and as many
//     time-stretched sections as may run at once (on as many lanes as they take) at 1.5 times
//     or more; one stretcher alone, from 44.1 and from 48 kHz, shows how many a lane runs at
//     that pace, which set the tracks per lane;
//   - a minute of 32 time-stretched 44.1 kHz sections played at the pace of the wall clock
//     keeps every ring ahead (no underrun) with the callback's 99.9th percentile block under
//     25 % of its time; the CPU the mix takes meanwhile is reported;
//   - at the pace of the wall clock, play reaches its first sounding block within 0.5 s with
//     4 generators, 1.5 s with 32, and 1 s with 16 audio tracks; a locate sounds again within
//     50 ms;
//   - planning 2,000 MIDI events of the next half second takes at most 2 ms.
// The General MIDI font is the one the program finds (FluidR3 where it is installed).

#include "Audio/Arrangement/ArrangementAudioMix.h"
#include "Audio/Arrangement/ArrangementEngine.h"
#include "Audio/Arrangement/ArrangementMidiFeed.h"
#include "Audio/Arrangement/ArrangementPlayback.h"
#include "Audio/Midi/MidiSetup.h"
#include "Scan/Samples/SampleStream.h"

#include "BenchGoals.h"
#include "BenchRun.h"
#include "OfflineAudioRig.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace
{
using namespace tonvikAudio;
using Clock = std::chrono::steady_clock;

// Turns frames into seconds for the block time, the pace and the fill. A 256-frame block lasts 256
// / 48000 = 5.33 ms, so a limit of 25 % leaves its callback 1.33 ms.
constexpr double deviceRate = 48000.0;

/** The failure text with the figure that failed. */
std::string failed (const char* what, double figure, const char* unit)
{
    // The figure is rounded to two decimals, so 1.5 with the unit "x" ends the text as "(1.50 x)".
    // The string is a temporary at the call sites, which use its c_str() within the same
    // expression.
    return std::string (what) + " (" + juce::String (figure, 2).toStdString() + " " + unit + ")";
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** The shared rig and the audio files. */
struct Rig : tonvik::bench::OfflineAudioRig
{
    Rig() : OfflineAudioRig ("tonvik-arrangement") {}

    // Changes the buffer size and nothing else of the setup, and leaves the device alone when the
    // size is already right. The benchmarks that ask for 256 frames go back to 512 at their end,
    // since the rig is shared.
    void useBlockSize (int frames)
    {
        auto setup = audio->deviceManager().getAudioDeviceSetup();
        if (setup.bufferSize == frames)
            return;
        setup.bufferSize = frames;
        audio->deviceManager().setAudioDeviceSetup (setup, true);
    }

    /** A 4-second 44.1 kHz stereo tone on disk, one per index, written on first use. */
    juce::File toneFile (int index)
    {
        // The index alone names the file, and a file that exists is taken as it is. A change to
        // the tone below therefore shows only where the folder does not hold the old file.
        auto file = folder.getChildFile ("tone " + juce::String (index) + ".wav");
        if (! file.existsAsFile())
        {
            juce::WavAudioFormat wav;
            // The stream is released to the writer, which owns it from here. The writer is
            // destroyed at the end of this block, which completes the WAV header before the file
            // is returned to anyone who reads it.
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 44100.0, 2, 16, {}, 0));
            juce::AudioBuffer<float> tone (2, 4 * 44100);
            // Index 0 sounds at 110 Hz, and index 7, the highest that audioSections asks for, at
            // 110 * 2.75 = 302.5 Hz.
            const double frequency = 110.0 * (1.0 + index * 0.25);
            for (int i = 0; i < tone.getNumSamples(); ++i)
                for (int c = 0; c < 2; ++c)
                    tone.setSample (c, i, 0.05f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / 44100.0));
            writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
        }
        return file;
    }

    // Blocks for the given time while messages are delivered, so it has to be called on the
    // message thread. Waiting by a plain sleep would hold up whatever needs that thread to go on.
    void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }
};

Rig& rig()
{
    // Ended after the last benchmark, before the statics it needs go at exit.
    static Rig* const instance = []
    {
        // Made on the first call, thus within a benchmark and not during static initialisation. A
        // plain pointer has no destructor of its own at exit; the deletion registered here is what
        // ends the rig.
        auto* made = new Rig();
        tonvik::bench::atEndOfRun ([made] { delete made; });
        return made;
    }();
    return *instance;
}

/** Back to the pumped pace when a benchmark ends, however it ends. */
struct WallClockPace
{
    // Declared first in the benchmarks that use it. Locals go in reverse order, so the device
    // returns to the pumped pace only after the playback or the engine declared later is gone.
    WallClockPace() { rig().device().setPace (OfflineAudioDevice::Pace::wallClock); }
    ~WallClockPace() { rig().device().setPace (OfflineAudioDevice::Pace::pumped); }
};

// The channel is or-ed into the status byte, so it must be 0 to 15: channel 9 gives 0x99 for the
// strike and 0x89 for the release. The two events are appended as a pair, out of time order once
// notes overlap; trackOf sorts them.
void addNote (std::vector<PlayEvent>& events, std::uint8_t channel, std::uint8_t key, double from, double to)
{
    events.push_back ({ from, (std::uint8_t) (0x90 | channel), key, 90 });
    events.push_back ({ to, (std::uint8_t) (0x80 | channel), key, 0 });
}

ArrangementTrackProgramme trackOf (std::vector<PlayEvent> events)
{
    ArrangementTrackProgramme track;
    // The sort must be stable, because events at the same second keep the order they were added
    // in. A program change at 0 stays ahead of the first note, and the release of a note at 2.0 s
    // stays ahead of the same key struck again at 2.0 s, which it would otherwise cut off.
    std::stable_sort (events.begin(), events.end(), [] (const PlayEvent& a, const PlayEvent& b) { return a.seconds < b.seconds; });
    for (const auto& e : events)
        track.programme.lengthSeconds = std::max (track.programme.lengthSeconds, e.seconds);
    // Moved only now, as the loop above still reads the times. The length is the time of the last
    // event; an empty list leaves it at its default.
    track.programme.events = std::move (events);
    return track;
}

/** The plan the preparation makes for these tracks. */
ChannelPlan planFor (const ArrangementProgramme& programme, ChannelTargetKind kind)
{
    // One input per track, in the order of the tracks. Each gathers the distinct channels, the
    // first program and the number of strikes from the events; a track without events still gets
    // its entry.
    std::vector<ChannelTrackInput> inputs;
    for (const auto& track : programme.tracks)
    {
        ChannelTrackInput input;
        bool programSeen = false;
        for (const auto& e : track.programme.events)
        {
            // Status bytes from 0xF0 up are system messages. Their low four bits are no channel,
            // so they must not reach the mask below.
            if (e.status > 0xEF)
                continue;
            const auto channel = (std::int32_t) (e.status & 0x0F);
            if (std::find (input.channels.begin(), input.channels.end(), channel) == input.channels.end())
                input.channels.push_back (channel);
            // The first program change decides and later ones are passed over, whichever channel
            // they are on.
            if ((e.status & 0xF0) == 0xC0 && ! programSeen)
            {
                input.program = e.data1;
                programSeen = true;
            }
            // A note-on of velocity 0 is a release in MIDI, so it does not count as a strike.
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                ++input.noteOns;
        }
        std::sort (input.channels.begin(), input.channels.end());
        // Drums means channel 9, counted from 0, and no other. A track that also uses another
        // channel is not drums, nor is one without channels.
        input.drums = input.channels == std::vector<std::int32_t> { 9 };
        inputs.push_back (std::move (input));
    }
    return buildChannelPlan (inputs, { kind, 32 });
}

/** `midiTracks` tracks of two held notes each, struck again every two seconds for
    `seconds`; the first `drumTracks` of them play drums, so that each takes a sound
    generator of its own. Then `audioTracks` empty tracks for the audio clips. */
std::shared_ptr<const ArrangementProgramme> busyProgramme (int midiTracks, int drumTracks, int audioTracks, double seconds,
                                                           double notesFrom = 0.0)
{
    // The object itself is not const, only the pointer returned. That is what lets the benchmarks
    // cast the const away and add the audio sections before an engine opens the programme.
    auto programme = std::make_shared<ArrangementProgramme>();
    for (int t = 0; t < midiTracks; ++t)
    {
        const bool drums = t < drumTracks;
        const auto channel = (std::uint8_t) (drums ? 9 : 0);
        std::vector<PlayEvent> events;
        // Drum tracks get no program change. For the others, 5 and 96 share no factor, so 32
        // tracks take 32 different programs; track 20, for example, gets 100 % 96 = 4.
        if (! drums)
            events.push_back ({ 0.0, 0xc0, (std::uint8_t) ((t * 5) % 96), 0 });
        // Each track strikes 2 ms after the one before, so track 31 comes 62 ms after track 0,
        // while all release on the full two seconds. Track 1 plays keys 43 and 50 from 0.002 to
        // 2.0 s and again from 2.002 s, so a key is released before it is struck again. The last
        // pair is cut at `seconds`.
        for (double at = notesFrom; at < seconds; at += 2.0)
            for (int n = 0; n < 2; ++n)
                addNote (events, channel, (std::uint8_t) (drums ? 36 + n * 6 : 40 + (t * 3 + n * 7) % 48), at + t * 0.002,
                         std::min (at + 2.0, seconds));
        programme->tracks.push_back (trackOf (std::move (events)));
    }
    // These tracks hold no events; they exist so that the track numbers of the audio sections
    // point at something. They follow the MIDI tracks, so with 32 of those the first audio track
    // is 32, which has to match the `firstTrack` given to audioSections.
    for (int a = 0; a < audioTracks; ++a)
        programme->tracks.push_back (trackOf ({}));
    return programme;
}

/** Audio sections on tracks from `firstTrack`, one after another for `seconds`, each four
    seconds of a tone file; `ratio` is source seconds per timeline second (1 plays at speed,
    resampled from 44.1 kHz; others are time-stretched). */
std::vector<ArrangementAudioSourceSection> audioSections (int firstTrack, int tracks, double seconds, double ratio,
                                                          double from = 0.0)
{
    std::vector<ArrangementAudioSourceSection> sections;
    for (int a = 0; a < tracks; ++a)
    {
        // Eight files serve all tracks, so tracks 0 and 8 read the same one. Files not there yet
        // are written here, which keeps the writing out of the measured time as long as the
        // sections are built before the clock starts.
        const auto path = rig().toneFile (a % 8).getFullPathName().toStdString();
        // For 65 seconds from 0 this gives 17 sections per track, the last only one second long.
        // All tracks change section at the same moments, so the mix has to open its next files
        // together.
        for (double at = from; at < seconds; at += 4.0)
        {
            ArrangementAudioSourceSection s;
            s.track = firstTrack + a;
            s.start = at;
            s.end = std::min (at + 4.0, seconds);
            s.sourceStart = 0.0;
            // At a ratio of 0.8 a four-second section uses 3.2 s of its file, and at 1 it uses all
            // four. A ratio above 1 would ask for more than the file holds.
            s.sourceEnd = (s.end - s.start) * ratio;
            // The path is captured by value because the call comes later, when this function and
            // its locals are gone.
            s.open = [path] { return tonvik::sampleStream ({}, path, true); };
            sections.push_back (std::move (s));
        }
    }
    return sections;
}

// The engine reads the sections from the programme and the mix reads them from the source list.
// Deriving one from the other keeps tracks and times the same in both.
std::vector<ArrangementAudioSection> programmeSectionsOf (const std::vector<ArrangementAudioSourceSection>& sections)
{
    std::vector<ArrangementAudioSection> list;
    for (const auto& s : sections)
        list.push_back ({ s.track, s.start, s.end, s.sourceStart, s.sourceEnd, "0", s.repitch });
    return list;
}

// Nearest rank, on a copy, so the caller's order stays. Of 3,750 blocks at p = 0.999 the rank is
// ceil (3746.25) = 3747, thus index 3746: the fourth slowest, with three slower ones let pass. `p`
// must be above 0, or the index would fall below the first value; no values give 0.
double percentile (std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto index = (std::size_t) std::min<double> ((double) values.size() - 1.0, std::ceil (p * (double) values.size()) - 1.0);
    return values[index];
}

/** Takes its events and sounds nothing: what the engine itself costs. */
class SilentVoice final : public ArrangementVoice
{
public:
    // Answers that it is ready at any rate and block size, so that opening the engine does not
    // depend on a generator.
    bool prepare (double, std::int32_t) override { return true; }
    void sendMidi (std::uint8_t, std::uint8_t, std::uint8_t, std::int32_t) override {}
    void render (juce::AudioBuffer<float>&, std::int32_t) override {}
    void allNotesOff() override {}
    std::int32_t takePendingError() override { return 0; }
};

/** Frames of each callback the engine benchmarks ask for. */
constexpr int callbackBlock = 256;

/** An engine on a programme and the audio callback a device would make, into buffers of its own. */
struct EngineDriver
{
    EngineDriver (const std::shared_ptr<const ArrangementProgramme>& programme, const ChannelPlan& plan,
                  ArrangementEngine::VoiceFactory voices)
        : engine (*rig().audio, 2.0, false, std::move (voices)), opened (engine.open (programme, plan))
    {
    }

    // Runs the callback on the caller's thread with no inputs and two outputs, so a clock around
    // this call measures the rendering itself and not the wait for a device.
    void operator()() { engine.audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, callbackBlock, {}); }

    // The order of the members counts: they are initialised as declared, and `opened` takes its
    // value from a call on `engine`, which must exist by then.
    ArrangementEngine engine;
    bool opened = false;
    float left[callbackBlock] {}, right[callbackBlock] {};
    // Points into this same object, so a driver has to stay where it was made. The callbacks refer
    // to it and never copy it.
    float* channels[2] { left, right };
};

/** Hands the engine a mix of `sections`, starts it and calls back until it plays (its rings
    are filled), for `limit` seconds at most; the underruns of the filling are dropped. Returns
    the lanes of the mix. */
int startFilled (ArrangementEngine& engine, const std::vector<ArrangementAudioSourceSection>& sections,
                 const std::function<void()>& callback, double limit)
{
    auto mix = std::make_unique<ArrangementAudioMix>();
    mix->setSections (sections);
    // Asked for before the next line gives the mix away.
    const auto lanes = mix->laneCount();
    engine.setAudioMix (std::move (mix));
    engine.start (0.0);
    const auto filling = Clock::now();
    // The play frame stays at 0 while the rings fill, so the callback has to be made again and
    // again for play to begin. The pause leaves the filling some processor time between the calls.
    // When the limit passes, the loop just ends and the caller goes on to measure.
    while (engine.playFrame() == 0 && secondsSince (filling) < limit)
    {
        callback();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    engine.takeAudioUnderrunCount();
    return lanes;
}

/** How long each of `blocks` callbacks took, called at `pace` times the pace of the device. */
std::vector<double> pacedCallbacks (const std::function<void()>& callback, int blocks, int block, double pace)
{
    std::vector<double> took;
    // Reserved ahead so that the list does not reallocate between two callbacks.
    took.reserve ((std::size_t) blocks);
    const auto began = Clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        const auto start = Clock::now();
        callback();
        // Taken before the wait, so the figure holds the callback alone.
        took.push_back (secondsSince (start));
        // A device would not ask faster; the mix keeps ahead of this pace.
        const auto due = began + std::chrono::duration<double> ((b + 1) * block / deviceRate / pace);
        // Each due time is counted from the start, not from the previous block, so one slow
        // callback does not shift all that follow: a time already past returns at once and the run
        // catches up. At 256 frames and a pace of 4, blocks are due every 1.33 ms. The cast brings
        // the fractional seconds to the clock's own unit.
        std::this_thread::sleep_until (std::chrono::time_point_cast<Clock::duration> (due));
    }
    return took;
}

void BM_EngineCallback (benchmark::State& state)
{
    const bool generators = state.range (0) != 0;
    constexpr int block = callbackBlock;
    // 20 s of audio are 3,750 blocks; called at four times the pace, they take about 5 s of wall
    // clock.
    constexpr double seconds = 20.0, pace = 4.0;
    rig().useBlockSize (block);
    // Five seconds more than are measured, so that notes and clips do not run out before the last
    // block. The tracks start at 32, behind the MIDI tracks of the programme below.
    auto sections = audioSections (32, 16, seconds + 5.0, 1.0);
    auto base = busyProgramme (32, 4, 16, seconds + 5.0);
    std::const_pointer_cast<ArrangementProgramme> (base)->audioSections = programmeSectionsOf (sections);
    const auto plan = planFor (*base, ChannelTargetKind::soundGenerator);

    // An empty factory leaves the engine to its own sound generators; the other one puts a silent
    // voice in the place of each. Both cases use the same plan, so they differ only in what the
    // voices cost.
    EngineDriver driver (base, plan, generators ? ArrangementEngine::VoiceFactory {} : [] { return std::make_unique<SilentVoice>(); });
    auto& engine = driver.engine;
    if (! driver.opened)
    {
        state.SkipWithError ("the engine does not open");
        return;
    }
    // A std::function copies what it is given, so it gets a small lambda that refers to the driver
    // rather than the driver with its engine and buffers.
    const std::function<void()> callback = [&] { driver(); };

    for (auto _ : state)
    {
        // Each iteration gives the engine a new mix and starts again from 0, since the previous
        // one has played its 20 s.
        startFilled (engine, sections, callback, 10.0);
        state.counters["generators"] = plan.devices;
        const auto took = pacedCallbacks (callback, (int) (seconds * deviceRate / block), block, pace);
        double busy = 0.0;
        for (const auto t : took)
            busy += t;
        const double blockSeconds = block / deviceRate;
        // The 99.9th percentile, not the slowest block: a few interruptions by the system do not
        // decide the result.
        const double worst = percentile (took, 0.999);
        // The iteration counts as the sum of the callbacks, without the waits between them. Were
        // `busy` 2.5 s, the pace would be 20 / 2.5 = 8 times real time.
        state.SetIterationTime (busy);
        state.counters["realTimes"] = seconds / busy;
        state.counters["p99.9%"] = 100.0 * worst / blockSeconds;
        state.counters["p50%"] = 100.0 * percentile (took, 0.5) / blockSeconds;
        state.counters["underruns"] = engine.takeAudioUnderrunCount();
        const std::string who = generators ? "engine callback, 4 sound generators" : "engine callback, silent voices";
        tonvik::bench::reportAtLeast (who + ", pace", seconds / busy, 4.0, "x", "real time");
        tonvik::bench::reportAtMost (who + ", 99.9th percentile block", state.counters["p99.9%"].value, 25.0, "%", "of its time");
        const auto figures = " (" + juce::String (seconds / busy, 2).toStdString() + " x real time, median block "
                             + juce::String (state.counters["p50%"].value, 1).toStdString() + " %, 99.9th percentile "
                             + juce::String (state.counters["p99.9%"].value, 1).toStdString() + " %)";
        // The pace is judged first, so a run that misses both goals is reported for its pace; the
        // text holds all three figures in either case.
        if (seconds / busy < 4.0)
            state.SkipWithError (("the callback ran slower than four times real time" + figures).c_str());
        else if (worst > 0.25 * blockSeconds)
            state.SkipWithError (("the 99.9th percentile block took more than 25 % of its time" + figures).c_str());
    }
    // The engine leaves the device before the device is set up again with another block size.
    engine.detachCallback();
    rig().useBlockSize (512);
}

// Counts the processor time of all threads of the process, so a difference over the wall clock can
// pass 100 %: two threads busy throughout give 200 % of one core.
double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

void BM_StretchedMinute (benchmark::State& state)
{
    constexpr int block = callbackBlock;
    constexpr double seconds = 60.0;
    rig().useBlockSize (block);
    // One track per stretcher, so as many sections run at once as are allowed. The ratio of 0.8 is
    // what makes them stretched, and 65 s of them outlast the minute measured.
    const auto sections = audioSections (0, arrangementMaxStretchers, seconds + 5.0, 0.8);
    auto programme = busyProgramme (0, 0, arrangementMaxStretchers, seconds + 5.0);
    std::const_pointer_cast<ArrangementProgramme> (programme)->audioSections = programmeSectionsOf (sections);
    EngineDriver driver (programme, planFor (*programme, ChannelTargetKind::soundGenerator), [] { return std::make_unique<SilentVoice>(); });
    auto& engine = driver.engine;
    if (! driver.opened)
    {
        state.SkipWithError ("the engine does not open");
        return;
    }
    const std::function<void()> callback = [&] { driver(); };

    for (auto _ : state)
    {
        // The filling ends before the CPU clock is read, so its burst of work is not part of the
        // CPU figure.
        state.counters["lanes"] = startFilled (engine, sections, callback, 20.0);
        const auto cpuBefore = processCpuSeconds();
        const auto began = Clock::now();
        const auto took = pacedCallbacks (callback, (int) (seconds * deviceRate / block), block, 1.0);
        const double wall = secondsSince (began);
        // The callbacks run in this process too, so their share is in the figure beside that of
        // the mix.
        const double cpu = 100.0 * (processCpuSeconds() - cpuBefore) / wall;
        const double worst = 100.0 * percentile (took, 0.999) / (block / deviceRate);
        const auto underruns = engine.takeAudioUnderrunCount();
        // startFilled clears the underruns but not this count, so a section refused while the
        // rings were first filling is still seen here.
        const auto refused = engine.takeTooManyStretchedCount();
        state.SetIterationTime (wall);
        state.counters["underruns"] = underruns;
        state.counters["refused"] = refused;
        state.counters["p99.9%"] = worst;
        state.counters["cpu%"] = cpu;
        const std::string who = "32 stretched sections, a minute of play";
        tonvik::bench::reportAtMost (who + ", underruns", underruns, 0, "");
        tonvik::bench::reportAtMost (who + ", 99.9th percentile block", worst, 25.0, "%", "of its time");
        tonvik::bench::reportFigure (who + ", CPU of one core", cpu, "%");
        // Refusals are judged first: with a section refused, fewer stretchers ran, and good
        // figures for underruns and blocks would not speak for the full load.
        if (refused > 0)
            state.SkipWithError ("a stretched section was refused");
        else if (underruns > 0)
            state.SkipWithError (failed ("the rings fell behind", underruns, "underruns").c_str());
        else if (worst > 25.0)
            state.SkipWithError (failed ("the 99.9th percentile block took more than 25 % of its time", worst, "%").c_str());
    }
    engine.detachCallback();
    rig().useBlockSize (512);
}

/** Seconds of wall clock the mix takes to have `seconds` of audio ready, consumed as fast as
    it is filled. */
double fillTime (ArrangementAudioMix& mix, double seconds)
{
    constexpr int block = 512;
    juce::AudioBuffer<float> out (2, block);
    // Read before the mix starts, so opening the files and the first filling belong to the time.
    const auto began = Clock::now();
    mix.start (deviceRate, 0.0);
    const auto frames = (std::int64_t) (seconds * deviceRate);
    // The frame moves on only when the block came without an underrun; otherwise the same block is
    // asked for again until it is ready. The time is therefore that of the filling. What is added
    // to `out` is not looked at.
    for (std::int64_t frame = 0; frame < frames;)
    {
        mix.addTo (out, block, frame);
        if (mix.takeUnderruns() == 0)
            frame += block;
        else
            std::this_thread::yield();
    }
    const double took = secondsSince (began);
    // Stopped after the time is read, so that the next iteration can start the same mix from 0
    // again.
    mix.stop();
    return took;
}

void BM_MixFill (benchmark::State& state)
{
    const int tracks = (int) state.range (0);
    const bool stretched = state.range (1) != 0;
    // Stretching is the slower work and gets the shorter run. At exactly its goal, 12 s at 1.5
    // times take 8 s, and 40 s at ten times take 4 s.
    const double seconds = stretched ? 12.0 : 40.0, goal = stretched ? 1.5 : 10.0;
    ArrangementAudioMix mix;
    // Set once for all iterations. The four seconds over keep the sections from ending within the
    // measured stretch.
    mix.setSections (audioSections (0, tracks, seconds + 4.0, stretched ? 0.8 : 1.0));
    for (auto _ : state)
    {
        const double took = fillTime (mix, seconds);
        state.SetIterationTime (took);
        state.counters["realTimes"] = seconds / took;
        state.counters["refused"] = mix.takeTooManyStretched();
        tonvik::bench::reportAtLeast ("mix fill, " + std::to_string (tracks) + (stretched ? " stretched sections" : " unstretched rings"),
                                      seconds / took, goal, "x", "real time");
        // A failed file is judged before the pace, since a ring that need not read its file says
        // nothing about speed.
        if (mix.takeAudioFailures() > 0)
            state.SkipWithError ("an audio file failed");
        else if (seconds / took < goal)
            state.SkipWithError (failed (stretched ? "stretched sections filled slower than 1.5 times real time"
                                                   : "unstretched rings filled slower than ten times real time",
                                         seconds / took, "x").c_str());
    }
}

/** A 4-second tone handed out round and round. */
class ToneInput final : public ArrangementStretcher::Input
{
public:
    // 220 Hz for four seconds are 880 whole cycles, so the tone joins its own start without a
    // click when it is handed out round and round.
    ToneInput() : tone (2, 4 * 44100)
    {
        for (int i = 0; i < tone.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                tone.setSample (c, i, 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / 44100.0));
    }

    const juce::AudioBuffer<float>* next (int frames) override
    {
        // Grows the buffer when needed and otherwise keeps its memory, so the repeated calls do
        // not allocate. Old content may go, as the loop below writes all the frames. The pointer
        // returned holds until the next call.
        piece.setSize (2, frames, false, false, true);
        for (int done = 0; done < frames;)
        {
            // Copies up to the end of the tone, then goes on from its start. From position 176,300
            // of 176,400, a request for 256 frames takes 100, then 156, and leaves the position at
            // 156.
            const int n = std::min (frames - done, tone.getNumSamples() - position);
            for (int c = 0; c < 2; ++c)
                piece.copyFrom (c, done, tone, c, position, n);
            done += n;
            position = (position + n) % tone.getNumSamples();
        }
        return &piece;
    }

private:
    juce::AudioBuffer<float> tone, piece;
    int position = 0;
};

void BM_OneStretcher (benchmark::State& state)
{
    constexpr double seconds = 20.0;
    constexpr int chunk = 256;
    juce::AudioBuffer<float> out (2, chunk);
    for (auto _ : state)
    {
        ArrangementStretcher stretcher (state.range (0), deviceRate, 0.8);
        ToneInput input;
        // The stretcher has to be given its opening frames before it renders. This is done ahead
        // of the clock, so the figure is that of steady running.
        stretcher.begin (*input.next (stretcher.beginFrames()), stretcher.beginFrames());
        const auto began = Clock::now();
        for (int done = 0; done < (int) (seconds * deviceRate); done += chunk)
            if (! stretcher.render (input, out.getArrayOfWritePointers(), chunk))
            {
                state.SkipWithError ("the stretcher gave no output");
                return;
            }
        const double took = secondsSince (began);
        state.SetIterationTime (took);
        state.counters["realTimes"] = seconds / took;
        // The pace of one stretcher divided by the pace a lane has to hold: at 12 times real time
        // a lane would run 12 / 1.5 = 8 of them.
        state.counters["stretchersAt1.5x"] = seconds / took / 1.5;
        tonvik::bench::reportFigure ("one stretcher from " + std::to_string (state.range (0)) + " Hz, stretchers a lane runs at 1.5 x",
                                     seconds / took / 1.5, "");
    }
}

ArrangementTrackInput trackInput (int index, bool drums, double fromBeat, double beats)
{
    ArrangementTrackInput track;
    track.key = track.name = "Track " + std::to_string (index);
    track.instrument = drums ? InstrumentChoice { 1, 0, 0, 0 } : InstrumentChoice { 2, (index * 5) % 96, 0, 0 };
    ArrangementClipInput clip;
    clip.clipId = index + 1;
    clip.time = "0";
    clip.timeUnit = "beats";
    // Starts are counted at 960 to the beat, so beat 40 is 38,400, and a length of 3,840 is four
    // beats. Each pair ends where the next begins, which leaves no gap in the sound. Only the drum
    // notes name channel 9.
    for (double b = fromBeat; b < fromBeat + beats; b += 4.0)
        for (int n = 0; n < 2; ++n)
            clip.notes.push_back ({ (std::int64_t) std::llround (b * 960.0), drums ? 36 + n * 6 : 48 + (index + n * 7) % 36, 3840,
                                    drums ? std::optional<std::int32_t> (9) : std::nullopt, "0.7", std::nullopt, {} });
    track.clips.push_back (std::move (clip));
    return track;
}

/** 32 tracks from beat `fromBeat`, of which `drumTracks` play drums (one sound generator each). */
ArrangementRequest requestOf (int drumTracks, double fromBeat = 0.0)
{
    ArrangementRequest request;
    // At 120 beats a minute a beat lasts half a second: notes from beat 40 start at 20 s, and the
    // 240 beats of each track last two minutes.
    request.input.tempo = "120";
    for (int t = 0; t < 32; ++t)
    {
        request.input.tracks.push_back (trackInput (t, t < drumTracks, fromBeat, 240.0));
        // Runs beside the list of tracks, one id for each in the same order, counted from 1.
        request.trackIds.push_back (t + 1);
    }
    return request;
}

// Tests the condition before the time, so one that already holds returns at once. Messages are
// delivered between the tests, without which a playback that reports back through them could not
// go on. The step of about 1 ms limits how exact the measured times are.
bool waitFor (const std::function<bool()>& condition, double timeoutSeconds)
{
    const auto began = Clock::now();
    while (! condition())
    {
        if (secondsSince (began) > timeoutSeconds)
            return false;
        rig().pumpMessages (1);
    }
    return true;
}

/** Until no block has sounded for 100 ms: the release of the notes before is over. */
void waitForSilence (OfflineAudioDevice& device)
{
    const auto began = Clock::now();
    auto last = device.soundingBlocks();
    auto quietSince = Clock::now();
    // A block that sounds sets the quiet time back to zero. After five seconds the wait ends even
    // if something still sounds, so a hanging note cannot stop the run.
    while (secondsSince (quietSince) < 0.1 && secondsSince (began) < 5.0)
    {
        rig().pumpMessages (5);
        if (const auto now = device.soundingBlocks(); now != last)
        {
            last = now;
            quietSince = Clock::now();
        }
    }
}

void BM_PlayToFirstSound (benchmark::State& state)
{
    const int generators = (int) state.range (0);
    const double goal = generators > 4 ? 1.5 : 0.5;
    const WallClockPace wallClock;
    MidiSetup midi (rig().config);
    auto& device = rig().device();
    for (auto _ : state)
    {
        // A new playback for each iteration, made before the clock starts, so every play begins
        // without an engine left over from the one before.
        ArrangementPlayback playback (*rig().audio, midi);
        rig().pumpMessages (50);
        // Read after the messages have run, so that a block sounding until then does not pass for
        // the first one of this play.
        const auto before = device.soundingBlocks();
        const auto began = Clock::now();
        playback.play (requestOf (generators), 0.0);
        // An error ends the wait as well, so a play that fails is reported at once and not after
        // five seconds.
        const bool sounded = waitFor ([&] { return device.soundingBlocks() > before || playback.errorCode().isNotEmpty(); }, 5.0);
        const double took = secondsSince (began);
        state.SetIterationTime (took);
        // Without a running engine there may be no programme to plan for, so the count is taken
        // only when there is one.
        if (playback.runningEngine() != nullptr)
            state.counters["generators"] = planFor (*playback.currentProgramme(), ChannelTargetKind::soundGenerator).devices;
        // A play that did not sound is reported as not a number, so the time limit of the wait
        // does not appear as a measurement.
        tonvik::bench::reportAtMost ("play to first sound, " + std::to_string (generators) + " generators",
                                     sounded ? took : std::nan (""), goal, "s");
        if (! sounded || playback.errorCode().isNotEmpty())
            state.SkipWithError (("no sound: " + playback.errorCode()).toRawUTF8());
        else if (took > goal)
            state.SkipWithError (failed ("play took too long to its first sound", took, "s").c_str());
        playback.stop();
    }
}

void BM_AudioPlayToFirstSound (benchmark::State& state)
{
    constexpr double seconds = 60.0;
    const WallClockPace wallClock;
    auto& device = rig().device();
    const auto sections = audioSections (0, 16, seconds, 1.0);
    // No MIDI tracks, so a block that sounds comes from the audio clips.
    auto programme = busyProgramme (0, 0, 16, seconds);
    std::const_pointer_cast<ArrangementProgramme> (programme)->audioSections = programmeSectionsOf (sections);
    for (auto _ : state)
    {
        rig().pumpMessages (50);
        const auto before = device.soundingBlocks();
        const auto began = Clock::now();
        // As the controller starts it once the preparation is back.
        ArrangementEngine engine (*rig().audio, 2.0, false);
        const bool opened = engine.open (programme, planFor (*programme, ChannelTargetKind::soundGenerator));
        auto mix = std::make_unique<ArrangementAudioMix>();
        mix->setSections (sections);
        engine.setAudioMix (std::move (mix));
        engine.start (0.0);
        // When the engine did not open there is nothing to wait for, and the result is the same as
        // for silence. The clock above covers making the engine and the mix as well as the
        // filling.
        const bool sounded = opened && waitFor ([&] { return device.soundingBlocks() > before; }, 5.0);
        const double took = secondsSince (began);
        state.SetIterationTime (took);
        tonvik::bench::reportAtMost ("16 audio tracks to first sound", sounded ? took : std::nan (""), 1.0, "s");
        if (! sounded)
            state.SkipWithError ("the audio clips did not sound");
        else if (took > 1.0)
            state.SkipWithError (failed ("16 audio tracks took more than 1 s to their first sound", took, "s").c_str());
        engine.detachCallback();
    }
}

void BM_LocateSoundsAgain (benchmark::State& state)
{
    const WallClockPace wallClock;
    MidiSetup midi (rig().config);
    auto& device = rig().device();
    ArrangementPlayback playback (*rig().audio, midi);
    // Silent for the first 20 s, then notes held for ever.
    playback.play (requestOf (4, 40.0), 0.0);
    // Play is prepared first, so the locates wait until it runs; otherwise the first of them would
    // measure the preparation too.
    if (! waitFor ([&] { return playback.state() == ArrangementPlayback::State::Playing; }, 5.0))
    {
        state.SkipWithError (("it does not play: " + playback.errorCode()).toRawUTF8());
        return;
    }
    for (auto _ : state)
    {
        // Goes back into the silent first 20 s and lets the notes of the iteration before die
        // away. While they still sounded, the count would rise without the next locate having done
        // anything.
        playback.locate (1.0);
        waitForSilence (device);
        const auto before = device.soundingBlocks();
        const auto began = Clock::now();
        // 60 s is beat 120, where a pair of notes begins on each track (40 + 20 * 4), so the sound
        // has no reason to come later than the locate itself.
        playback.locate (60.0);
        const bool sounded = waitFor ([&] { return device.soundingBlocks() > before; }, 2.0);
        const double took = secondsSince (began);
        state.SetIterationTime (took);
        tonvik::bench::reportAtMost ("locate sounds again", sounded ? took * 1000.0 : std::nan (""), 50.0, "ms");
        if (! sounded)
            state.SkipWithError ("the held notes did not sound after the locate");
        else if (took > 0.05)
            state.SkipWithError (failed ("a locate took more than 50 ms to sound again", took * 1000.0, "ms").c_str());
    }
    playback.stop();
}

/** Counts what it is handed and sends nothing. */
class CountingSink final : public ArrangementMidiSink
{
public:
    bool open() override { return true; }
    // Adds the number of events in the block, so several blocks handed over by one planning count
    // together.
    void sendBlock (const juce::MidiBuffer& block, juce::uint32) override { planned += block.getNumEvents(); }
    void sendNow (const juce::MidiMessage&) override { ++now; }
    void clearPending() override {}

    int planned = 0, now = 0;
};

void BM_PlanAhead (benchmark::State& state)
{
    // 20 tracks of 100 events each within the next half second.
    auto programme = std::make_shared<ArrangementProgramme>();
    for (int t = 0; t < 20; ++t)
    {
        std::vector<PlayEvent> events;
        // Strikes run from 0.010 to 0.451 s, and the last release is at 0.453 s, so all 100 events
        // lie within the half second. Channel 9 is replaced by 0, which keeps planFor from taking
        // the tenth track for drums.
        for (int n = 0; n < 50; ++n)
            addNote (events, (std::uint8_t) (t % 16 == 9 ? 0 : t % 16), (std::uint8_t) (40 + n % 40), 0.01 + n * 0.009, 0.012 + n * 0.009);
        programme->tracks.push_back (trackOf (std::move (events)));
    }
    const auto plan = planFor (*programme, ChannelTargetKind::midiDevice);
    ArrangementEngine engine (*rig().audio, 1.0, true);
    CountingSink sink;
    ArrangementMidiFeed feed (engine, sink);
    feed.open ("Bench MIDI", 0.0);
    for (auto _ : state)
    {
        // Started again from 0 for each iteration, so that the same half second is there to be
        // planned anew.
        if (! feed.start (programme, plan, 0.0))
        {
            state.SkipWithError (feed.pendingError().toRawUTF8());
            break;
        }
        // The device runs at the pumped pace here, so it makes a callback only when told to. One
        // block lets the engine run before the feed plans from it.
        rig().device().pump (1);
        // Cleared last, so that the count holds what planAhead hands over and nothing that came
        // before.
        sink.planned = 0;
        const auto began = Clock::now();
        feed.planAhead();
        const double took = secondsSince (began);
        state.SetIterationTime (took);
        state.counters["events"] = sink.planned;
        state.counters["ms"] = took * 1000.0;
        // Up to 100 of the 2,000 events may be absent. With fewer than 1,900 the time is not
        // reported as a figure, since planning less would look faster.
        tonvik::bench::reportAtMost ("plan 2,000 MIDI events", sink.planned >= 1900 ? took * 1000.0 : std::nan (""), 2.0, "ms");
        if (sink.planned < 1900)
            state.SkipWithError ("fewer events were planned than the programme holds");
        else if (took > 0.002)
            state.SkipWithError (failed ("planning 2,000 events took more than 2 ms", took * 1000.0, "ms").c_str());
    }
    // Also reached when a start failed, as that leaves the loop by break and not by return.
    feed.stop();
}
} // namespace

// All the benchmarks set their own iteration time, which UseManualTime makes the library use. The
// number of iterations is fixed, as the library would otherwise choose it itself, and a single one
// here lasts seconds.
BENCHMARK (BM_EngineCallback)->ArgName ("generators")->Arg (1)->Arg (0)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);
// The two arguments go in pairs: the tracks, and whether they are stretched, which also chooses
// the length and the goal.
BENCHMARK (BM_MixFill)
    ->ArgNames ({ "tracks", "stretched" })
    ->Args ({ 16, 0 })
    ->Args ({ arrangementMaxStretchers, 1 })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (2);
// One iteration already plays a full minute.
BENCHMARK (BM_StretchedMinute)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_OneStretcher)->ArgName ("fileRate")->Arg (44100)->Arg (48000)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
// Up to 4 generators are held to the goal of 0.5 s, and 32 to that of 1.5 s.
BENCHMARK (BM_PlayToFirstSound)->ArgName ("generators")->Arg (4)->Arg (32)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_AudioPlayToFirstSound)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_LocateSoundsAgain)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_PlanAhead)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (20);
