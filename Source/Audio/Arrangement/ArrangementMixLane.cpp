/*
 * Renders audio sections ahead of playback into shared ring buffers, on a thread of its own. run()
 * picks up new generations, catches up with the reader after an underrun, folds the ring position
 * into the loop and calls renderAhead() for one small block at a time. That call mixes each
 * section in range from its own Reader, either repitched through interpolators or stretched, and
 * closes the Reader when the section ends. Positions, failure counts and the limited stretcher
 * places live in the shared state. The Readers have no lock, so other threads may touch them only
 * while this thread is stopped.
 */
#include "Audio/Arrangement/ArrangementMixLane.h"

#include "Audio/Arrangement/ArrangementMixLanes.h"
#include "Core/Bytes/ThreadName.h"
#include "Scan/Samples/SampleStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tonvikAudio
{
namespace
{
    /** Frames rendered per step: the rings stay topped up close behind the reader. */
    constexpr int chunkFrames = 256;

    /** Forward reads of embedded audio go in pieces of this size, so a stop is noticed. */
    constexpr int skipPieceFrames = 65536;

    /** Every section fades in and out over this many seconds. */
    constexpr double edgeFadeSeconds = 0.005;
} // namespace

// Playback state of one section, kept from block to block. It also serves as the stretcher's
// input, handing each request back to the lane. Destroying it does not return a stretcher place,
// so dropStretcher() or releaseStretcherPlaces() has to do the counting.
struct ArrangementMixLane::Reader final : ArrangementStretcher::Input
{
    Reader (ArrangementMixLane& owner) : mix (owner) {}

    // The returned buffer is `scratch`, which the next read overwrites; null reports a failed
    // read.
    const juce::AudioBuffer<float>* next (int frames) override
    {
        return mix.readStretchInput (*this, frames) ? &scratch : nullptr;
    }

    ArrangementMixLane& mix;
    std::unique_ptr<juce::AudioFormatReader> decoder;
    juce::AudioBuffer<float> scratch;
    RepitchInterpolators interpolators;
    std::unique_ptr<ArrangementStretcher> stretcher;
    // Next source frame to read, at the decoder's rate. It can be negative for stretched audio,
    // where readStretchInput() supplies silence ahead of the sample.
    std::int64_t readPos = 0;
    bool positioned = false;
    // Keeps the section silent through later loop passes as well, until clearReaders() makes new
    // slots.
    bool failed = false;
};

// Renders `frames` output frames from `readPos` and reports in `consumed` how far the source moved
// on. `rate` is source frames per output frame. False means a bad argument, no source left at
// `readPos` or a failed read, and `consumed` is then 0.
bool renderRepitch (juce::AudioFormatReader& decoder, RepitchInterpolators& interpolators,
                    juce::AudioBuffer<float>& scratch, std::int64_t readPos, double rate, int frames,
                    juce::AudioBuffer<float>& out, int& consumed)
{
    consumed = 0;
    if (frames < 1 || ! std::isfinite (rate) || rate <= 0.0)
        return false;

    const auto available = std::max<std::int64_t> (decoder.lengthInSamples - readPos, 0);
    // Four frames more than the bare need leave the interpolator some room: 256 frames at rate 1.5
    // ask for 384 + 4 = 388.
    const auto wanted = static_cast<std::int64_t> (std::ceil (frames * rate)) + 4;
    const auto input = static_cast<int> (std::min (wanted, available));
    if (input <= 0)
        return false;

    scratch.setSize (2, input, false, false, true);
    if (! decoder.read (&scratch, 0, input, readPos, true, true))
        return false;

    // An exact rate of 1 is copied without interpolation. Near the end of the source fewer than
    // `frames` may be left, and the cleared rest stays silent.
    if (rate == 1.0)
    {
        out.clear();
        const int copied = std::min (input, frames);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, 0, scratch, c, 0, copied);
        consumed = copied;
        return true;
    }

    for (int c = 0; c < 2; ++c)
    {
        const int used = interpolators[(std::size_t) c].process (rate, scratch.getReadPointer (c), out.getWritePointer (c),
                                                                 frames, input, 0);
        // Both channels run at the same rate over the same input, so the left one's count stands
        // for both.
        if (c == 0)
            consumed = used;
    }
    return true;
}

ArrangementMixLane::ArrangementMixLane (ArrangementMixShared& s, const juce::String& threadName, std::vector<std::size_t> rings,
                                        std::vector<std::size_t> sections)
    : juce::Thread (threadName), shared (s), ringIndices (std::move (rings)), sectionIndices (std::move (sections))
{
    tonvik::registerSampleFormats (formats);
    sectionAudio.setSize (2, chunkFrames);
    // One empty slot per section; `readers` and `sectionIndices` share their index throughout.
    readers.resize (sectionIndices.size());
}

// The thread has to end before the members it works on are destroyed.
ArrangementMixLane::~ArrangementMixLane()
{
    stopRendering();
}

void ArrangementMixLane::startRendering()
{
    if (! isThreadRunning())
        startThread();
}

// Waits without a time limit for the thread to end. The Readers keep their state, so
// startRendering() can go on in the same generation.
void ArrangementMixLane::pause()
{
    stopThread (-1);
}

// Clears the Readers after the thread has ended, never while it may still be rendering from them.
void ArrangementMixLane::stopRendering()
{
    stopThread (-1);
    clearReaders();
}

void ArrangementMixLane::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    while (! threadShouldExit())
    {
        const auto generation = shared.requestedGeneration.load();
        if (seenGeneration.load() != generation)
            beginGeneration (generation);

        const auto ringLength = shared.ringLength;
        const auto read = shared.readFrame.load();
        const auto written = writeFrame;
        // If the reader has overtaken the writer, writing resumes at the reader: with 1000 written
        // and 1300 read, `write` becomes 1300 and the Readers are moved on by 300 frames.
        const auto write = std::max (written, read);
        if (write > written)
            realignReaders (write - written);
        // The ring is full, so the thread sleeps 2 ms and looks again.
        if (write - read >= ringLength)
        {
            wait (2);
            continue;
        }

        const auto loop = shared.loopFrames.load();
        std::uint64_t pass = 0;
        std::int64_t position = write;
        // Ring frames keep counting up while the timeline folds back: frame 2500 in a loop of 1000
        // is pass 2, position 500.
        if (loop >= 1)
        {
            pass = static_cast<std::uint64_t> (write / loop);
            position = write % loop;
        }
        // A new pass plays the sections from the top, so decoders and stretchers from the last
        // pass no longer fit.
        if (pass != loopPass)
        {
            loopPass = pass;
            restartReaders();
        }

        // Limited by the free space, the chunk size and the distance to the loop's end. A block
        // therefore never straddles the loop point and has one unbroken stretch of timeline.
        auto count = std::min<std::int64_t> (ringLength - (write - read), chunkFrames);
        if (loop >= 1)
            count = std::min (count, loop - position);

        renderAhead (write, position, static_cast<int> (count));

        // Advanced after the samples are in place, so that whoever goes by this frame does not
        // take audio still being mixed.
        for (const auto r : ringIndices)
            shared.rings[r]->ringWriteFrame = write + count;
        writeFrame = write + count;
    }
}

// Moves the lane to a new start position and drops what the Readers held. `seenGeneration` is set
// last, so a thread that sees the new number finds the lane's rings already reset.
void ArrangementMixLane::beginGeneration (std::int64_t generation)
{
    const auto from = shared.startFrame.load();
    shared.readFrame = from;
    writeFrame = from;
    for (const auto r : ringIndices)
    {
        auto& ring = *shared.rings[r];
        ring.ringWriteFrame = from;
        ring.appliedGain.store (ring.gain.load());
        ring.peak = 0.0f;
    }
    clearReaders();
    loopPass = 0;
    seenGeneration = generation;
}

// Mixes one block. `ringFrame` says where it goes in the ring and `timelineFrame` which sections
// it hears; the two differ once a loop has wrapped.
void ArrangementMixLane::renderAhead (std::int64_t ringFrame, std::int64_t timelineFrame, int count)
{
    const double rate = shared.sampleRate.load();
    const auto ringLength = shared.ringLength;
    const double blockStart = static_cast<double> (timelineFrame) / rate;
    const double blockEnd = static_cast<double> (timelineFrame + count) / rate;

    for (const auto r : ringIndices)
    {
        // Sections are added onto the ring, so what the last trip round left in these slots has to
        // be zeroed first.
        auto& ring = *shared.rings[r];
        int slot = ringSlotOf (ringFrame, ringLength);
        for (int i = 0; i < count; ++i)
        {
            ring.left[(std::size_t) slot] = 0.0f;
            ring.right[(std::size_t) slot] = 0.0f;
            if (++slot == ringLength)
                slot = 0;
        }
    }

    for (std::size_t k = 0; k < sectionIndices.size(); ++k)
    {
        if (threadShouldExit())
            return;

        const auto i = sectionIndices[k];
        const auto& section = shared.sections[i];
        if (blockStart >= section.end)
        {
            // After an underrun the writer jumps to the reader: a section whose end it jumped
            // over must still give back its stretcher, or later sections would be refused.
            if (readers[k] != nullptr)
                finishReader (*readers[k]);
            continue;
        }
        // Besides picking sections that have begun, this keeps out empty ones, so the ratio below
        // is positive and does not divide by zero.
        if (! (section.start < blockEnd && section.start < section.end && section.sourceStart < section.sourceEnd))
            continue;

        if (readers[k] == nullptr)
            readers[k] = std::make_unique<Reader> (*this);
        auto& reader = *readers[k];
        if (reader.failed || (reader.decoder == nullptr && ! openReader (section, reader)))
            continue;

        // First frame at or after the section's start. At 48000 Hz, with the block at frame 48000
        // and a start at 1.001 s, that is offset 48. The 1e-9 keeps a rounding error from pushing
        // the result up by a frame.
        const int firstOffset = static_cast<int> (
            std::clamp (std::ceil (std::max (section.start, blockStart) * rate - static_cast<double> (timelineFrame) - 1e-9),
                        0.0, static_cast<double> (count - 1)));
        const double e = std::ceil (std::min (section.end, blockEnd) * rate - static_cast<double> (timelineFrame) - 1e-9);
        // The end is exclusive and leaves at least one frame. In the same example, an end at 1.002
        // s gives offset 96 and `n` = 48.
        const int endOffset = e <= firstOffset ? firstOffset + 1 : static_cast<int> (std::min (e, static_cast<double> (count)));
        const int n = endOffset - firstOffset;
        const double t0 = static_cast<double> (timelineFrame + firstOffset) / rate;
        // Source seconds per timeline second: 3 s of source over 2 s of timeline give 1.5.
        const double ratio = (section.sourceEnd - section.sourceStart) / (section.end - section.start);

        sectionAudio.clear();
        const bool rendered = playsStretched (section) ? renderStretched (section, reader, ratio, t0, n)
                                                       : renderRepitched (section, reader, ratio, t0, n, count);
        if (! rendered)
            continue;

        auto& ring = *shared.rings[shared.sectionRing[i]];
        const float* left = sectionAudio.getReadPointer (0);
        const float* right = sectionAudio.getReadPointer (1);
        int slot = ringSlotOf (ringFrame + firstOffset, ringLength);
        for (int j = 0; j < n; ++j)
        {
            const double t = static_cast<double> (timelineFrame + firstOffset + j) / rate;
            // The nearer edge decides: 1 ms after the start the factor is 0.2. A section of 6 ms
            // peaks at 0.6, in its middle.
            const auto fade = static_cast<float> (std::clamp (std::min (section.end - t, t - section.start) / edgeFadeSeconds, 0.0, 1.0));
            ring.left[(std::size_t) slot] += left[j] * fade;
            ring.right[(std::size_t) slot] += right[j] * fade;
            if (++slot == ringLength)
                slot = 0;
        }

        // Closing at once frees the decoder and gives a stretcher place back to sections still to
        // come.
        if (section.end <= blockEnd)
            finishReader (reader);
    }
}

// Does not mark the Reader as failed, so the section can open again in the next loop pass.
void ArrangementMixLane::finishReader (Reader& reader)
{
    reader.decoder.reset();
    dropStretcher (reader);
}

// Opens the section's stream and a decoder that takes it over. A missing stream, an unknown
// format, an empty sample or an unusable rate ends in fail(), so the section is not tried again
// for each block.
bool ArrangementMixLane::openReader (const ArrangementAudioSourceSection& section, Reader& reader)
{
    auto sample = section.open ? section.open() : tonvik::SampleStream {};
    if (sample.stream == nullptr)
    {
        fail (reader);
        return false;
    }
    reader.decoder.reset (formats.createReaderFor (std::move (sample.stream)));
    const auto* decoder = reader.decoder.get();
    if (decoder == nullptr || decoder->lengthInSamples < 1 || decoder->numChannels < 1
        || ! std::isfinite (decoder->sampleRate) || decoder->sampleRate <= 0.0)
    {
        fail (reader);
        return false;
    }
    return true;
}

bool ArrangementMixLane::renderRepitched (const ArrangementAudioSourceSection& section, Reader& reader, double ratio,
                                          double seconds, int frames, int count)
{
    const double decoderRate = reader.decoder->sampleRate;
    // Joins the section's ratio with the rate conversion: ratio 1 from 44100 to 48000 Hz gives
    // 0.91875. The limit of 65532, plus the 4 spare frames of renderRepitch(), holds one read to
    // 65536 frames.
    const double rate = ratio * decoderRate / shared.sampleRate.load();
    if (! std::isfinite (rate) || rate <= 0.0 || rate * count > 65532.0)
    {
        fail (reader);
        return false;
    }

    // Two frames ahead make up for the interpolator's delay.
    const auto p = static_cast<std::int64_t> (
        std::floor (decoderRate * (section.sourceStart + ratio * (seconds - section.start)) + (rate != 1.0 ? 2.0 : 0.0)));
    // The position is worked out once and then advanced by the frames consumed, so rounding cannot
    // cause jumps between blocks. Embedded audio starts at 0 and is read forward to its place.
    if (! reader.positioned)
    {
        reader.readPos = section.embedded ? 0 : p;
        reader.positioned = true;
    }
    if (! skipEmbeddedTo (section, reader, p))
        return false;

    // Wraps the memory of `sectionAudio` without copying, with just the frames this section needs.
    juce::AudioBuffer<float> out (sectionAudio.getArrayOfWritePointers(), 2, frames);
    int consumed = 0;
    if (! renderRepitch (*reader.decoder, reader.interpolators, reader.scratch, reader.readPos, rate, frames, out, consumed))
    {
        fail (reader);
        return false;
    }
    reader.readPos += consumed;
    return true;
}

// Reads embedded audio forward to `target`, discarding it; other audio, or a position already
// there, returns true at once. 150000 frames go in pieces of 65536, 65536 and 18928. False means a
// failed read or a stop, and a stop does not mark the Reader as failed.
bool ArrangementMixLane::skipEmbeddedTo (const ArrangementAudioSourceSection& section, Reader& reader, std::int64_t target)
{
    if (! section.embedded || reader.readPos >= target)
        return true;

    const auto began = std::chrono::steady_clock::now();
    target = std::min<std::int64_t> (target, reader.decoder->lengthInSamples);
    bool ok = true;
    while (reader.readPos < target)
    {
        // A stop waits for this thread, so a long forward read must not hold it up.
        if (threadShouldExit())
            break;
        const int piece = static_cast<int> (std::min<std::int64_t> (target - reader.readPos, skipPieceFrames));
        reader.scratch.setSize (2, piece, false, false, true);
        if (! reader.decoder->read (&reader.scratch, 0, piece, reader.readPos, true, true))
        {
            ok = false;
            break;
        }
        reader.readPos += piece;
    }

    const auto took = std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now() - began).count();
    shared.embeddedReadMicroseconds += static_cast<std::uint64_t> (std::max<std::int64_t> (took, 0));
    if (! ok)
    {
        fail (reader);
        return false;
    }
    return ! threadShouldExit();
}

// Fills `scratch` with the next `frames` source frames, with silence before the sample and after
// its end. From position -300, a request for 512 gives 300 silent frames and then 212 from frame
// 0. The position moves on by the full request, so the stretcher can be fed past the end.
bool ArrangementMixLane::readStretchInput (Reader& reader, int frames)
{
    reader.scratch.setSize (2, std::max (frames, 1), false, false, true);
    reader.scratch.clear();
    const auto lead = reader.readPos < 0 ? static_cast<int> (std::min<std::int64_t> (-reader.readPos, frames)) : 0;
    if (frames - lead > 0 && reader.readPos + lead < reader.decoder->lengthInSamples)
    {
        if (! reader.decoder->read (&reader.scratch, lead, frames - lead, reader.readPos + lead, true, true))
        {
            // The stretcher may be the caller: the one who called it drops it.
            reader.failed = true;
            reader.decoder.reset();
            ++shared.audioFailures;
            return false;
        }
    }
    reader.readPos += frames;
    return true;
}

bool ArrangementMixLane::renderStretched (const ArrangementAudioSourceSection& section, Reader& reader, double ratio,
                                          double seconds, int frames)
{
    const double decoderRate = reader.decoder->sampleRate;
    if (reader.stretcher == nullptr)
    {
        // The number of stretchers is limited across lanes. A refused section stays silent and is
        // counted apart from the audio failures.
        if (! shared.takeStretcherPlace())
        {
            reader.failed = true;
            reader.decoder.reset();
            ++shared.tooManyStretched;
            return false;
        }
        reader.stretcher = std::make_unique<ArrangementStretcher> (decoderRate, shared.sampleRate.load(), ratio);
        ++stretchers;

        // Source frame heard at `seconds`, which lies inside the section when playback starts in
        // its middle. Input begins earlier by framesBeforeStart(), possibly at a negative frame.
        const auto s = static_cast<std::int64_t> (std::floor (((seconds - section.start) * ratio + section.sourceStart) * decoderRate));
        const auto from = s - reader.stretcher->framesBeforeStart();
        // Embedded audio cannot jump, so it starts at 0, or at the negative frame itself, and
        // skips forward from there.
        reader.readPos = section.embedded ? std::min<std::int64_t> (from, 0) : from;
        if (! skipEmbeddedTo (section, reader, from))
        {
            dropStretcher (reader);
            return false;
        }
        // Read after the skip, which uses the same `scratch`; begin() needs these frames still in
        // it.
        const int k = reader.stretcher->beginFrames();
        if (! readStretchInput (reader, k))
        {
            dropStretcher (reader);
            return false;
        }
        reader.stretcher->begin (reader.scratch, k);
    }

    // Pulls further input through Reader::next() as needed. A read that fails there leaves the
    // stretcher alive while it runs, and it is dropped here.
    if (! reader.stretcher->render (reader, sectionAudio.getArrayOfWritePointers(), frames))
    {
        dropStretcher (reader);
        return false;
    }
    return true;
}

void ArrangementMixLane::fail (Reader& reader)
{
    reader.failed = true;
    reader.decoder.reset();
    dropStretcher (reader);
    ++shared.audioFailures;
}

// Lowers the lane's count and the shared one together with the stretcher. A second call finds null
// and counts nothing twice.
void ArrangementMixLane::dropStretcher (Reader& reader)
{
    if (reader.stretcher != nullptr)
    {
        reader.stretcher.reset();
        --stretchers;
        --shared.activeStretchers;
    }
}

// Leaves the place counters alone, so the callers follow it with releaseStretcherPlaces(). The
// interpolators are reset because their history belongs to the old position.
void ArrangementMixLane::closeReader (Reader& reader)
{
    reader.stretcher.reset();
    reader.scratch.setSize (0, 0);
    reader.decoder.reset();
    reader.positioned = false;
    reader.interpolators[0].reset();
    reader.interpolators[1].reset();
}

// Returns in one go the places this lane still holds, leaving those of other lanes counted.
void ArrangementMixLane::releaseStretcherPlaces()
{
    shared.activeStretchers -= stretchers;
    stretchers = 0;
}

// Also forgets failures, since the slots start empty; a new generation tries each section afresh.
void ArrangementMixLane::clearReaders()
{
    for (auto& reader : readers)
        if (reader != nullptr)
            closeReader (*reader);
    const auto slots = readers.size();
    readers.clear();
    readers.resize (slots);
    releaseStretcherPlaces();
}

void ArrangementMixLane::realignReaders (std::int64_t skippedFrames)
{
    // The writer skipped ahead after an underrun; a reader that went on from where it was
    // would play its audio late for the rest of its section. Moving the input on is cheap,
    // so the mix does not fall further behind (a new stretcher would cost more).
    for (std::size_t k = 0; k < readers.size(); ++k)
    {
        auto* reader = readers[k].get();
        if (reader == nullptr || reader->failed || reader->decoder == nullptr)
            continue;
        const auto& section = shared.sections[sectionIndices[k]];
        if (reader->stretcher == nullptr)
        {
            // Repitched audio finds its position again; embedded audio reads forward to it.
            if (! section.embedded)
                reader->positioned = false;
            continue;
        }
        // The skip is counted in output frames and the input moves at the stretcher's rate: 300
        // frames at 1.5 are 450 source frames.
        const auto skipped = std::llround (static_cast<double> (skippedFrames) * reader->stretcher->rate());
        const auto target = reader->readPos + static_cast<std::int64_t> (skipped);
        if (section.embedded)
            skipEmbeddedTo (section, *reader, target);
        else
            reader->readPos = target;
    }
}

// Failed Readers are passed over, so a broken sample is not opened and counted again in each loop
// pass. They hold no stretcher by then, so releasing the lane's whole count is right.
void ArrangementMixLane::restartReaders()
{
    for (auto& reader : readers)
        if (reader != nullptr && ! reader->failed)
            closeReader (*reader);
    releaseStretcherPlaces();
}
} // namespace tonvikAudio
