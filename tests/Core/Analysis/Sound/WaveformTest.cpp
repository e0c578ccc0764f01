/*
 * Checks the data behind a waveform drawing, minimum and maximum per point and the low, mid and
 * high shares per point, and the byte size of decoded audio. envelope and waveformBands take
 * interleaved samples with a frame count, a channel count and a wanted number of points, and give
 * one entry per point. Arguments that cannot be used give an empty list, or no value for the byte
 * size. The signals are built so that the expected points can be worked out by hand.
 */
#include "Core/Analysis/Sound/DecodedSampleBytes.h"
#include "Core/Analysis/Sound/Waveform.h"

#include "Core/Analysis/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace tonvik;

using tonvik::test::sine;

TEST (Envelope, SplitsFramesIntoAtMost1024Points)
{
    // Short samples: one point per frame, min and max over both channels.
    const float stereo[] = { 0.1f, -0.2f, 0.5f, 0.4f, -0.7f, 0.9f };
    EXPECT_EQ (envelope (stereo, 3, 2, 1024),
               (std::vector<EnvelopePair> { { -0.2f, 0.1f }, { 0.4f, 0.5f }, { -0.7f, 0.9f } }));

    EXPECT_TRUE (envelope (stereo, 3, 2, 0).empty());
    EXPECT_TRUE (envelope (stereo, 0, 2, 1024).empty());
    EXPECT_TRUE (envelope (stereo, 3, 0, 1024).empty());

    // 2049 frames into 1024 points: point p starts at ⌊p × 2049 / 1024⌋, so each point
    // covers two frames and the last one three; the ramp shows which frames each one took.
    std::vector<float> ramp (2049);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float> (i);
    // Asking for 5000 points still gives 1024. Point 512 starts at ⌊1024.5⌋ = 1024, and point 1023
    // at ⌊2046.999⌋ = 2046, which leaves frames 2046, 2047 and 2048 for it.
    const auto points = envelope (ramp.data(), ramp.size(), 1, 5000);
    ASSERT_EQ (points.size(), 1024u);
    EXPECT_EQ (points[0], (EnvelopePair { 0.0f, 1.0f }));
    EXPECT_EQ (points[511], (EnvelopePair { 1022.0f, 1023.0f }));
    EXPECT_EQ (points[512], (EnvelopePair { 1024.0f, 1025.0f }));
    EXPECT_EQ (points[1023], (EnvelopePair { 2046.0f, 2048.0f }));

    const std::vector<float> constant (3000, -0.25f);
    for (const auto& p : envelope (constant.data(), constant.size(), 1, 100))
        EXPECT_EQ (p, (EnvelopePair { -0.25f, -0.25f }));
}

TEST (Envelope, NanValuesNeverWidenAPoint)
{
    // Comparisons with NaN are false, so a careless minimum or maximum could keep the NaN or lose
    // the number before it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = { 0.3f, nan, -0.1f, nan };
    const auto points = envelope (values, 4, 1, 1);
    ASSERT_EQ (points.size(), 1u);
    EXPECT_EQ (points[0], (EnvelopePair { -0.1f, 0.3f }));
}

TEST (WaveformBands, SharesFollowTheSignalsFrequency)
{
    const double rate = 44100.0;
    struct Case
    {
        double hz;
        int strongest; // 0 low, 1 mid, 2 high
    };
    for (const Case c : { Case { 60.0, 0 }, Case { 800.0, 1 }, Case { 9000.0, 2 } })
    {
        const auto signal = sine (c.hz, rate, 44100);
        const auto bands = waveformBands (signal.data(), signal.size(), 1, 8, rate);
        ASSERT_EQ (bands.size(), 8u);
        // The filters start from 0 and need time to settle, so the last eighth of the second is
        // judged, not the first.
        const auto& last = bands.back();
        const float shares[] = { last.low, last.mid, last.high };
        EXPECT_NEAR (last.low + last.mid + last.high, 1.0f, 1e-6f) << c.hz;
        EXPECT_GT (shares[c.strongest], 0.6f) << c.hz;
    }
}

TEST (WaveformBands, SilenceAndUnusableRates)
{
    // 2000 values are 1000 frames of two channels. Silence has no energy to divide by, so it
    // counts as all mid and the shares still add up to 1.
    const std::vector<float> silence (2000, 0.0f);
    for (const auto& b : waveformBands (silence.data(), 1000, 2, 10, 48000.0))
        EXPECT_EQ (b, (BandShares { 0.0f, 1.0f, 0.0f }));

    // Energies of at most 1e-9 count as silence too.
    const std::vector<float> whisper (100, 1e-6f);
    for (const auto& b : waveformBands (whisper.data(), 100, 1, 1, 48000.0))
        EXPECT_EQ (b, (BandShares { 0.0f, 1.0f, 0.0f }));

    const auto signal = sine (440.0, 44100.0, 1000);
    // NaN needs its own case: it is neither below nor equal to 0, so a test for rate <= 0 would
    // let it pass.
    for (double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_TRUE (waveformBands (signal.data(), signal.size(), 1, 10, rate).empty()) << rate;
    EXPECT_TRUE (waveformBands (signal.data(), signal.size(), 1, 0, 44100.0).empty());
}

TEST (WaveformBands, FilterStateRunsAcrossPoints)
{
    // A step from 0 to 1: the point right after it still has high content from the step;
    // computed alone (the filters starting from 0 again) the same frames look different.
    std::vector<float> step (2000, 0.0f);
    std::fill (step.begin() + 1000, step.end(), 1.0f);
    // 20 points of 100 frames each: together[11] covers frames 1100 to 1199, exactly those that
    // alone is given.
    const auto together = waveformBands (step.data(), step.size(), 1, 20, 44100.0);
    const auto alone = waveformBands (step.data() + 1100, 100, 1, 1, 44100.0);
    ASSERT_EQ (together.size(), 20u);
    ASSERT_EQ (alone.size(), 1u);
    EXPECT_NE (together[11], alone[0]);
    EXPECT_GT (together[19].low, 0.99f); // long after the step it is all DC, below 250 Hz
}

TEST (DecodedSampleBytes, ScalesFramesToTheTargetRate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        std::uint64_t frames;
        double source, target;
        std::int32_t channels;
        std::optional<std::uint64_t> bytes;
    };
    // The byte count is the rounded-up frames × channels × 4 bytes per float: 1089 × 2 × 4 = 8712.
    // Zero frames are a valid 0 bytes, while unusable rates or channels and a count too large for
    // 64 bits give no value.
    const Case cases[] = {
        { 1000, 44100.0, 48000.0, 2, 8712 }, // ⌈1088.43⌉ = 1089 frames
        { 44100, 44100.0, 44100.0, 1, 176400 },
        { 0, 44100.0, 48000.0, 2, 0 },
        { 1000, 44100.0, 48000.0, 0, std::nullopt },
        { 1000, 0.0, 48000.0, 2, std::nullopt },
        { 1000, inf, 48000.0, 2, std::nullopt },
        { 1000, nan, 48000.0, 2, std::nullopt },
        { 1000, 44100.0, 0.0, 2, std::nullopt },
        { 1000, 44100.0, nan, 2, std::nullopt },
        { 1000, 44100.0, inf, 2, std::nullopt },
        { std::numeric_limits<std::uint64_t>::max(), 44100.0, 48000.0, 8, std::nullopt }, // ≥ 2^64 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ (decodedSampleBytes (c.frames, c.source, c.target, c.channels), c.bytes)
            << c.frames << " " << c.source << " " << c.target << " " << c.channels;
}
