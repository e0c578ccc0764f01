/*
 * Mixes each unmuted audio track of a plan into its own WAV file. StemRender::run first measures
 * the common length and the disk space needed, then renderTrack walks the timeline in blocks, and
 * for each block place() adds the part of every section that overlaps it, through stretch() or
 * resample(). Readers and stretchers live in one SectionReader per section and carry their
 * position from block to block, so blocks must run in order. A track is written under a temporary
 * name and renamed once the file has closed without a failure. Section problems are collected and
 * rendering goes on; file failures and stops end the call.
 */
#include "Export/Stems/AudioStems.h"

#include "Audio/Arrangement/ArrangementStretcher.h"
#include "Core/Music/TempoMap.h"
#include "Core/Bytes/SafeFileName.h"
#include "Export/Run/ExportFolderError.h"
#include "Library/Database/QueryHelpers.h"
#include "Scan/Samples/SampleStream.h"
#include "Library/Places/ExportFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tonvik
{
namespace
{

/** 2^63, the frame counts and positions no render may reach. */
constexpr double frameLimit = 9223372036854775808.0;

/** Source positions are held this far out at most: beyond any sample, so still silent, and
    far from the edge of a 64-bit count. */
constexpr double farFrame = 4611686018427387904.0;

/** Rounding slack when the edges of a section are turned into block frames. */
constexpr double edgeSlack = 1e-9;

/** Seconds of a beat on the plan's tempo map; a beat before the start counts back at the
    tempo of beat 0, so that a section starting early is heard from beat 0 at its offset. */
double secondsAt (const TempoMap& map, double beat)
{
    // Beat -2 at 120 bpm gives -1 second.
    if (map.valid() && std::isfinite (beat) && beat < 0 && ! map.points().empty())
        return beat * 60.0 / map.points().front().bpm;
    return map.secondsAtBeat (beat);
}

std::int64_t frameAt (double position)
{
    // Clamped before the cast, as converting a double beyond the 64-bit range is undefined.
    // Rounding goes down for negative positions too, so -0.5 becomes -1.
    return (std::int64_t) std::clamp (std::floor (position), -farFrame, farFrame);
}

/** One section of the track being rendered. */
struct SectionReader
{
    /** Timeline seconds of the section's start and end beats. */
    double start = 0;
    double end = 0;

    // Opened at the first block the section touches and dropped after its last, so only sections
    // in use hold a file open.
    std::unique_ptr<juce::AudioFormatReader> reader;
    // Exists only for sections that are time-stretched; it keeps its state between blocks.
    std::unique_ptr<tonvikAudio::ArrangementStretcher> stretcher;

    /** The next sample frame the stretcher reads. */
    std::int64_t readFrame = 0;
    // Keeps later blocks from trying the section again, so its failure is reported once.
    bool failed = false;
};

/** Hands the stretcher the sample's frames one after the other from the section's read frame. */
class StretchInput final : public tonvikAudio::ArrangementStretcher::Input
{
public:
    StretchInput (SectionReader& s, juce::AudioBuffer<float>& b) : section (s), buffer (b) {}

    const juce::AudioBuffer<float>* next (int frames) override
    {
        if (! readFrames (*section.reader, buffer, frames, section.readFrame))
        {
            failed = true;
            return nullptr;
        }
        // Advances by what readFrames fills, which is one frame even for a request of zero.
        section.readFrame += std::max (1, frames);
        return &buffer;
    }

    bool failed = false;

private:
    SectionReader& section;
    juce::AudioBuffer<float>& buffer;
};

/** The renders of one call: the formats, the working buffers and the result. */
class StemRender
{
public:
    StemRender (const tonvikExport::Plan& p, const juce::File& project, const StopCheck& stop, const StemProgress& progressOut)
        : plan (p), tempoMap (p.baseTempo, p.tempoChanges), projectFile (project), stopCheck (stop), progress (progressOut)
    {
        registerSampleFormats (formats);
    }

    StemAudioResult run (const juce::File& folder)
    {
        // Written as a negated comparison so that a NaN tempo is refused as well.
        if (! plan.complete || ! (plan.baseTempo > 0) || ! std::isfinite (plan.baseTempo))
            return failure (TRANS ("Tempo or time signature is missing, invalid or changes"));
        // Made for the first file, and gone again when nothing sounded.
        const auto audioFolder = folder.getChildFile ("Audio tracks");
        // Remembered so that the clean-up at the end removes only a folder this call made.
        const bool folderStood = audioFolder.isDirectory();

        // Every section counts, muted ones too, so that all stems of a project are equally long.
        double latest = 0;
        for (const auto& track : plan.tracks)
            for (const auto& section : track.audioSections)
            {
                const double end = secondsAt (tempoMap, section.end);
                // A NaN end survives the following tracks too: std::max returns its first argument
                // when the comparison is false, and the check below then refuses the plan.
                latest = std::isnan (end) ? end : std::max (latest, end);
                if (std::isnan (latest))
                    break;
            }
        // Rounded up so the last partial frame is kept: 1.00001 seconds is 48000.48 frames and
        // gives 48001. The limits are checked before the cast to a 64-bit count.
        const double frames = std::ceil (latest * stemSampleRate);
        if (! std::isfinite (latest) || latest > stemLongestSeconds || frames >= frameLimit)
            return failure (TRANS ("The audio track is too long to export safely"));
        totalFrames = (std::int64_t) frames;

        // A section at a far beat would otherwise write until the disk is full.
        const auto files = std::count_if (plan.tracks.begin(), plan.tracks.end(), [] (const tonvikExport::Track& t)
                                          { return ! t.muted && ! t.audioSections.empty(); });
        // Two channels of four bytes make 8 bytes a frame, so one minute is 2,880,000 frames or
        // 23,040,000 bytes per file. Tracks that later turn out to have no sound are counted too.
        const double bytesNeeded = (double) totalFrames * 8.0 * (double) files;
        if (files > 0 && totalFrames >= 1 && bytesNeeded > (double) audioFolder.getBytesFreeOnVolume())
            return failure (TRANS ("The audio track is too long to export safely"));

        for (const auto& track : plan.tracks)
        {
            if (track.muted || track.audioSections.empty())
                continue;
            if (! renderTrack (track, audioFolder))
                break;
        }
        if (! folderStood && audioFolder.isDirectory() && audioFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
            audioFolder.deleteFile();
        return std::move (result);
    }

private:
    StemAudioResult failure (juce::String error)
    {
        result.error = std::move (error);
        return std::move (result);
    }

    /** False when the whole call must end: a stop or a file failure. */
    bool renderTrack (const tonvikExport::Track& track, const juce::File& audioFolder)
    {
        trackName = QueryHelpers::utf8 (track.name);
        // A timeline that ends at or before beat 0 has no frames. That is a problem of the track,
        // not of the call, so the remaining tracks get their own note.
        if (totalFrames < 1)
        {
            result.problems.add (TRANS ("TRACK: audio length is unknown").replace ("TRACK", trackName));
            return true;
        }

        if (const auto failure = tonvikExportRun::makeFolder (audioFolder); failure != 0)
        {
            result.error = tonvikExportRun::folderError (audioFolder, failure);
            return false;
        }
        const auto target = audioFolder.getNonexistentChildFile (QueryHelpers::utf8 (safeFileName (track.name, "Track")), ".wav", false);
        // A sibling of the target, so the final move stays within one folder; the random part
        // keeps it from meeting another file.
        const auto temporary = target.getSiblingFile (target.getFileName() + "." + juce::Uuid().toDashedString() + ".teil");
        // Starts as a failure, so only a close that reports none counts as success. It is declared
        // before the stream and the writer because the stream holds its address until it is
        // closed.
        auto closedWith = ExportFile::Failure::other;
        auto stream = std::make_unique<ExportFileStream> (temporary, &closedWith);
        if (! stream->openedOk())
        {
            stream.reset();
            temporary.deleteFile();
            result.error = TRANS ("The WAV file could not be written");
            return false;
        }
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), stemSampleRate, 2, 32, {}, 0));
        if (writer == nullptr)
        {
            stream.reset();
            temporary.deleteFile();
            result.error = TRANS ("The WAV file could not be written");
            return false;
        }
        // A writer that was created owns the stream and deletes it. Up to here the stream was
        // still ours, which is why the failure branch above resets it.
        stream.release();

        // Closes the file before deleting it, since some systems refuse to delete an open file. A
        // stop passes an empty text, which ends the call without an error.
        const auto abandon = [&] (juce::String error)
        {
            writer.reset();
            temporary.deleteFile();
            result.error = std::move (error);
            return false;
        };

        // Cleared first, because resize alone would keep the readers, positions and failures of
        // the previous track.
        sections.clear();
        sections.resize (track.audioSections.size());
        for (std::size_t i = 0; i < sections.size(); ++i)
        {
            sections[i].start = secondsAt (tempoMap, track.audioSections[i].start);
            sections[i].end = secondsAt (tempoMap, track.audioSections[i].end);
        }

        sounding = false;
        // No real percentage, so 0 is reported at the first block.
        std::int64_t lastPercent = -1;
        for (std::int64_t t = 0; t < totalFrames; t += stemBlockFrames)
        {
            // The wider type keeps t * 100 from overflowing on very long timelines. Frame 4096 of
            // 48000 gives 8, reported as 0.08.
            const auto percent = (std::int64_t) ((__int128) t * 100 / totalFrames);
            if (progress && percent != lastPercent)
            {
                progress ((double) percent / 100.0);
                lastPercent = percent;
            }
            if (stopRequested (stopCheck))
                return abandon ({});

            // The last block takes the rest: 10000 frames are written as 4096, 4096 and 1808.
            const int n = (int) std::min<std::int64_t> (stemBlockFrames, totalFrames - t);
            // Keeps the memory already allocated, which leaves old samples in it; the sections are
            // added up, so the block must be cleared first.
            block.setSize (2, n, false, false, true);
            block.clear();
            const double blockStart = (double) t / stemSampleRate;
            const double blockEnd = (double) (t + n) / stemSampleRate;

            for (std::size_t i = 0; i < sections.size(); ++i)
            {
                if (stopRequested (stopCheck))
                    return abandon ({});
                const auto& section = track.audioSections[i];
                auto& state = sections[i];
                // Both ranges exclude their end, so a section that stops exactly where the block
                // begins is not opened for it.
                if (section.muted || state.end <= blockStart || state.start >= blockEnd || state.failed)
                    continue;
                if (state.reader == nullptr && ! open (section, state))
                    continue;
                place (section, state, t, n, blockStart, blockEnd);
            }

            // Time only moves forward, so a section that has ended by this block is not read
            // again.
            for (auto& state : sections)
                if (state.end <= blockEnd)
                {
                    state.reader.reset();
                    state.stretcher.reset();
                }

            // Blocks without a section are written as silence, which keeps every stem aligned to
            // beat 0.
            if (! writer->writeFromAudioSampleBuffer (block, 0, n))
            {
                // Closing the stream tells why: a full disk, most often.
                writer.reset();
                // The write has failed already, so a close that reports no failure still counts as
                // one.
                return abandon (exportWriteError (target, audioFolder.getParentDirectory(),
                                                  closedWith == ExportFile::Failure::none ? ExportFile::Failure::other : closedWith));
            }
        }

        // Closing the writer writes the header and closes the file, which says how that went.
        writer.reset();
        if (closedWith != ExportFile::Failure::none)
        {
            temporary.deleteFile();
            result.error = exportWriteError (target, audioFolder.getParentDirectory(), closedWith);
            return false;
        }
        // Reached when the sections were muted, failed or had no frame on the timeline. The track
        // leaves no file and the next one goes on.
        if (! sounding)
        {
            temporary.deleteFile();
            return true;
        }
        if (! temporary.moveFileTo (target))
        {
            temporary.deleteFile();
            result.error = TRANS ("The WAV file could not be published");
            return false;
        }
        ++result.files;
        return true;
    }

    bool open (const tonvikExport::AudioSection& section, SectionReader& state)
    {
        auto sample = sampleStream (projectFile, section.samplePath, true);
        if (sample.stream == nullptr)
        {
            result.problems.add (trackName + ": " + juce::translate (QueryHelpers::utf8 (sample.error)));
            state.failed = true;
            return false;
        }
        state.reader.reset (formats.createReaderFor (std::move (sample.stream)));
        const auto* reader = state.reader.get();
        // Refusing these here lets place() and resample() count on a positive, finite sample rate
        // and at least one channel.
        if (reader == nullptr || reader->lengthInSamples < 1 || reader->numChannels < 1 || ! std::isfinite (reader->sampleRate)
            || ! (reader->sampleRate > 0))
        {
            result.problems.add (TRANS ("TRACK: sample could not be read").replace ("TRACK", trackName));
            state.reader.reset();
            state.failed = true;
            return false;
        }
        // Only a note: the section is still rendered. It comes once per section, as the reader
        // stays open over the blocks.
        if (reader->numChannels > 2)
            result.problems.add (trackName + ": " + TRANS ("Only the first two audio channels are included"));
        return true;
    }

    void place (const tonvikExport::AudioSection& section, SectionReader& state, std::int64_t t, int n, double blockStart,
                double blockEnd)
    {
        const double from = std::max (state.start, blockStart);
        const double to = std::min (state.end, blockEnd);
        const double blockFrame = (double) t;
        // Picks the output frames whose time lies from `from` up to but not including `to`. A
        // start at 0.5 seconds is frame 24000, so in the block at 20480 it lands on 3520. The
        // slack keeps a rounding error such as 3520.0000000001 from moving it to 3521. Start and
        // end round alike, so sections that meet neither overlap nor leave a gap.
        const int first = (int) std::clamp (std::ceil (from * stemSampleRate - blockFrame - edgeSlack), 0.0, (double) n);
        const int last = (int) std::clamp (std::ceil (to * stemSampleRate - blockFrame - edgeSlack), 0.0, (double) n);
        const int count = last - first;
        if (count <= 0)
            return;

        const double rate = state.reader->sampleRate;
        // Sample seconds per timeline second: 4 seconds of sample in a 2 second section give 2. A
        // positive count means the section has a length, so the divisor is above zero.
        const double speed = (section.sampleEnd - section.sampleStart) / (state.end - state.start);
        // Source frames per output frame: a 44100 Hz sample at speed 1 gives 0.91875.
        const double step = speed * rate / stemSampleRate;
        // Also refuses an empty or reversed sample range, whose step is not above zero. The block
        // bound keeps the frame counts below within an int, the last one keeps source positions
        // within 64 bits.
        if (! std::isfinite (step) || ! (step > 0) || step > stemLargestSourceStep || step * count + 1 > stemLargestBlockRead
            || step * (double) totalFrames > frameLimit)
        {
            result.problems.add (trackName + ": " + TRANS ("The audio section is too large to process safely"));
            fail (state);
            return;
        }
        // The position in the sample, in seconds: with a sample start of 1 and speed 2, half a
        // second into the section is second 2.
        const double source = section.sampleStart + (from - state.start) * speed;

        // Speed is the same in every block, so a section stays with one method throughout: 1.004
        // is resampled, 1.01 stretched.
        const bool read = std::abs (speed - 1.0) > stemStretchTolerance ? stretch (state, speed, source, first, count)
                                                                          : resample (section, state, speed, from, source, first, count);
        if (! read)
        {
            result.problems.add (trackName + ": " + TRANS ("sample read failed: NAME")
                                                        .replace ("NAME", juce::File (QueryHelpers::utf8 (section.samplePath)).getFileName()));
            fail (state);
            return;
        }
        // Set once frames were placed, even if the sample itself is silent there.
        sounding = true;
    }

    bool stretch (SectionReader& state, double speed, double source, int first, int count)
    {
        const double rate = state.reader->sampleRate;
        // Only the first block uses `source`; later ones go on from readFrame, which the
        // stretcher's own reading has moved.
        if (state.stretcher == nullptr)
        {
            state.stretcher = std::make_unique<tonvikAudio::ArrangementStretcher> (rate, stemSampleRate, speed);
            // Starts earlier by the lead the stretcher asks for. This may be negative, and
            // readFrames then supplies silence.
            state.readFrame = frameAt (rate * source) - state.stretcher->framesBeforeStart();
            const int lead = std::max (1, state.stretcher->beginFrames());
            if (! readFrames (*state.reader, input, lead, state.readFrame))
                return false;
            state.readFrame += lead;
            state.stretcher->begin (input, lead);
        }

        StretchInput feed (state, input);
        stretched.setSize (2, count, false, false, true);
        if (! state.stretcher->render (feed, stretched.getArrayOfWritePointers(), count))
            return false;
        // Added rather than copied, so overlapping sections mix.
        for (int c = 0; c < 2; ++c)
            block.addFrom (c, first, stretched, c, 0, count);
        return true;
    }

    bool resample (const tonvikExport::AudioSection& section, SectionReader& state, double speed, double from, double source,
                   int first, int count)
    {
        const double rate = state.reader->sampleRate;
        // Source frames this block spans, with one more read as the right neighbour for
        // interpolation. At 44100 Hz and speed 1, 4096 output frames span 3763.2, so 3764 is used
        // and 3765 are read.
        const auto span = std::max<std::int64_t> (1, (std::int64_t) std::ceil ((double) count * speed * rate / stemSampleRate));
        const auto origin = frameAt (rate * source);
        if (! readFrames (*state.reader, input, (int) span + 1, origin))
            return false;

        const float* in[2] = { input.getReadPointer (0), input.getReadPointer (1) };
        float* out[2] = { block.getWritePointer (0, first), block.getWritePointer (1, first) };
        for (int i = 0; i < count; ++i)
        {
            // Worked out afresh for each frame instead of adding up steps, so rounding errors do
            // not grow along the block.
            const double x = (((double) i / stemSampleRate + from - state.start) * speed + section.sampleStart) * rate;
            const double whole = std::floor (x - (double) origin);
            const std::int64_t j = whole < 0 ? -1 : (std::int64_t) std::min (whole, (double) span);
            const std::int64_t i0 = j < 0 ? 0 : j;
            // Held to the last frame read; there both neighbours are the same frame and its value
            // is used unchanged.
            const std::int64_t i1 = j < 0 ? 1 : std::min (j + 1, span);
            // The share of the right neighbour: at position 10.25, values 0.2 and 0.6 give 0.3.
            const auto w = (float) (x - std::floor (x));
            for (int c = 0; c < 2; ++c)
                out[c][i] += in[c][i0] + (in[c][i1] - in[c][i0]) * w;
        }
        return true;
    }

    static void fail (SectionReader& state)
    {
        // Needed along with the resets, as a missing reader alone would make the next block open
        // the sample again.
        state.failed = true;
        state.reader.reset();
        state.stretcher.reset();
    }

    const tonvikExport::Plan& plan;
    const TempoMap tempoMap;
    const juce::File projectFile;
    // Held by reference like the plan and the progress function, so all three must outlive the
    // render.
    const StopCheck& stopCheck;
    const StemProgress& progress;

    juce::AudioFormatManager formats;
    StemAudioResult result;
    // Set once by run() and shared by all tracks, which makes the stems equally long.
    std::int64_t totalFrames = 0;

    juce::String trackName;
    std::vector<SectionReader> sections;
    // Cleared at the start of each track and set by place(); it decides whether the file is kept.
    bool sounding = false;

    juce::AudioBuffer<float> block { 2, stemBlockFrames };
    // Source frames of one section at a time, overwritten by each read, those made through
    // StretchInput included.
    juce::AudioBuffer<float> input { 2, stemBlockFrames };
    juce::AudioBuffer<float> stretched { 2, stemBlockFrames };
};
} // namespace

StemAudioResult writeAudioStems (const tonvikExport::Plan& plan, const juce::File& folder, const juce::File& projectFile,
                                 const StopCheck& stopCheck, const StemProgress& progress)
{
    return StemRender (plan, projectFile, stopCheck, progress).run (folder);
}

bool readFrames (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int frameCount, std::int64_t startFrame)
{
    const int frames = std::max (1, frameCount);
    buffer.setSize (2, frames, false, false, true);
    buffer.clear();
    // The part of the request that lies inside the sample. For start -100, 4096 frames and a
    // length of 1000 it is 0 to 1000, read to offset 100 of the buffer; the cleared frames around
    // it stay silent.
    const std::int64_t first = std::max<std::int64_t> (startFrame, 0);
    const std::int64_t last = startFrame >= reader.lengthInSamples ? first
                                                                    : std::min<std::int64_t> (startFrame + frames, reader.lengthInSamples);
    if (last <= first)
        return true;
    return reader.read (&buffer, (int) (first - startFrame), (int) (last - first), first, true, true);
}
} // namespace tonvik
