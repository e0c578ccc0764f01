#pragma once

#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Analysis/Sound/SoundFeatures.h"
#include "Core/Analysis/Sound/Waveform.h"
#include "Core/Music/Value.h"
#include "Scan/Samples/SampleStream.h"
#include "Scan/Samples/SharedPoints.h"
#include "Scan/Samples/WaveCache.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tonvik
{
/** Turns samples into what the views draw: a waveform of at most 1024 points with its band
    shares, the rate and length, and why a sample cannot be drawn, played or dragged.

    The object owns one worker thread, "WaveformProbe", that computes the requests of the
    view's current generation in the order submitted, from the waveform cache when it can.
    The owner (on the message thread) submits and polls; results of a generation stay until
    the next `reload`, and a result finished for a generation that was replaced meanwhile is
    dropped. `computeWave` is the same computation called directly: by the scan, which also
    wants the sound features and keys of a sample, and by the file drag-out. */
class WaveformProbe
{
public:
    /** What a view asks for. */
    struct Request
    {
        /** The file that holds the sample when it is not on disk, normally the project file. */
        juce::File project;

        /** The view's identifier of the sample (for the project page its row id as text). */
        juce::String lookupKey;

        /** The library's sample key: the key of the cache entry. */
        std::string cacheKey;

        /** The sample's path on disk, or its name inside `project`; UTF-8. */
        std::string path;

        bool onDisk = false;
    };

    /** What a view gets back. Equally many envelope pairs and band records, at most 1024;
        copies of a result, and a result from the cache, share them. */
    struct Result
    {
        SharedPoints<EnvelopePair> envelope;
        SharedPoints<BandShares> bands;

        /** Hz; the shown length is frames / sampleRate when the rate is above 0. */
        double sampleRate = 0.0;
        std::int64_t frames = 0;

        /** Why there is no waveform, why the sample cannot be played, why it cannot be dragged
            out; each empty when it can. */
        std::string reason;
        std::string playReason;
        std::string dragReason;

        /** The waveform was computed but could not be kept in the cache. */
        bool cacheWriteFailed = false;

        /** No waveform; "this audio format cannot be read", dragging is still possible. */
        static Result unreadable();

        /** No waveform, with `why` as all three reasons. */
        static Result noBytes (const std::string& why);
    };

    /** A request generation and the view's identifier. */
    struct Key
    {
        int generation = 0;
        juce::String lookupKey;

        bool operator< (const Key& other) const
        {
            return generation != other.generation ? generation < other.generation : lookupKey < other.lookupKey;
        }
    };

    struct Job
    {
        Key key;
        Request request;
    };

    static constexpr const char* unreadableReason = "this audio format cannot be read";
    static constexpr const char* lengthUnknownReason = "the length of this file is unknown";
    static constexpr const char* tooLargeReason = "the file is too large for Tonvik to draw";
    static constexpr const char* interruptedReason = "reading was interrupted";
    static constexpr const char* cutShortReason = "the file could not be read to the end";
    static constexpr const char* changedReason = "the file changed while it was being read";

    /** A sample is decoded whole into 32-bit floats only up to this many bytes. */
    static constexpr std::uint64_t decodeLimitBytes = 1'500'000'000;

    /** Frames read per block; the cancel test is asked before each. */
    static constexpr int blockFrames = 65536;

    /** Starts the worker at once. `cacheFolder` is "wavecache" beside the library database.
        `beforeRead`, when set, runs on the worker right before each sample's first block is
        read; it lets a test hold the worker there. */
    explicit WaveformProbe (juce::File cacheFolder, std::function<void()> beforeRead = {});

    /** Stops the worker and waits for it without a time limit; the sample in hand stops at its
        next block. */
    ~WaveformProbe();

    /** Makes `generation` current and drops every queued job, open key and result. */
    void reload (int generation);

    /** Queues the request; false (and nothing queued) when `generation` is not current or the
        key is already queued, being computed or done. */
    bool submit (int generation, const Request& request);

    /** A copy of the stored result. */
    std::optional<Result> resultFor (int generation, const juce::String& lookupKey) const;

    /** Whether any key of the generation is queued or being computed. */
    bool hasOpen (int generation) const;

    /** Computes one sample's waveform: from the cache when neither `features` nor `keys` is
        wanted and a valid entry exists, else by decoding it (through `archive`, the already
        opened zip or module of `request.project`, when given) and keeping the waveform in the cache.
        `features` and `keys` are out-values, null when not wanted; each receives the result or
        the reason why there is none. `cancelled` is asked before every block; `beforeRead` runs
        once right before the first block. Touches no probe state: any thread may call it. */
    static Result computeWave (const Request& request, const SampleSource* archive, const WaveCache& cache,
                               juce::AudioFormatManager& formats, const std::function<bool()>& cancelled,
                               const std::function<void()>& beforeRead, Value<SoundFeatures>* features,
                               Value<std::vector<KeyName>>* keys);

    /** True exactly for the reasons that say a sample could not be read this time (interrupted,
        cut short, changed while read): nothing is stored for it and the next scan tries again. */
    static bool isTransientFeatureReason (const std::string& reason);

private:
    class Worker;

    std::vector<Job> takeBatch();
    bool processBatch();

    WaveCache cache;
    std::function<void()> beforeEachRead;

    mutable juce::CriticalSection lock;
    int generation = 0;
    std::deque<Job> queue;
    std::set<Key> open;
    std::map<Key, Result> results;

    std::atomic<bool> stopping { false };
    juce::WaitableEvent wake;
    juce::AudioFormatManager formats; // worker thread only
    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (WaveformProbe)
};
} // namespace tonvik
