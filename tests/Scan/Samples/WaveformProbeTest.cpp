/*
 * Covers the way from a sample to its drawn waveform: first the computation called directly on the
 * test thread, then the worker that runs it in the background. A request names a file on disk or
 * an entry in a project archive; the result carries points or a reason, with separate reasons for
 * playing and dragging, and an empty reason means no objection. Waveforms go through the disk
 * cache, while sound features and keys are decoded anew. The worker accepts requests for a
 * generation only after reload has made it current, and results are polled by generation and
 * lookup key.
 */
#include "Scan/Samples/WaveformProbe.h"

#include "Scan/Road/ProjectArchive.h"
#include "Scan/SampleFixtures.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

using Features = Value<SoundFeatures>;
using Keys = Value<std::vector<KeyName>>;

std::string utf8 (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// The lookup key finds the result in the worker, while the cache key finds the waveform on disk,
// so one file can be asked for under several rows and share its cached points.
WaveformProbe::Request onDisk (const juce::File& file, juce::String lookupKey = "1")
{
    WaveformProbe::Request request;
    request.lookupKey = std::move (lookupKey);
    request.cacheKey = "ext:" + utf8 (file);
    request.path = utf8 (file);
    request.onDisk = true;
    return request;
}

struct WaveformProbeTest : ::testing::Test
{
    std::filesystem::path root = freshFolder ("probe");
    WaveCache cache { fileOf (root / "wavecache") };
    juce::AudioFormatManager formats;
    // Left without registered formats, so nothing can be decoded through it and a waveform it
    // yields must come from the cache.
    juce::AudioFormatManager noFormats;

    WaveformProbeTest() { registerSampleFormats (formats); }

    // Features and keys are optional outputs: with both null the cache may answer, otherwise the
    // sample is decoded. The archive is null because these samples lie on disk.
    WaveformProbe::Result compute (const WaveformProbe::Request& request, Features* features = nullptr, Keys* keys = nullptr,
                                   std::function<bool()> cancelled = {}, std::function<void()> beforeRead = {})
    {
        return WaveformProbe::computeWave (request, nullptr, cache, formats, cancelled, beforeRead, features, keys);
    }
};

TEST_F (WaveformProbeTest, DrawsTheSampleAndKeepsItInTheCache)
{
    const auto file = writtenFile (root / "sine.wav", sineWav (2, 44100));
    const auto drawn = compute (onDisk (file));
    EXPECT_EQ (drawn.reason, "");
    EXPECT_EQ (drawn.playReason, "");
    EXPECT_EQ (drawn.dragReason, "");
    EXPECT_FALSE (drawn.cacheWriteFailed);
    EXPECT_EQ (drawn.envelope.size(), 1024u);
    EXPECT_EQ (drawn.bands.size(), 1024u);
    EXPECT_EQ (drawn.sampleRate, 44100.0);
    EXPECT_EQ (drawn.frames, 44100);
    // 44100 frames over 1024 points is about 43 frames each, less than half the roughly 100 frames
    // of a 440 Hz period. Not every point therefore contains a peak; the one in the middle does.
    EXPECT_NEAR (drawn.envelope[512].max, 0.5f, 0.01f);
    EXPECT_GT (drawn.bands[512].mid, 0.5f) << "a 440 Hz sine sits in the middle band";

    // No reader at all: only the cache can answer.
    const auto cached = WaveformProbe::computeWave (onDisk (file), nullptr, cache, noFormats, {}, {}, nullptr, nullptr);
    EXPECT_EQ (cached.reason, "");
    EXPECT_EQ (cached.frames, 44100);
    ASSERT_EQ (cached.envelope.size(), 1024u);
    // The cache keeps steps of 1/127: a maximum of 0.5 becomes 63.5, is stored as 64 and read back
    // as about 0.504.
    EXPECT_NEAR (cached.envelope[512].max, drawn.envelope[512].max, 1.0f / 127.0f);

    // The same AIFF-C with a plain compression is drawn; only "able" is refused.
    const auto plain = writtenFile (root / "none.aifc", aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (1, 10, 16, 44100.0, "NONE", "")),
                                                                          formChunk ("SSND", ssndBody (0, 20)) }));
    EXPECT_EQ (compute (onDisk (plain)).reason, "");

    // Sound features and keys are never served from the cache.
    Features features;
    Keys keys;
    // The waveform is in the cache, yet the call fails: features and keys need a decoder, and the
    // one failure is reported in all three places.
    const auto decoded = WaveformProbe::computeWave (onDisk (file), nullptr, cache, noFormats, {}, {}, &features, &keys);
    EXPECT_EQ (decoded.reason, "this audio format cannot be read");
    EXPECT_EQ (features.reason, "this audio format cannot be read");
    EXPECT_EQ (keys.reason, "this audio format cannot be read");
}

TEST_F (WaveformProbeTest, ASampleChangedOnDiskIsDrawnAgainNotServedFromMemory)
{
    // The second and third draws come from the cache (the third from memory); the sample
    // then changes, and the next draw must show the new one.
    const auto file = writtenFile (root / "take.wav", sineWav (1, 4000));
    touch (file, 1'500'000'000'000);
    for (int draw = 0; draw < 3; ++draw)
        ASSERT_EQ (compute (onDisk (file)).frames, 4000) << draw;
    EXPECT_EQ (WaveformProbe::computeWave (onDisk (file), nullptr, cache, noFormats, {}, {}, nullptr, nullptr).frames, 4000)
        << "the cache answers without a reader";

    // The rewrite gives the file a new time, so the next line sets the old one again and leaves
    // the size as the only difference.
    writeBytes (root / "take.wav", sineWav (1, 6000));
    touch (file, 1'500'000'000'000);
    EXPECT_EQ (compute (onDisk (file)).frames, 6000) << "another size at the same time";
    touch (file, 1'500'000'000'001);
    EXPECT_EQ (WaveformProbe::computeWave (onDisk (file), nullptr, cache, noFormats, {}, {}, nullptr, nullptr).reason,
               "this audio format cannot be read")
        << "one millisecond later the entry is stale, so only a reader could draw it";
}

TEST_F (WaveformProbeTest, ComputesSoundFeaturesAndKeysWhenAsked)
{
    const auto file = writtenFile (root / "tone.wav", sineWav (1, 88200));
    // Placeholder reasons show whether the call filled the outputs. The features must be known;
    // the keys need only carry an answer of their own, which may be a reason for having none.
    auto features = Features::none ("nicht gerechnet");
    auto keys = Keys::none ("nicht gerechnet");
    const auto result = compute (onDisk (file), &features, &keys);
    EXPECT_EQ (result.reason, "");
    EXPECT_TRUE (features.known) << features.reason;
    EXPECT_NE (keys.reason, "nicht gerechnet");
    EXPECT_TRUE (cache.read ("ext:" + utf8 (file), file)) << "the waveform is cached also when features were computed";
}

TEST_F (WaveformProbeTest, SamplesThatCannotBeDrawnSayWhy)
{
    auto aifc = aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (1, 10, 16, 44100.0, "able", "")), formChunk ("SSND", ssndBody (0, 20)) });
    // Paired by index with the expected reasons below, so both lists must keep the same order. The
    // last file is not created.
    const juce::File files[] = {
        writtenFile (root / "mpeg.wav", mp3InWav (bytesOf ("\xff\xfb\x90\x64 frames"))),
        writtenFile (root / "noise.wav", bytesOf ("neither RIFF nor anything else")),
        writtenFile (root / "able.aifc", aifc),
        writtenFile (root / "empty.wav", pcmWav ({ .channels = 1 }, 0)),
        fileOf (root / "gone.wav"),
    };
    // A file in an unreadable format may still be dragged, so its drag reason is empty; an unknown
    // length or a missing file bars all three.
    struct Expected
    {
        const char* reason;
        const char* playReason;
        const char* dragReason;
    };
    const Expected expected[] = {
        { "the length of this file is unknown", "the length of this file is unknown", "the length of this file is unknown" },
        { "this audio format cannot be read", "this audio format cannot be read", "" },
        { "this audio format cannot be read", "this audio format cannot be read", "" },
        { "this audio format cannot be read", "this audio format cannot be read", "" },
        { "the file is not where the project says", "the file is not where the project says", "the file is not where the project says" },
    };
    for (std::size_t i = 0; i < std::size (files); ++i)
    {
        Features features;
        Keys keys;
        const auto result = compute (onDisk (files[i]), &features, &keys);
        const auto name = files[i].getFileName();
        EXPECT_EQ (result.reason, expected[i].reason) << name;
        EXPECT_EQ (result.playReason, expected[i].playReason) << name;
        EXPECT_EQ (result.dragReason, expected[i].dragReason) << name;
        EXPECT_TRUE (result.envelope.empty()) << name;
        EXPECT_EQ (features.reason, expected[i].reason) << name;
        EXPECT_EQ (keys.reason, expected[i].reason) << name;
        EXPECT_FALSE (cache.entryFile ("ext:" + utf8 (files[i])).exists()) << name;
    }
}

TEST_F (WaveformProbeTest, SamplesTooLargeToDecodeAreRefusedBeforeAnyAllocation)
{
    // 187,500,001 stereo frames are 1,500,000,008 bytes as floats; the file is mostly a hole.
    const std::uint32_t frames = 187'500'001;
    auto head = pcmWav ({ .channels = 2, .bits = 8 }, 0);
    // Two channels of 8 bits take 2 bytes a frame, which makes 375,000,002 bytes of data. The RIFF
    // size adds the 36 header bytes that follow it, giving 375,000,038; both fit in 32 bits.
    const std::uint32_t dataBytes = frames * 2;
    const std::uint32_t riffBytes = 36 + dataBytes;
    // Writes both sizes little-endian into the head, the RIFF size at byte 4 and the data size at
    // byte 40, so the header agrees with the length of the sparse file.
    for (std::size_t i = 0; i < 4; ++i)
    {
        head[4 + i] = static_cast<std::uint8_t> (riffBytes >> (8 * i));
        head[40 + i] = static_cast<std::uint8_t> (dataBytes >> (8 * i));
    }
    const auto file = sparseFile (root / "huge.wav", head, head.size() + dataBytes);

    Features features;
    const auto result = compute (onDisk (file), &features);
    EXPECT_EQ (result.reason, "the file is too large for Tonvik to draw");
    EXPECT_EQ (result.playReason, "");
    EXPECT_EQ (result.dragReason, "");
    EXPECT_EQ (features.reason, "the file is too large for Tonvik to draw");
}

TEST_F (WaveformProbeTest, InterruptedAndChangedReadsAreTransient)
{
    const auto file = writtenFile (root / "long.wav", sineWav (1, 3 * WaveformProbe::blockFrames + 5));

    // The cancel test is asked before each of the four blocks (and once after them).
    int asked = 0;
    // Counts without cancelling, as the counter stays above zero. Three full blocks and one of 5
    // frames make four questions, plus the final one.
    EXPECT_EQ (compute (onDisk (file), nullptr, nullptr, [&] { return ++asked < 0; }).reason, "");
    EXPECT_EQ (asked, 5);

    // The first run cached the waveform; without this removal, the check further down that no
    // entry exists would fail.
    std::filesystem::remove_all (root / "wavecache");
    Features features;
    Keys keys;
    asked = 0;
    const auto interrupted = compute (onDisk (file), &features, &keys, [&] { return ++asked >= 2; });
    // The braces need one common pointer type: interrupted is const but features and keys are not,
    // hence the casts.
    for (const std::string* reason : { &interrupted.reason, &interrupted.playReason, &interrupted.dragReason,
                                       static_cast<const std::string*> (&features.reason), static_cast<const std::string*> (&keys.reason) })
        EXPECT_EQ (*reason, "reading was interrupted");
    EXPECT_TRUE (interrupted.envelope.empty());

    // The hook touches the file after its first stamp was taken, so the stamps before and after
    // reading disagree and the points are discarded.
    const auto changed = compute (onDisk (file), &features, &keys, {}, [&] { touch (file, 1'500'000'000'001); });
    EXPECT_EQ (changed.reason, "the file changed while it was being read");
    EXPECT_EQ (changed.playReason, "");
    EXPECT_EQ (changed.dragReason, "");
    EXPECT_TRUE (changed.envelope.empty());
    EXPECT_EQ (features.reason, "the file changed while it was being read");
    EXPECT_EQ (keys.reason, "the file changed while it was being read");
    EXPECT_FALSE (cache.entryFile ("ext:" + utf8 (file)).exists());

    for (const auto* reason : { "reading was interrupted", "the file could not be read to the end", "the file changed while it was being read" })
        EXPECT_TRUE (WaveformProbe::isTransientFeatureReason (reason)) << reason;
    // The trailing space shows that the whole text must match.
    for (const auto* reason : { "this audio format cannot be read", "silent", "", "reading was interrupted " })
        EXPECT_FALSE (WaveformProbe::isTransientFeatureReason (reason)) << reason;
}

TEST_F (WaveformProbeTest, ACacheThatCannotBeWrittenCostsOnlyItsFlag)
{
    writtenFile (root / "blocked" / "file", bytesOf ("a file where the cache folder should be"));
    WaveCache blocked (fileOf (root / "blocked" / "file"));
    const auto file = writtenFile (root / "sine.wav", sineWav (1, 2000));
    const auto result = WaveformProbe::computeWave (onDisk (file), nullptr, blocked, formats, {}, {}, nullptr, nullptr);
    EXPECT_EQ (result.reason, "");
    EXPECT_EQ (result.envelope.size(), 1024u);
    EXPECT_TRUE (result.cacheWriteFailed);
}

TEST_F (WaveformProbeTest, SamplesInsideAProjectAreReadThroughItsArchive)
{
    const auto project = writtenFile (root / "song.dawproject", zipOf ({ { .name = "audio/loop.wav", .content = sineWav (1, 500) } }));
    WaveformProbe::Request request;
    request.project = project;
    request.cacheKey = "emb:p/audio/loop.wav";
    request.path = "audio/loop.wav";
    const auto archive = ProjectArchive::ofFile (project);
    const auto result = WaveformProbe::computeWave (request, &archive, cache, formats, {}, {}, nullptr, nullptr);
    EXPECT_EQ (result.reason, "");
    EXPECT_EQ (result.envelope.size(), 500u) << "one point per frame when shorter";
    EXPECT_TRUE (cache.read (request.cacheKey, project)) << "an embedded sample is stamped by its project file";

    request.path = "audio/LOOP.wav";
    // A new cache key is needed, or the entry cached above could answer before the archive is
    // asked. The paths differ only in case, which is enough for the archive not to match.
    request.cacheKey = "emb:p/audio/LOOP.wav";
    EXPECT_EQ (WaveformProbe::computeWave (request, &archive, cache, formats, {}, {}, nullptr, nullptr).reason,
               "the archive does not contain this entry");
}

//==============================================================================
/** Waits on the test thread until the probe has a result for the key. */
std::optional<WaveformProbe::Result> awaitResult (const WaveformProbe& probe, int generation, const juce::String& key)
{
    // A limit of ten seconds turns a stalled worker into an empty result and a failed assertion
    // instead of an endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (auto result = probe.resultFor (generation, key))
            return result;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return std::nullopt;
}

TEST_F (WaveformProbeTest, WorkerComputesEachKeyOncePerGeneration)
{
    const auto file = writtenFile (root / "a.wav", sineWav (1, 3000));
    WaveformProbe probe (fileOf (root / "wavecache"));

    EXPECT_FALSE (probe.submit (1, onDisk (file, "row 1"))) << "generation 1 is not current yet";
    probe.reload (1);
    EXPECT_TRUE (probe.submit (1, onDisk (file, "row 1")));
    EXPECT_FALSE (probe.submit (1, onDisk (file, "row 1"))) << "queued already";
    // The worker may finish so short a file before the next line; until then the key is open.
    EXPECT_TRUE (probe.hasOpen (1) || probe.resultFor (1, "row 1").has_value());

    const auto result = awaitResult (probe, 1, "row 1");
    ASSERT_TRUE (result);
    EXPECT_EQ (result->frames, 3000);
    EXPECT_FALSE (probe.hasOpen (1));
    EXPECT_FALSE (probe.submit (1, onDisk (file, "row 1"))) << "done already";

    // Reloading discards the finished results, so the same row can be submitted again under the
    // new generation.
    probe.reload (2);
    EXPECT_FALSE (probe.resultFor (1, "row 1"));
    EXPECT_FALSE (probe.submit (1, onDisk (file, "row 1"))) << "an old generation";
    EXPECT_TRUE (probe.submit (2, onDisk (file, "row 1")));
    EXPECT_TRUE (awaitResult (probe, 2, "row 1"));
}

TEST_F (WaveformProbeTest, AResultFinishedAfterReloadIsDropped)
{
    const auto file = writtenFile (root / "a.wav", sineWav (1, 3000));
    const auto other = writtenFile (root / "b.wav", sineWav (1, 100));
    // The first event resets itself after one wait. The second is manual and stays signalled, so
    // the next job passes the same hook without stopping. Both are declared before the probe and
    // so outlive its worker.
    juce::WaitableEvent reading, release (true);
    WaveformProbe probe (fileOf (root / "wavecache"), [&]
    {
        reading.signal();
        release.wait (10000);
    });

    probe.reload (1);
    ASSERT_TRUE (probe.submit (1, onDisk (file, "row")));
    ASSERT_TRUE (reading.wait (10000));
    // Happens while the worker is held inside the first job, so that job ends in a generation that
    // is no longer current.
    probe.reload (2);
    EXPECT_FALSE (probe.hasOpen (1));
    ASSERT_TRUE (probe.submit (2, onDisk (other, "next")));
    release.signal();

    // The worker takes jobs in order, so once the next one is done the old one has ended.
    ASSERT_TRUE (awaitResult (probe, 2, "next"));
    EXPECT_FALSE (probe.resultFor (1, "row"));
    EXPECT_FALSE (probe.resultFor (2, "row"));
}

TEST_F (WaveformProbeTest, DestroyingTheProbeStopsTheSampleInHand)
{
    const auto file = writtenFile (root / "a.wav", sineWav (1, 20 * WaveformProbe::blockFrames));
    juce::WaitableEvent reading;
    // Signals that the job has begun, then holds the worker for 100 ms, so that destruction can
    // start while the twenty blocks are still to be read.
    auto probe = std::make_unique<WaveformProbe> (fileOf (root / "wavecache"), [&]
    {
        reading.signal();
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    });
    probe->reload (1);
    ASSERT_TRUE (probe->submit (1, onDisk (file)));
    ASSERT_TRUE (reading.wait (10000));

    // Destroying on another thread lets the test time it: a destructor that takes longer than ten
    // seconds fails the assertion.
    auto destroyed = std::async (std::launch::async, [&] { probe.reset(); });
    ASSERT_EQ (destroyed.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    EXPECT_FALSE (WaveCache (fileOf (root / "wavecache")).read ("ext:" + utf8 (file), file)) << "the stopped sample was not cached";
}
} // namespace
