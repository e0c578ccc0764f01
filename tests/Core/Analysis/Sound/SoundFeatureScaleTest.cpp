#include "Core/Analysis/Sound/SoundFeatureScale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik;

namespace
{
    SoundFeatures withTimbre (float value)
    {
        SoundFeatures f;
        f.timbre.fill (value);
        return f;
    }

    SoundFeatures withImage (float timbre, float cell, float shape)
    {
        auto f = withTimbre (timbre);
        f.image.assign (SoundFeatures::imageCount, cell);
        f.shape.assign (SoundFeatures::shapeCount, shape);
        return f;
    }
} // namespace

TEST (SoundFeatureScale, UsesTheRobustSpreadOfEachNumber)
{
    struct Case
    {
        std::vector<float> values;
        float scale;
    };
    const Case cases[] = {
        { { 1, 1, 1, 5 }, 1.0f },      // median deviation 0, so the mean deviation: 4 / 4
        { { 1, 2, 3, 4, 100 }, 1.0f }, // median 3, deviations 2 1 0 1 97
        { { 1, 2, 4, 8 }, 1.5f },      // median (2 + 4) / 2; deviations 2 1 1 5, median (1 + 2) / 2
        { { 7 }, 0.0f },
        { {}, 0.0f },
    };
    for (const auto& c : cases)
    {
        std::vector<SoundFeatures> features;
        for (float v : c.values)
            features.push_back (withTimbre (v));
        const auto scale = computeSoundFeatureScale (features, {});
        EXPECT_FLOAT_EQ (scale.values[0], c.scale) << c.values.size();
        EXPECT_FLOAT_EQ (scale.values[41], c.scale) << c.values.size();
    }
}

TEST (SoundFeatureScale, ImagesNeedTwoRecords)
{
    std::vector<SoundFeatures> features { withTimbre (1), withTimbre (2), withImage (3, -10, 1) };
    auto scale = computeSoundFeatureScale (features, {});
    for (std::size_t i = SoundFeatureScale::imageOffset; i < SoundFeatureScale::count; ++i)
        ASSERT_EQ (scale.values[i], 0.0f) << i;

    features.push_back (withImage (4, -30, 3));
    scale = computeSoundFeatureScale (features, {});
    EXPECT_FLOAT_EQ (scale.values[SoundFeatureScale::imageOffset], 10.0f);
    EXPECT_FLOAT_EQ (scale.values[SoundFeatureScale::shapeOffset + 4], 1.0f);

    // A record whose image lacks its shape numbers is not one of them.
    features.back().shape.clear();
    scale = computeSoundFeatureScale (features, {});
    EXPECT_EQ (scale.values[SoundFeatureScale::imageOffset], 0.0f);
}

TEST (SoundFeatureScale, StopsWhenAsked)
{
    const std::vector<SoundFeatures> features { withImage (1, -10, 1), withImage (3, -20, 2) };
    int asked = 0;
    const auto scale = computeSoundFeatureScale (features, [&asked] { return ++asked > 10; });
    for (std::size_t i = 0; i < SoundFeatureScale::count; ++i)
        EXPECT_EQ (scale.values[i] > 0.0f, i < 10) << i;

    // Stopped in the image part: the timbre scales stay.
    asked = 0;
    const auto partly = computeSoundFeatureScale (features, [&asked] { return ++asked > 50; });
    EXPECT_GT (partly.values[41], 0.0f);
    EXPECT_GT (partly.values[SoundFeatureScale::imageOffset + 7], 0.0f);
    EXPECT_EQ (partly.values[SoundFeatureScale::imageOffset + 8], 0.0f);
}

TEST (SoundDistance, WeighsTheRightParts)
{
    SoundFeatureScale scale;
    scale.values.fill (1.0f);

    const auto a = withImage (0, -10, 0);
    EXPECT_EQ (soundDistance (a, a, scale), 0.0f);

    // Short sounds: 0.05 × spectral + 0.75 × mean image difference + 0.2 × shape RMS.
    auto b = a;
    b.timbre[38] = 2.0f; // spectral RMS over 4 numbers: √(4 / 4) = 1
    b.image[0] = -30.0f; // mean over 640 cells: 20 / 640
    b.shape[1] = 5.0f;   // RMS over 5: √(25 / 5)
    EXPECT_NEAR (soundDistance (a, b, scale), 0.05 + 0.75 * 20.0 / 640.0 + 0.2 * std::sqrt (5.0), 1e-6);

    // Without two images: 0.2 × spectral + 0.8 × RMS of the 38 cepstral numbers.
    auto c = withTimbre (0);
    auto d = c;
    d.timbre[38] = 2.0f;
    d.timbre[0] = 3.8f; // √(3.8² / 38)
    EXPECT_NEAR (soundDistance (c, d, scale), 0.2 + 0.8 * 3.8 / std::sqrt (38.0), 1e-6);
    EXPECT_NEAR (soundDistance (a, d, scale), soundDistance (c, d, scale), 1e-6);

    // Numbers without a positive scale count for nothing; with no image scales at all two
    // short sounds differ by 0.05 times their spectral part only.
    SoundFeatureScale timbreOnly;
    timbreOnly.values.fill (0.0f);
    for (std::size_t i = 0; i < SoundFeatures::timbreCount; ++i)
        timbreOnly.values[i] = 2.0f;
    EXPECT_NEAR (soundDistance (a, b, timbreOnly), 0.05 * 0.5, 1e-7);
    EXPECT_EQ (soundDistance (a, b, SoundFeatureScale {}), 0.0f);
}
