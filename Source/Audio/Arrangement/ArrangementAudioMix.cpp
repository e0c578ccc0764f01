#include "Audio/Arrangement/ArrangementAudioMix.h"

#include "Core/Bytes/ThreadName.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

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

    /** Above this speed difference a section is time-stretched unless it repitches. */
    constexpr double stretchThreshold = 0.005;

    std::int64_t framesAt (double seconds, double rate)
    {
        return static_cast<std::int64_t> (std::floor (seconds * rate + 0.5));
    }

    std::int32_t slotOf (std::int64_t frame, std::int32_t length) noexcept
    {
        const auto slot = frame % length;
        return static_cast<std::int32_t> (slot < 0 ? slot + length : slot);
    }

    /** The loudest of the samples and `peak`; a NaN sample is passed over. */
    float loudest (const float* samples, int count, float peak) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        // maxps keeps its second operand when the first is NaN, as the scalar test below does.
        const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        auto peaks = _mm_set1_ps (peak);
        for (; i + 4 <= count; i += 4)
            peaks = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i), magnitude), peaks);
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, peaks);
        for (const auto lane : lanes)
            peak = peak < lane ? lane : peak;
#endif
        for (; i < count; ++i)
            peak = peak < std::abs (samples[i]) ? std::abs (samples[i]) : peak;
        return peak;
    }

    /** Adds the samples times a gain that starts at `from` and grows by `step` per frame,
        counting frames from `firstFrame`. */
    void addRamped (float* out, const float* samples, int count, float from, float step, int firstFrame) noexcept
    {
        for (int i = 0; i < count; ++i)
            out[i] += samples[i] * (from + step * static_cast<float> (firstFrame + i));
    }
} // namespace

struct ArrangementAudioMix::Reader final : ArrangementStretcher::Input
{
    Reader (ArrangementAudioMix& owner) : mix (owner) {}

    const juce::AudioBuffer<float>* next (int frames) override
    {
        return mix.readStretchInput (*this, frames) ? &scratch : nullptr;
    }

    ArrangementAudioMix& mix;
    std::unique_ptr<juce::AudioFormatReader> decoder;
    juce::AudioBuffer<float> scratch;
    RepitchInterpolators interpolators;
    std::unique_ptr<ArrangementStretcher> stretcher;
    std::int64_t readPos = 0;
    bool positioned = false;
    bool failed = false;
};

bool renderRepitch (juce::AudioFormatReader& decoder, RepitchInterpolators& interpolators,
                    juce::AudioBuffer<float>& scratch, std::int64_t readPos, double rate, int frames,
                    juce::AudioBuffer<float>& out, int& consumed)
{
    consumed = 0;
    if (frames < 1 || ! std::isfinite (rate) || rate <= 0.0)
        return false;

    const auto available = std::max<std::int64_t> (decoder.lengthInSamples - readPos, 0);
    const auto wanted = static_cast<std::int64_t> (std::ceil (frames * rate)) + 4;
    const auto input = static_cast<int> (std::min (wanted, available));
    if (input <= 0)
        return false;

    scratch.setSize (2, input, false, false, true);
    if (! decoder.read (&scratch, 0, input, readPos, true, true))
        return false;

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
        if (c == 0)
            consumed = used;
    }
    return true;
}

ArrangementAudioMix::ArrangementAudioMix() : juce::Thread ("ArrangementAudioMix")
{
    tonvik::registerSampleFormats (formats);
    sectionAudio.setSize (2, chunkFrames);
}

ArrangementAudioMix::~ArrangementAudioMix()
{
    stop();
}

void ArrangementAudioMix::setSections (std::vector<ArrangementAudioSourceSection> newSections)
{
    stopThread (-1);
    clearReaders();
    sections = std::move (newSections);
    readers.clear();
    readers.resize (sections.size());

    rings.clear();
    sectionRing.clear();
    trackRing.clear();
    for (const auto& section : sections)
    {
        if (section.track >= 0 && static_cast<std::size_t> (section.track) >= trackRing.size())
            trackRing.resize (static_cast<std::size_t> (section.track) + 1, -1);

        std::int32_t ring = section.track >= 0 ? trackRing[static_cast<std::size_t> (section.track)] : -1;
        if (ring < 0)
        {
            ring = -1;
            for (std::size_t r = 0; r < rings.size(); ++r)
                if (rings[r]->track == section.track)
                    ring = static_cast<std::int32_t> (r);
        }
        if (ring < 0)
        {
            auto made = std::make_unique<TrackRing>();
            made->track = section.track;
            if (ringLength > 0)
            {
                made->left.assign (static_cast<std::size_t> (ringLength), 0.0f);
                made->right.assign (static_cast<std::size_t> (ringLength), 0.0f);
            }
            ring = static_cast<std::int32_t> (rings.size());
            rings.push_back (std::move (made));
            if (section.track >= 0)
                trackRing[static_cast<std::size_t> (section.track)] = ring;
        }
        sectionRing.push_back (static_cast<std::size_t> (ring));
    }
}

std::int64_t ArrangementAudioMix::setLoopSeconds (double seconds)
{
    const auto previous = loopFrames.load();
    const double kept = std::isfinite (seconds) && seconds > 0.0 ? seconds : 0.0;
    loopSeconds = kept;
    const double rate = sampleRate.load();
    loopFrames = rate > 0.0 ? framesAt (kept, rate) : 0;
    return previous;
}

void ArrangementAudioMix::resetAt (double rate, double startSeconds)
{
    if (! std::isfinite (startSeconds) || ! std::isfinite (rate) || rate <= 0.0)
        return;

    sampleRate = rate;
    const double loop = loopSeconds.load();
    loopFrames = loop > 0.0 ? framesAt (loop, rate) : 0;
    startFrame = framesAt (std::max (startSeconds, 0.0), rate);

    const auto g = requestedGeneration.load();
    requestedGeneration = g + 1;

    const auto length = static_cast<std::int32_t> (std::ceil (2.0 * rate));
    if (length != ringLength)
    {
        stopThread (-1);
        ringLength = length;
        for (auto& ring : rings)
        {
            ring->left.assign (static_cast<std::size_t> (length), 0.0f);
            ring->right.assign (static_cast<std::size_t> (length), 0.0f);
        }
    }

    seenGeneration = g;
    if (! isThreadRunning())
        startThread();
}

void ArrangementAudioMix::start (double rate, double startSeconds)
{
    resetAt (rate, startSeconds);
}

void ArrangementAudioMix::stop()
{
    stopThread (-1);
    clearReaders();
}

bool ArrangementAudioMix::isPrefilled() const noexcept
{
    if (rings.empty())
        return true;
    if (seenGeneration.load() != requestedGeneration.load())
        return false;
    const auto from = startFrame.load();
    for (const auto& ring : rings)
        if (ring->ringWriteFrame.load() - from < ringLength)
            return false;
    return true;
}

void ArrangementAudioMix::addTo (juce::AudioBuffer<float>& buffer, int numSamples, std::int64_t frame) noexcept
{
    const bool current = seenGeneration.load() == requestedGeneration.load();
    const int channels = buffer.getNumChannels();
    for (auto& ringPointer : rings)
    {
        auto& ring = *ringPointer;
        const float target = ring.gain.load (std::memory_order_relaxed);
        const float applied = ring.appliedGain.load (std::memory_order_relaxed);

        if (current && ringLength > 0 && ring.ringWriteFrame.load() - frame >= numSamples)
        {
            const int frames = std::min (numSamples, ringLength);
            float peak = 0.0f;
            float* left = channels > 0 ? buffer.getWritePointer (0) : nullptr;
            float* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;
            const float step = (target - applied) / static_cast<float> (numSamples);
            // The block's frames lie in at most two runs of the ring, before and after its end.
            for (int done = 0, slot = slotOf (frame, ringLength); done < frames; slot = 0)
            {
                const int run = std::min (frames - done, ringLength - slot);
                const float* l = ring.left.data() + slot;
                const float* r = ring.right.data() + slot;
                peak = loudest (r, run, loudest (l, run, peak));
                if (left != nullptr)
                    addRamped (left + done, l, run, applied, step, done);
                if (right != nullptr)
                    addRamped (right + done, r, run, applied, step, done);
                done += run;
            }

            float seen = ring.peak.load (std::memory_order_relaxed);
            while (peak > seen && ! ring.peak.compare_exchange_weak (seen, peak, std::memory_order_relaxed))
            {
            }
        }
        else
        {
            ++underruns;
        }
        ring.appliedGain.store (target, std::memory_order_relaxed);
    }

    readFrame = frame + numSamples;
    if (numSamples > ringLength && ! rings.empty())
        ++underruns;
}

void ArrangementAudioMix::setTrackGain (std::int32_t track, float gain) noexcept
{
    if (track < 0 || static_cast<std::size_t> (track) >= trackRing.size())
        return;
    const auto ring = trackRing[static_cast<std::size_t> (track)];
    if (ring >= 0)
        rings[(std::size_t) ring]->gain.store (std::isnan (gain) ? 0.0f : std::clamp (gain, 0.0f, 1.0f),
                                               std::memory_order_relaxed);
}

float ArrangementAudioMix::takeTrackPeak (std::int32_t track) noexcept
{
    if (track < 0 || static_cast<std::size_t> (track) >= trackRing.size())
        return 0.0f;
    const auto ring = trackRing[static_cast<std::size_t> (track)];
    return ring >= 0 ? rings[(std::size_t) ring]->peak.exchange (0.0f) : 0.0f;
}

void ArrangementAudioMix::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    while (! threadShouldExit())
    {
        const auto generation = requestedGeneration.load();
        if (seenGeneration.load() != generation)
            beginGeneration (generation);

        const auto read = readFrame.load();
        const auto written = writeFrame.load();
        const auto write = std::max (written, read);
        if (write > written)
            realignReaders (write - written);
        if (write - read >= ringLength)
        {
            wait (2);
            continue;
        }

        const auto loop = loopFrames.load();
        std::uint64_t pass = 0;
        std::int64_t position = write;
        if (loop >= 1)
        {
            pass = static_cast<std::uint64_t> (write / loop);
            position = write % loop;
        }
        if (pass != loopPass)
        {
            loopPass = pass;
            restartReaders();
        }

        auto count = std::min<std::int64_t> (ringLength - (write - read), chunkFrames);
        if (loop >= 1)
            count = std::min (count, loop - position);

        renderAhead (write, position, static_cast<int> (count));

        for (auto& ring : rings)
            ring->ringWriteFrame = write + count;
        writeFrame = write + count;
    }
}

void ArrangementAudioMix::beginGeneration (std::int64_t generation)
{
    const auto from = startFrame.load();
    readFrame = from;
    writeFrame = from;
    for (auto& ring : rings)
    {
        ring->ringWriteFrame = from;
        ring->appliedGain.store (ring->gain.load());
        ring->peak = 0.0f;
    }
    clearReaders();
    loopPass = 0;
    seenGeneration = generation;
}

void ArrangementAudioMix::renderAhead (std::int64_t ringFrame, std::int64_t timelineFrame, int count)
{
    const double rate = sampleRate.load();
    const double blockStart = static_cast<double> (timelineFrame) / rate;
    const double blockEnd = static_cast<double> (timelineFrame + count) / rate;

    for (auto& ring : rings)
    {
        int slot = slotOf (ringFrame, ringLength);
        for (int i = 0; i < count; ++i)
        {
            ring->left[(std::size_t) slot] = 0.0f;
            ring->right[(std::size_t) slot] = 0.0f;
            if (++slot == ringLength)
                slot = 0;
        }
    }

    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        if (threadShouldExit())
            return;

        const auto& section = sections[i];
        if (blockStart >= section.end)
        {
            // After an underrun the writer jumps to the reader: a section whose end it jumped
            // over must still give back its stretcher, or later sections would be refused.
            if (readers[i] != nullptr)
                finishReader (*readers[i]);
            continue;
        }
        if (! (section.start < blockEnd && section.start < section.end && section.sourceStart < section.sourceEnd))
            continue;

        if (readers[i] == nullptr)
            readers[i] = std::make_unique<Reader> (*this);
        auto& reader = *readers[i];
        if (reader.failed || (reader.decoder == nullptr && ! openReader (section, reader)))
            continue;

        const int firstOffset = static_cast<int> (
            std::clamp (std::ceil (std::max (section.start, blockStart) * rate - static_cast<double> (timelineFrame) - 1e-9),
                        0.0, static_cast<double> (count - 1)));
        const double e = std::ceil (std::min (section.end, blockEnd) * rate - static_cast<double> (timelineFrame) - 1e-9);
        const int endOffset = e <= firstOffset ? firstOffset + 1 : static_cast<int> (std::min (e, static_cast<double> (count)));
        const int n = endOffset - firstOffset;
        const double t0 = static_cast<double> (timelineFrame + firstOffset) / rate;
        const double ratio = (section.sourceEnd - section.sourceStart) / (section.end - section.start);

        sectionAudio.clear();
        const bool rendered = std::abs (ratio - 1.0) > stretchThreshold && ! section.repitch
                                  ? renderStretched (section, reader, ratio, t0, n)
                                  : renderRepitched (section, reader, ratio, t0, n, count);
        if (! rendered)
            continue;

        auto& ring = *rings[sectionRing[i]];
        const float* left = sectionAudio.getReadPointer (0);
        const float* right = sectionAudio.getReadPointer (1);
        int slot = slotOf (ringFrame + firstOffset, ringLength);
        for (int k = 0; k < n; ++k)
        {
            const double t = static_cast<double> (timelineFrame + firstOffset + k) / rate;
            const auto fade = static_cast<float> (std::clamp (std::min (section.end - t, t - section.start) / edgeFadeSeconds, 0.0, 1.0));
            ring.left[(std::size_t) slot] += left[k] * fade;
            ring.right[(std::size_t) slot] += right[k] * fade;
            if (++slot == ringLength)
                slot = 0;
        }

        if (section.end <= blockEnd)
            finishReader (reader);
    }
}

void ArrangementAudioMix::finishReader (Reader& reader)
{
    reader.decoder.reset();
    dropStretcher (reader);
}

bool ArrangementAudioMix::openReader (const ArrangementAudioSourceSection& section, Reader& reader)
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

bool ArrangementAudioMix::renderRepitched (const ArrangementAudioSourceSection& section, Reader& reader, double ratio,
                                           double seconds, int frames, int count)
{
    const double decoderRate = reader.decoder->sampleRate;
    const double rate = ratio * decoderRate / sampleRate.load();
    if (! std::isfinite (rate) || rate <= 0.0 || rate * count > 65532.0)
    {
        fail (reader);
        return false;
    }

    // Two frames ahead make up for the interpolator's delay.
    const auto p = static_cast<std::int64_t> (
        std::floor (decoderRate * (section.sourceStart + ratio * (seconds - section.start)) + (rate != 1.0 ? 2.0 : 0.0)));
    if (! reader.positioned)
    {
        reader.readPos = section.embedded ? 0 : p;
        reader.positioned = true;
    }
    if (! skipEmbeddedTo (section, reader, p))
        return false;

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

bool ArrangementAudioMix::skipEmbeddedTo (const ArrangementAudioSourceSection& section, Reader& reader, std::int64_t target)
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
    embeddedReadMicroseconds += static_cast<std::uint64_t> (std::max<std::int64_t> (took, 0));
    if (! ok)
    {
        fail (reader);
        return false;
    }
    return ! threadShouldExit();
}

bool ArrangementAudioMix::readStretchInput (Reader& reader, int frames)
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
            ++audioFailures;
            return false;
        }
    }
    reader.readPos += frames;
    return true;
}

bool ArrangementAudioMix::renderStretched (const ArrangementAudioSourceSection& section, Reader& reader, double ratio,
                                           double seconds, int frames)
{
    const double decoderRate = reader.decoder->sampleRate;
    if (reader.stretcher == nullptr)
    {
        if (activeStretchers >= arrangementMaxStretchers)
        {
            reader.failed = true;
            reader.decoder.reset();
            ++tooManyStretched;
            return false;
        }
        reader.stretcher = std::make_unique<ArrangementStretcher> (decoderRate, sampleRate.load(), ratio);
        ++activeStretchers;

        const auto s = static_cast<std::int64_t> (std::floor (((seconds - section.start) * ratio + section.sourceStart) * decoderRate));
        const auto from = s - reader.stretcher->framesBeforeStart();
        reader.readPos = section.embedded ? std::min<std::int64_t> (from, 0) : from;
        if (! skipEmbeddedTo (section, reader, from))
        {
            dropStretcher (reader);
            return false;
        }
        const int k = reader.stretcher->beginFrames();
        if (! readStretchInput (reader, k))
        {
            dropStretcher (reader);
            return false;
        }
        reader.stretcher->begin (reader.scratch, k);
    }

    if (! reader.stretcher->render (reader, sectionAudio.getArrayOfWritePointers(), frames))
    {
        dropStretcher (reader);
        return false;
    }
    return true;
}

void ArrangementAudioMix::fail (Reader& reader)
{
    reader.failed = true;
    reader.decoder.reset();
    dropStretcher (reader);
    ++audioFailures;
}

void ArrangementAudioMix::dropStretcher (Reader& reader)
{
    if (reader.stretcher != nullptr)
    {
        reader.stretcher.reset();
        --activeStretchers;
    }
}

void ArrangementAudioMix::closeReader (Reader& reader)
{
    reader.stretcher.reset();
    reader.scratch.setSize (0, 0);
    reader.decoder.reset();
    reader.positioned = false;
    reader.interpolators[0].reset();
    reader.interpolators[1].reset();
}

void ArrangementAudioMix::clearReaders()
{
    for (auto& reader : readers)
        if (reader != nullptr)
            closeReader (*reader);
    const auto slots = readers.size();
    readers.clear();
    readers.resize (slots);
    activeStretchers = 0;
}

void ArrangementAudioMix::realignReaders (std::int64_t skippedFrames)
{
    // The writer skipped ahead after an underrun; a reader that went on from where it was
    // would play its audio late for the rest of its section. Moving the input on is cheap,
    // so the mix does not fall further behind (a new stretcher would cost more).
    for (std::size_t i = 0; i < readers.size(); ++i)
    {
        auto* reader = readers[i].get();
        if (reader == nullptr || reader->failed || reader->decoder == nullptr)
            continue;
        if (reader->stretcher == nullptr)
        {
            // Repitched audio finds its position again; embedded audio reads forward to it.
            if (! sections[i].embedded)
                reader->positioned = false;
            continue;
        }
        const auto skipped = std::llround (static_cast<double> (skippedFrames) * reader->stretcher->rate());
        const auto target = reader->readPos + static_cast<std::int64_t> (skipped);
        if (sections[i].embedded)
            skipEmbeddedTo (sections[i], *reader, target);
        else
            reader->readPos = target;
    }
}

void ArrangementAudioMix::restartReaders()
{
    for (auto& reader : readers)
        if (reader != nullptr && ! reader->failed)
            closeReader (*reader);
    activeStretchers = 0;
}
} // namespace tonvikAudio
