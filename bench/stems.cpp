// What the stems of an export cost:
//   - audio: 16 audio tracks of 50 sections each over 30 minutes (one 36-second section after
//     the other, every fifth at a speed of 1.004, so resampled; stretching is the playback
//     stretcher's cost) render at 20 times real time or more, the resident memory growing by
//     less than 50 MB, against reading the same source frames alone, block by block. The
//     tracks are rendered one call each and their file deleted after it, so that the run
//     needs the room of one 690 MB file at a time (in /dev/shm when there is one);
//   - MIDI: the stems of 200,000 notes on 20 tracks, against writing the same events in the
//     same files with a bare juce::MidiFile.
#include "Export/Stems/AudioStems.h"
#include "Export/Stems/MidiStems.h"
#include "Scan/Samples/SampleStream.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <fstream>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int audioTracks = 16;
constexpr int sectionsPerTrack = 50;
constexpr double sectionSeconds = 36.0;
// Fifty sections of 36 s make 1800 s, the 30 minutes that the real-time figures are divided from.
constexpr double timelineSeconds = sectionsPerTrack * sectionSeconds;
// At this tempo a section of 36 s is 72 beats long. audioTrack places sections in beats with this
// value and planOf gives the same one to the plan, so the two must stay together.
constexpr double bpm = 120.0;
constexpr int sourceFiles = 4;

double secondsSince (Clock::time_point began)
{
    return std::chrono::duration<double> (Clock::now() - began).count();
}

// Makes a new folder on each call, told apart by the millisecond; the caller deletes it when done.
// A memory-backed base keeps the speed of a disk out of the figures.
juce::File workFolder()
{
    const juce::File shm ("/dev/shm");
    const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
    auto folder = base.getChildFile ("tonvik-bench-stems-" + juce::String (juce::Time::currentTimeMillis()));
    folder.createDirectory();
    return folder;
}

/** The sources: stereo 16-bit noise of one section's length at 48 kHz, a little longer for the
    faster sections. */
const std::vector<juce::File>& sources (const juce::File& folder)
{
    static std::vector<juce::File> files;
    if (! files.empty())
        return files;
    // The fixed seed gives the same noise on every run, so that runs can be compared.
    juce::Random random (7);
    // About 1,745,000 frames. A section at speed 1.004 plays 36.144 s, or 1,734,912 frames, so
    // some 10,000 frames remain for the rounding up in readSections.
    juce::AudioBuffer<float> buffer (2, (int) (sectionSeconds * 1.01 * 48000));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
    for (int f = 0; f < sourceFiles; ++f)
    {
        const auto file = folder.getChildFile ("source" + juce::String (f) + ".wav");
        juce::WavAudioFormat wav;
        // The writer takes over the released stream. Its destruction at the end of each pass
        // completes the WAV header and closes the file before anything reads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 48000, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        files.push_back (file);
    }
    return files;
}

// Sections lie end to end: section s runs from beat 72 s to beat 72 (s + 1), the last one ending
// at beat 3600. Timeline positions are in beats, but the range within the sample is in seconds.
tonvikExport::Track audioTrack (int index, const std::vector<juce::File>& files)
{
    tonvikExport::Track track;
    track.name = "Audio " + std::to_string (index);
    track.contentType = "audio";
    const double beats = sectionSeconds * bpm / 60.0;
    for (int s = 0; s < sectionsPerTrack; ++s)
    {
        tonvikExport::AudioSection section;
        section.start = s * beats;
        section.end = (s + 1) * beats;
        section.sampleStart = 0;
        // Sections 4, 9, 14 and so on, ten of the fifty, take 36.144 s of source into 36 s of
        // timeline, which makes the speed of 1.004.
        section.sampleEnd = sectionSeconds * (s % 5 == 4 ? 1.004 : 1.0);
        // Neighbouring sections read different files, and neighbouring tracks start on different
        // ones: section 2 of track 1 plays source3.wav.
        section.samplePath = files[(std::size_t) ((index + s) % sourceFiles)].getFullPathName().toStdString();
        track.audioSections.push_back (section);
    }
    return track;
}

tonvikExport::Plan planOf (std::vector<tonvikExport::Track> tracks)
{
    tonvikExport::Plan plan;
    plan.complete = true;
    plan.baseTempo = bpm;
    plan.numerator = 4;
    plan.denominator = 4;
    plan.tracks = std::move (tracks);
    return plan;
}

// On Linux, writing 5 here sets the process's peak resident size (VmHWM) back to its present size.
// The temporary stream flushes and closes at the end of the statement, so the reset is done on
// return.
void resetPeakMemory()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

/** Reads every source frame the track's sections play, block by block as the render does. */
void readSections (const tonvikExport::Track& track)
{
    juce::AudioFormatManager formats;
    tonvik::registerSampleFormats (formats);
    juce::AudioBuffer<float> buffer;
    for (const auto& section : track.audioSections)
    {
        auto stream = tonvik::sampleStream ({}, section.samplePath, true);
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream.stream)));
        const double speed = (section.sampleEnd - section.sampleStart) / sectionSeconds;
        const auto frames = (std::int64_t) (sectionSeconds * 48000);
        for (std::int64_t t = 0; t < frames; t += tonvik::stemBlockFrames)
        {
            // The last block holds only the frames that are left, so no read goes past the
            // section's length.
            const int n = (int) std::min<std::int64_t> (tonvik::stemBlockFrames, frames - t);
            // Source position and length both scale with the speed, rounded outwards with one
            // frame to spare: a block of 512 at 1.004 covers 514.048 frames and reads 516. Nothing
            // is resampled or written here.
            tonvik::readFrames (*reader, buffer, (int) std::ceil (n * speed) + 1, (std::int64_t) std::floor (t * speed));
        }
    }
}

void BM_AudioStems (benchmark::State& state)
{
    const auto folder = workFolder();
    const auto& files = sources (folder);
    std::vector<tonvikExport::Track> tracks;
    for (int t = 0; t < audioTracks; ++t)
        tracks.push_back (audioTrack (t, files));

    for (auto _ : state)
    {
        // Reset before the size is taken, or the peak would still hold memory used earlier, such
        // as the noise buffer of about 14 MB that sources() filled.
        resetPeakMemory();
        const long before = statusKb ("VmRSS");
        double took = 0;
        for (const auto& track : tracks)
        {
            const auto out = folder.getChildFile ("out");
            const auto began = Clock::now();
            const auto result = tonvik::writeAudioStems (planOf ({ track }), out, {}, {}, {});
            // Only the render calls add up here; deleting each track's output below stays out of
            // the time.
            took += secondsSince (began);
            if (result.files != 1 || result.error.isNotEmpty() || ! result.problems.isEmpty())
            {
                state.SkipWithError (("the render failed: " + result.error + result.problems.joinIntoString ("; ")).toRawUTF8());
                break;
            }
            out.deleteRecursively();
        }
        // Read before readSections runs, so that the plain reading can't raise the peak. The
        // figure is the highest point over all sixteen renders, not a sum; the kB values become
        // MB.
        const double grownMb = (double) (statusKb ("VmHWM") - before) / 1024.0;

        const auto began = Clock::now();
        for (const auto& track : tracks)
            readSections (track);
        const double reading = secondsSince (began);

        state.SetIterationTime (took);
        // All sixteen tracks together count as one timeline of 1800 s, so 20 times real time means
        // 90 s for the whole set.
        state.counters["realTimes"] = timelineSeconds / took;
        state.counters["readingRealTimes"] = timelineSeconds / reading;
        state.counters["rssGrowthMB"] = grownMb;
        if (timelineSeconds / took < 20.0)
            state.SkipWithError ("the audio stems rendered slower than 20 times real time");
        else if (grownMb >= 50.0)
            state.SkipWithError ("the resident memory grew by 50 MB or more");
    }
    folder.deleteRecursively();
}

constexpr int midiTracks = 20;
constexpr int midiNotes = 200000;

tonvikExport::Plan midiPlan()
{
    std::vector<tonvikExport::Track> tracks (midiTracks);
    for (int t = 0; t < midiTracks; ++t)
    {
        tracks[(std::size_t) t].name = "Track " + std::to_string (t);
        for (int n = 0; n < midiNotes / midiTracks; ++n)
        {
            // Sixteenth notes back to back: each of the 10,000 notes of a track starts where the
            // one before it ends, and the last ends at beat 2500.
            tonvikExport::Note note;
            note.start = n * 0.25;
            note.length = 0.25;
            // Steps of 7 within 60 pitches visit every pitch from 36 to 95 before one repeats, so
            // notes next to each other always differ.
            note.pitch = 36 + (n * 7 + t) % 60;
            // Runs from 1 to 127. A zero would make the note-on count as a note-off in MIDI.
            note.velocity = 1 + n % 127;
            tracks[(std::size_t) t].notes.push_back (note);
        }
    }
    return planOf (std::move (tracks));
}

void BM_MidiStems (benchmark::State& state)
{
    const auto plan = midiPlan();
    const auto folder = workFolder();
    for (auto _ : state)
    {
        const auto began = Clock::now();
        const auto result = tonvik::writeMidiStems (plan, folder.getChildFile ("stems"), false, {});
        state.SetIterationTime (secondsSince (began));
        // midiNotes divides evenly by midiTracks, so the plan holds exactly this many notes.
        if (result.notes != midiNotes || result.error.isNotEmpty())
            state.SkipWithError ("the stems lost notes");
        folder.getChildFile ("stems").deleteRecursively();
    }
    folder.deleteRecursively();
}

void BM_BareMidiFiles (benchmark::State& state)
{
    const auto plan = midiPlan();
    const auto folder = workFolder();
    for (auto _ : state)
    {
        const auto began = Clock::now();
        for (const auto& track : plan.tracks)
        {
            juce::MidiMessageSequence sequence;
            for (const auto& note : track.notes)
            {
                // Beats become ticks at 960 to the quarter: the second note runs from 240 to 480,
                // the tick at which the third one starts.
                const auto start = std::llround (note.start * 960), end = std::llround ((note.start + note.length) * 960);
                sequence.addEvent (juce::MidiMessage::noteOn (1, note.pitch, (juce::uint8) note.velocity), (double) start);
                sequence.addEvent (juce::MidiMessage::noteOff (1, note.pitch, (juce::uint8) 0), (double) end);
            }
            // 500000 microseconds per quarter are 120 bpm, as in the plan. It has no time offset,
            // and the sequence sorts by time, so it lands at tick 0 although it is added last.
            sequence.addEvent (juce::MidiMessage::tempoMetaEvent (500000));
            juce::MidiFile midi;
            midi.setTicksPerQuarterNote (960);
            midi.addTrack (sequence);
            juce::FileOutputStream out (folder.getChildFile (juce::String (track.name) + ".mid"), 16384);
            midi.writeTo (out, 1);
        }
        state.SetIterationTime (secondsSince (began));
        // The folder is emptied because juce::FileOutputStream appends to a file that exists; a
        // second iteration would otherwise write behind the first one's data.
        folder.deleteRecursively();
        folder.createDirectory();
    }
    folder.deleteRecursively();
}
} // namespace

// Manual time is needed because the loops also delete files and do the comparison reading; the
// library then goes by what SetIterationTime was given.
BENCHMARK (BM_AudioStems)->UseManualTime()->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (BM_MidiStems)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_BareMidiFiles)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
