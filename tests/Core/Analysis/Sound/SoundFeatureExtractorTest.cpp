/*
 * Drives a streaming feature extractor with made-up sounds through begin, push and finish, and
 * checks its figures or its reason for refusing. Accepted sounds get timbre figures; the short
 * ones also get an image of 40 bands per time slot and a few shape figures, which stay empty for a
 * 4 s pad. Expected numbers follow from how each sound is built, such as its frequency or decay
 * time, with tolerances for the coarse steps of the windows. The text form of a result must read
 * back to the same record.
 */
#include "Core/Analysis/Sound/SoundFeatureExtractor.h"
#include "Core/Analysis/Sound/SoundFeatureText.h"

#include "Core/Analysis/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using namespace tonvik;

namespace
{
    constexpr double rate = 44100.0;

    std::vector<float> sineTone (double hz, double seconds, float amplitude = 0.5f)
    {
        return test::sine (hz, rate, static_cast<std::size_t> (seconds * rate), amplitude);
    }

    /** Noise that starts at full level and falls by e every `decay` seconds, then silence. */
    std::vector<float> drumHit (double seconds, double decay)
    {
        // The fixed seed gives the same noise on each call, so a failure can be repeated.
        std::mt19937 random (3);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> v (static_cast<std::size_t> (seconds * rate));
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = noise (random) * static_cast<float> (std::exp (-static_cast<double> (i) / rate / decay));
        return v;
    }

    // Two steady tones a fifth apart, 330 / 220 = 1.5, with a peak of at most 0.3 + 0.2 = 0.5.
    std::vector<float> pad (double seconds)
    {
        auto v = sineTone (220.0, seconds, 0.3f);
        const auto fifth = sineTone (330.0, seconds, 0.2f);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] += fifth[i];
        return v;
    }

    // Starts a new extractor for each call, so comparing two block sizes compares two complete
    // runs.
    Value<SoundFeatures> featuresOf (const std::vector<float>& samples, std::int32_t channels = 1,
                                     double sampleRate = rate, std::size_t block = 4096)
    {
        SoundFeatureExtractor extractor;
        extractor.begin (sampleRate, channels);
        test::pushInBlocks (extractor, samples, channels, block);
        return extractor.finish();
    }
} // namespace

TEST (SoundFeatureExtractor, WindowsFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        std::uint64_t window;
    };
    // The window lasts about 43 ms at 48000, 96000 and 192000 Hz alike: 2048 / 48000 equals 8192 /
    // 192000. Both ends of the range are included, and a rate outside it gives a window of 0.
    for (const Case c : { Case { 32000, 2048 }, Case { 44100, 2048 }, Case { 48000, 2048 }, Case { 48001, 4096 },
                          Case { 96000, 4096 }, Case { 96001, 8192 }, Case { 192000, 8192 }, Case { 31999, 0 },
                          Case { 192001, 0 } })
    {
        SoundFeatureExtractor extractor;
        extractor.begin (c.rate, 2);
        EXPECT_EQ (extractor.windowSize(), c.window) << c.rate;
        // Windows overlap by three quarters: 2048 gives steps of 512. An inactive extractor has a
        // step of 0.
        EXPECT_EQ (extractor.hop(), c.window / 4) << c.rate;
        EXPECT_EQ (extractor.isActive(), c.window != 0) << c.rate;
    }
}

TEST (SoundFeatureExtractor, ReasonsComeInTheirOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto tone = sineTone (440.0, 0.5);
    auto broken = tone;
    broken[100] = nan;

    // Each pair adds up to zero although both channels are loud, which must be told apart from
    // silence.
    std::vector<float> cancelling;
    for (float v : tone)
    {
        cancelling.push_back (v);
        cancelling.push_back (-v);
    }

    struct Case
    {
        const char* what;
        std::vector<float> samples;
        std::int32_t channels;
        double rate;
        const char* reason;
    };
    // The first row has two grounds for refusal and shows that samples are judged before the rate.
    // 1e-7 is 140 dB below full scale, so it counts as silent without being zero.
    const Case cases[] = {
        { "NaN before the rate", broken, 1, 31999.0, "invalid samples" },
        { "infinity", std::vector<float> { 0.5f, std::numeric_limits<float>::infinity() }, 1, rate, "invalid samples" },
        { "rate too low", tone, 1, 31999.0, "sample rate too low" },
        { "rate too high", tone, 1, 192001.0, "sample rate too high" },
        { "all zeros", std::vector<float> (44100, 0.0f), 1, rate, "silent" },
        { "nothing pushed", {}, 1, rate, "silent" },
        { "below the silence floor", std::vector<float> (44100, 1e-7f), 1, rate, "silent" },
        { "channels cancel", cancelling, 2, rate, "channels cancel" },
    };
    for (const auto& c : cases)
    {
        const auto result = featuresOf (c.samples, c.channels, c.rate);
        EXPECT_FALSE (result.known) << c.what;
        EXPECT_EQ (result.reason, c.reason) << c.what;
    }
}

TEST (SoundFeatureExtractor, ShortHitGetsImageAndShape)
{
    const auto result = featuresOf (drumHit (1.0, 0.08));
    ASSERT_TRUE (result.known) << result.reason;
    EXPECT_EQ (result.origin, Origin::computed);
    const auto& f = result.value;
    ASSERT_EQ (f.image.size(), SoundFeatures::imageCount);
    ASSERT_EQ (f.shape.size(), SoundFeatures::shapeCount);

    // Image values are decibels below the loudest entry, which therefore reads exactly 0, and
    // nothing goes below the floor of -60.
    EXPECT_EQ (*std::max_element (f.image.begin(), f.image.end()), 0.0f);
    EXPECT_GE (*std::min_element (f.image.begin(), f.image.end()), -60.0f);

    EXPECT_FLOAT_EQ (f.shape[0], -3.0f); // loud from the first window: log10 (0 + 0.001)
    EXPECT_GT (f.shape[1], 0.0f);
    EXPECT_LT (f.shape[1], 0.2f); // energy sits near the start
    // A fall of 60 dB is a factor of 1000 in amplitude: 0.08 * ln 1000 is 0.55 s.
    EXPECT_GT (f.shape[2], 0.3f); // audible until the level is 60 dB down, about 0.55 s
    EXPECT_LT (f.shape[2], 0.8f);
    // 20 dB is a factor of 10, reached after 0.08 * ln 10 = 0.18 s; the margin allows for the
    // length of a window.
    EXPECT_NEAR (f.shape[3], 0.08 * std::log (10.0), 0.05); // 20 dB down
    EXPECT_GT (f.shape[4], 0.5f);
    EXPECT_LE (f.shape[4], 1.0f);

    // Noise: a spread-out spectrum, centroid far above a tone's.
    EXPECT_GT (f.timbre[38], 5000.0f);
    EXPECT_GT (f.timbre[40], 0.3f);

    // The texts of a real result read back to the same record.
    SoundFeatures back;
    // Each call fills its part of the same record, so both must run before the comparison. That is
    // exact, so the texts must not lose digits.
    ASSERT_TRUE (decodeTimbre (encodeTimbre (f), back));
    ASSERT_TRUE (decodeImage (encodeImage (f), back));
    EXPECT_EQ (back, f);
}

TEST (SoundFeatureExtractor, LongPadGetsTimbreOnly)
{
    const auto result = featuresOf (pad (4.0));
    ASSERT_TRUE (result.known) << result.reason;
    // Left empty rather than filled with zeros, because 0 in an image means the loudest entry.
    EXPECT_TRUE (result.value.image.empty());
    EXPECT_TRUE (result.value.shape.empty());
    EXPECT_EQ (encodeImage (result.value), "");

    // Two steady tones: a low centroid between them and a spectrum far from flat.
    const auto& t = result.value.timbre;
    // The louder 220 Hz tone pulls the centroid down, to about 264 Hz if weighted by amplitude or
    // 254 Hz by power; the limits hold for both.
    EXPECT_GT (t[38], 220.0f);
    EXPECT_LT (t[38], 330.0f);
    EXPECT_LT (t[40], 0.01f);
}

TEST (SoundFeatureExtractor, ToneGivesItsFrequencyAsCentroidAndRolloff)
{
    const auto result = featuresOf (sineTone (1000.0, 3.0));
    ASSERT_TRUE (result.known) << result.reason;
    // A window of 2048 samples resolves steps of about 21.5 Hz, so the margin of 30 Hz allows an
    // error of one step.
    EXPECT_NEAR (result.value.timbre[38], 1000.0, 30.0);
    EXPECT_NEAR (result.value.timbre[41], 1000.0, 30.0);
    EXPECT_LT (result.value.timbre[39], 100.0f);
}

TEST (SoundFeatureExtractor, SampleShorterThanAWindowIsPaddedIntoOne)
{
    // About 300 samples, far fewer than the 2048 of one window, so without padding there would be
    // nothing to analyse.
    const auto result = featuresOf (sineTone (500.0, 300.0 / rate));
    ASSERT_TRUE (result.known) << result.reason;
    ASSERT_EQ (result.value.image.size(), SoundFeatures::imageCount);
    // One window at time 0: slot 0 holds it, every other slot is empty.
    EXPECT_EQ (*std::max_element (result.value.image.begin(), result.value.image.begin() + 40), 0.0f);
    for (std::size_t i = 40; i < SoundFeatures::imageCount; ++i)
        ASSERT_EQ (result.value.image[i], -60.0f) << i;
    // The audible time is taken from window positions, so a single window at 0 gives 0 and not the
    // 7 ms of the tone.
    EXPECT_EQ (result.value.shape[2], 0.0f);
}

TEST (SoundFeatureExtractor, SlotsAfterTheSoundReadMinus60)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> burst (44100, 0.0f);
    for (std::size_t i = 0; i < 8820; ++i) // 0.2 s of noise, then silence
        burst[i] = noise (random);

    const auto result = featuresOf (burst);
    ASSERT_TRUE (result.known) << result.reason;
    const auto& image = result.value.image;
    ASSERT_EQ (image.size(), SoundFeatures::imageCount);
    // Slots 0 to 4 are left out because the burst, and windows that still reach into it, may fall
    // there. A slot's 40 bands lie next to each other in the image.
    for (std::size_t slot = 5; slot < 16; ++slot)
        for (std::size_t band = 0; band < 40; ++band)
            ASSERT_EQ (image[slot * 40 + band], -60.0f) << slot << " " << band;
    // Shows that the floor values above come from the silence and not from an image that is empty
    // throughout.
    EXPECT_GT (*std::max_element (image.begin(), image.begin() + 40), -10.0f);
}

TEST (SoundFeatureExtractor, BlockSizesDoNotChangeTheResult)
{
    // The channels carry different sounds, so a sample lost or swapped at a block border would
    // change the result.
    auto stereo = std::vector<float>();
    const auto hit = drumHit (1.5, 0.2);
    const auto tone = sineTone (300.0, 1.5);
    for (std::size_t i = 0; i < hit.size(); ++i)
    {
        stereo.push_back (hit[i]);
        stereo.push_back (tone[i]);
    }

    const auto whole = featuresOf (stereo, 2, rate, stereo.size());
    ASSERT_TRUE (whole.known) << whole.reason;
    // 7 and 511 do not divide the step of 512, so windows start and end inside blocks and leftover
    // samples must carry over to the next push. The match has to be exact, with no tolerance.
    for (std::size_t block : { 1, 7, 511, 2048, 100000 })
        EXPECT_EQ (featuresOf (stereo, 2, rate, block), whole) << block;
}
