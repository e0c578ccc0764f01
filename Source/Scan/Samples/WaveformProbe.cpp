/*
 * Decodes samples into drawable waveforms, on a worker thread or directly for a caller of
 * `computeWave`. A submitted request waits in `queue` with its key in `open`; the worker takes it
 * in a batch, tries the cache, else decodes the stream, and moves the outcome to `results`, where
 * the view polls for it. `lock` guards generation, queue, open keys and results, and is not held
 * while a sample is computed. Source stamps taken before and after decoding keep the waveform of a
 * changing file out of the cache.
 */
#include "Scan/Samples/WaveformProbe.h"

#include "Core/Analysis/Sound/DecodedSampleBytes.h"
#include "Core/Analysis/Sound/KeyFromSoundExtractor.h"
#include "Core/Analysis/Sound/SoundFeatureExtractor.h"
#include "Core/Bytes/BigEndian.h"
#include "Scan/Road/ProjectArchive.h"
#include "Scan/Samples/SampleExport.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace tonvik
{
namespace
{
using Features = Value<SoundFeatures>;
using Keys = Value<std::vector<KeyName>>;

void giveReason (Features* features, Keys* keys, const std::string& reason)
{
    if (features != nullptr)
        *features = Features::none (reason);
    if (keys != nullptr)
        *keys = Keys::none (reason);
}

/** AIFF-C with the compression "able" is one the AIFF reader would turn into noise. */
bool isRefusedAifc (const std::vector<std::uint8_t>& head)
{
    if (head.size() < 20 || std::memcmp (head.data(), "FORM", 4) != 0 || std::memcmp (head.data() + 8, "AIFC", 4) != 0)
        return false;
    // Chunks begin after the 12-byte FORM head, each with 4 bytes of name and 4 of big-endian
    // size. In COMM the compression type follows the 8-byte chunk head and 18 bytes of fixed
    // fields, hence offset 26.
    std::uint64_t offset = 12;
    while (offset + 8 <= head.size())
    {
        const auto size = readBe32 (head.data() + offset + 4);
        // A chunk that runs past the peeked bytes ends the search, so only a COMM chunk lying
        // wholly within them can cause a refusal.
        if ((size & 0x80000000u) != 0 || offset + 8 + size > head.size())
            return false;
        if (std::memcmp (head.data() + offset, "COMM", 4) == 0)
            return offset + 30 <= head.size() && std::memcmp (head.data() + offset + 26, "able", 4) == 0;
        // Bodies are padded to an even length: a 5-byte chunk at offset 12 puts the next one at 12
        // + 8 + 5 + 1 = 26.
        offset += 8 + size + (size & 1u);
    }
    return false;
}

// Puts the stream back where it was, so the format reader still starts at the head. A short stream
// gives fewer bytes, a failed read (negative count) none.
std::vector<std::uint8_t> peek (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    std::vector<std::uint8_t> head (static_cast<std::size_t> (sampleProbeBytes));
    const auto got = stream.read (head.data(), sampleProbeBytes);
    head.resize (static_cast<std::size_t> (std::max (got, 0)));
    stream.setPosition (start);
    return head;
}

WaveformProbe::Result fromStream (SampleStream sample, juce::AudioFormatManager& formats, const std::function<bool()>& cancelled,
                                  const std::function<void()>& beforeRead, Features* features, Keys* keys, const std::string& name)
{
    using Result = WaveformProbe::Result;
    if (sample.stream == nullptr)
    {
        giveReason (features, keys, sample.error);
        return Result::noBytes (sample.error);
    }
    // Comes before the unknown-length test, so a refused AIFF-C file leaves `dragReason` empty,
    // whereas `noBytes` would set it.
    if (isRefusedAifc (peek (*sample.stream)))
    {
        giveReason (features, keys, WaveformProbe::unreadableReason);
        return Result::unreadable();
    }
    if (sample.lengthUnknown)
    {
        giveReason (features, keys, WaveformProbe::lengthUnknownReason);
        return Result::noBytes (WaveformProbe::lengthUnknownReason);
    }

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (sample.stream)));
    // The length is tested before the cast to unsigned below, where a negative one would become a
    // huge frame count.
    if (reader == nullptr || reader->lengthInSamples < 1 || reader->numChannels == 0
        || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0)
    {
        giveReason (features, keys, WaveformProbe::unreadableReason);
        return Result::unreadable();
    }

    const auto frames = static_cast<std::uint64_t> (reader->lengthInSamples);
    const auto channels = static_cast<std::int32_t> (reader->numChannels);
    const auto rate = reader->sampleRate;
    // The buffer is sized from this byte count but filled as frames × channels floats, so the two
    // must agree: 44,100 stereo frames take 352,800 bytes. Having no count is treated as too
    // large.
    const auto decoded = decodedSampleBytes (frames, rate, rate, channels);
    Result tooLarge;
    tooLarge.reason = WaveformProbe::tooLargeReason;
    if (! decoded || *decoded > WaveformProbe::decodeLimitBytes)
    {
        giveReason (features, keys, WaveformProbe::tooLargeReason);
        return tooLarge;
    }

    if (beforeRead)
        beforeRead();

    std::unique_ptr<float[]> samples;
    juce::AudioBuffer<float> block;
    try
    {
        // The floats start uninitialised; the loop below writes each one before it is read.
        samples = std::make_unique_for_overwrite<float[]> (static_cast<std::size_t> (*decoded / sizeof (float)));
        block.setSize (channels, WaveformProbe::blockFrames);
    }
    catch (const std::bad_alloc&)
    {
        giveReason (features, keys, WaveformProbe::tooLargeReason);
        return tooLarge;
    }

    SoundFeatureExtractor featureExtractor;
    KeyFromSoundExtractor keyExtractor;
    if (features != nullptr)
        featureExtractor.begin (rate, channels);
    if (keys != nullptr)
        keyExtractor.begin (rate, channels);

    for (std::uint64_t position = 0; position < frames;)
    {
        if (cancelled && cancelled())
        {
            giveReason (features, keys, WaveformProbe::interruptedReason);
            return Result::unreadable();
        }
        // The last block may be shorter: 100,000 frames are read as 65,536 and 34,464.
        const auto count = static_cast<int> (std::min<std::uint64_t> (frames - position, WaveformProbe::blockFrames));
        if (! reader->read (&block, 0, count, static_cast<juce::int64> (position), true, true))
        {
            // Failing on the very first block gives features and keys the lasting "cannot be read"
            // reason; failing later gives them the transient one. The waveform result says cut
            // short in both cases.
            giveReason (features, keys, position > 0 ? WaveformProbe::cutShortReason : WaveformProbe::unreadableReason);
            return Result::noBytes (WaveformProbe::cutShortReason);
        }
        // Blocks go into one interleaved buffer: with two channels, frame 65,536 begins at float
        // 131,072. The extractors are fed block by block in playing order.
        auto* out = samples.get() + position * static_cast<std::uint64_t> (channels);
        for (int frame = 0; frame < count; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                out[frame * channels + channel] = block.getSample (channel, frame);
        if (features != nullptr)
            featureExtractor.push (out, static_cast<std::uint64_t> (count));
        if (keys != nullptr)
            keyExtractor.push (out, static_cast<std::uint64_t> (count));
        position += static_cast<std::uint64_t> (count);
    }

    if (features != nullptr)
        *features = featureExtractor.finish();
    if (keys != nullptr)
        *keys = keyExtractor.finish (name).keys;

    Result result;
    // Envelope and bands take the same point limit because the cache refuses an entry whose two
    // counts differ.
    result.envelope = envelope (samples.get(), frames, channels, maxWaveformPoints);
    result.bands = waveformBands (samples.get(), frames, channels, maxWaveformPoints, rate);
    result.sampleRate = rate;
    result.frames = static_cast<std::int64_t> (frames);
    return result;
}

juce::File sourceOf (const WaveformProbe::Request& request)
{
    return request.onDisk ? sampleFileOnDisk (request.path) : request.project;
}

std::string fileNameOf (std::string path)
{
    // Both separators count on every platform: "Kits\Drums/kick.wav" gives "kick.wav".
    std::replace (path.begin(), path.end(), '\\', '/');
    const auto cut = path.rfind ('/');
    return cut == std::string::npos ? path : path.substr (cut + 1);
}
} // namespace

WaveformProbe::Result WaveformProbe::Result::unreadable()
{
    Result result;
    result.reason = unreadableReason;
    result.playReason = unreadableReason;
    return result;
}

WaveformProbe::Result WaveformProbe::Result::noBytes (const std::string& why)
{
    Result result;
    result.reason = why;
    result.playReason = why;
    result.dragReason = why;
    return result;
}

bool WaveformProbe::isTransientFeatureReason (const std::string& reason)
{
    // Reasons are recognised by their text, so a transient failure must be reported with exactly
    // these constants.
    return reason == interruptedReason || reason == cutShortReason || reason == changedReason;
}

WaveformProbe::Result WaveformProbe::computeWave (const Request& request, const SampleSource* archive, const WaveCache& cache,
                                                  juce::AudioFormatManager& formats, const std::function<bool()>& cancelled,
                                                  const std::function<void()>& beforeRead, Features* features, Keys* keys)
{
    // A cache entry holds no features or keys, so wanting either one means decoding.
    if (features == nullptr && keys == nullptr)
    {
        if (auto cached = request.onDisk ? cache.readOnDisk (request.cacheKey, request.path) : cache.read (request.cacheKey, request.project))
        {
            Result hit;
            hit.envelope = std::move (cached->envelope);
            hit.bands = std::move (cached->bands);
            hit.sampleRate = cached->sampleRate;
            hit.frames = cached->frames;
            return hit;
        }
    }

    const auto source = sourceOf (request);
    // Taken before the stream is opened. Taken later, it could belong to a newer file than the
    // bytes decoded, and the old waveform would be cached as valid for the new file.
    const auto stamp = sourceStampOf (source);
    auto stream = archive != nullptr ? archive->entry (request.path) : sampleStream (request.project, request.path, request.onDisk);
    auto result = fromStream (std::move (stream), formats, cancelled, beforeRead, features, keys, fileNameOf (request.path));

    // `fromStream` reports a cancelled read as unreadable, so this test must precede the one for a
    // reason: it replaces that verdict with the transient one. It also discards a sample cancelled
    // after its last block, before anything is cached.
    if (cancelled && cancelled())
    {
        giveReason (features, keys, interruptedReason);
        return Result::noBytes (interruptedReason);
    }
    if (! result.reason.empty())
        return result;

    // A source without a stamp could compare equal to itself, both being empty, so `stamp` is
    // tested first; such a source ends as changed.
    if (stamp && sourceStampOf (source) == stamp)
    {
        WaveEntry entry { result.envelope, result.bands, result.sampleRate, result.frames };
        // A failed write only sets the flag; the waveform is still returned.
        result.cacheWriteFailed = ! cache.write (request.cacheKey, source, entry, replaceFileAtomically, stamp);
        return result;
    }

    // Features and keys may already hold finished values here and are overwritten, as they may mix
    // old and new bytes.
    giveReason (features, keys, changedReason);
    Result changed;
    changed.reason = changedReason;
    return changed;
}

//==============================================================================
class WaveformProbe::Worker final : public juce::Thread
{
public:
    explicit Worker (WaveformProbe& owner) : juce::Thread ("WaveformProbe"), probe (owner) {}

    void run() override
    {
        // Sleeps only when the queue was empty. The event resets itself and remembers a signal, so
        // a `submit` between the empty look and the wait is not missed.
        while (! threadShouldExit())
            if (! probe.processBatch() && ! threadShouldExit())
                probe.wake.wait (1000);
    }

private:
    WaveformProbe& probe;
};

WaveformProbe::WaveformProbe (juce::File cacheFolder, std::function<void()> beforeRead)
    : cache (std::move (cacheFolder)), beforeEachRead (std::move (beforeRead)), wake (false)
{
    registerSampleFormats (formats);
    // Started last, because the thread uses the cache, the formats and the event at once.
    worker = std::make_unique<Worker> (*this);
    worker->startThread();
}

WaveformProbe::~WaveformProbe()
{
    // `stopping` ends the decode in hand and the exit flag ends the loop. The wake comes after
    // both: a worker woken earlier could find no reason to leave and sleep again.
    stopping = true;
    worker->signalThreadShouldExit();
    wake.signal();
    worker->waitForThreadToExit (-1);
}

void WaveformProbe::reload (int newGeneration)
{
    // The sample in hand is not cancelled: it may still reach the cache, but its result is dropped
    // by the generation test in `processBatch`. That test needs a number different from the
    // previous one.
    const juce::ScopedLock held (lock);
    generation = newGeneration;
    queue.clear();
    results.clear();
    open.clear();
}

bool WaveformProbe::submit (int requestGeneration, const Request& request)
{
    {
        const juce::ScopedLock held (lock);
        const Key key { requestGeneration, request.lookupKey };
        if (requestGeneration != generation || open.count (key) != 0 || results.count (key) != 0)
            return false;
        queue.push_back ({ key, request });
        open.insert (key);
    }
    // Signalled after the lock is released, so the worker does not wake only to wait for it.
    wake.signal();
    return true;
}

std::optional<WaveformProbe::Result> WaveformProbe::resultFor (int requestGeneration, const juce::String& lookupKey) const
{
    const juce::ScopedLock held (lock);
    const auto found = results.find ({ requestGeneration, lookupKey });
    if (found == results.end())
        return std::nullopt;
    return found->second;
}

bool WaveformProbe::hasOpen (int requestGeneration) const
{
    const juce::ScopedLock held (lock);
    // Keys sort by generation first and an empty identifier sorts lowest, so the first key from
    // here on belongs to this generation if any does.
    const auto first = open.lower_bound ({ requestGeneration, {} });
    return first != open.end() && first->generation == requestGeneration;
}

std::vector<WaveformProbe::Job> WaveformProbe::takeBatch()
{
    const juce::ScopedLock held (lock);
    std::vector<Job> batch;
    if (queue.empty())
        return batch;
    // The key stays in `open` after its job leaves the queue, so `submit` keeps refusing it while
    // it is computed.
    batch.push_back (std::move (queue.front()));
    queue.pop_front();
    // Samples of one project file share one opened archive.
    const auto& first = batch.front().request;
    if (! first.onDisk)
        while (! queue.empty() && ! queue.front().request.onDisk && queue.front().request.project == first.project)
        {
            batch.push_back (std::move (queue.front()));
            queue.pop_front();
        }
    return batch;
}

bool WaveformProbe::processBatch()
{
    auto batch = takeBatch();
    if (batch.empty())
        return false;

    const auto& first = batch.front().request;
    std::optional<ProjectArchive> archive;
    // Opened once for the whole batch. For on-disk samples and the two excluded project kinds it
    // stays empty, and `computeWave` goes through `sampleStream` instead.
    if (! first.onDisk && ! isTrackerProject (first.project) && ! isReasonProject (first.project))
        archive.emplace (ProjectArchive::ofFile (first.project));

    const auto isCancelled = [this] { return stopping.load(); };
    for (const auto& job : batch)
    {
        {
            const juce::ScopedLock held (lock);
            // A reload is noticed here, between samples, while `stopping` also interrupts one at
            // its next block.
            if (job.key.generation != generation || stopping)
                break;
        }
        auto result = computeWave (job.request, archive ? &*archive : nullptr, cache, formats, isCancelled, beforeEachRead,
                                   nullptr, nullptr);
        const juce::ScopedLock held (lock);
        // Tested again because a reload may have come during the computation. Storing the result
        // and erasing the open key under one lock means a poller cannot find the key missing from
        // both.
        if (job.key.generation == generation)
            results.try_emplace (job.key, std::move (result));
        open.erase (job.key);
    }

    // Closed before the lock is taken, so that a polling view does not wait for it.
    archive.reset();
    const juce::ScopedLock held (lock);
    // Needed after the early `break`, which leaves the keys of the remaining jobs open; for
    // finished jobs the erase does nothing.
    for (const auto& job : batch)
        open.erase (job.key);
    return true;
}
} // namespace tonvik
