/*
 * Makes sounds comparable number by number: the first pass over a collection finds how widely each
 * stored number varies, and the distance divides each difference by that spread. The spreads sit
 * in one flat array ordered timbre, image, shape, and both functions reach it through the same
 * offsets. A spread left at 0, by an early stop or for want of images, drops its number from the
 * distance. The scale must therefore be computed before any distances are taken with it.
 */
#include "Core/Analysis/Sound/SoundFeatureScale.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
    bool hasImage (const SoundFeatures& f)
    {
        // A record read back with a wrong count must not be indexed past its end.
        return f.image.size() == SoundFeatures::imageCount && f.shape.size() == SoundFeatures::shapeCount;
    }

    /** Partitions rather than sorts: the scale takes several hundred medians of the whole
        library's samples each time a similar-sounds list is asked for. */
    float median (std::vector<float>& values)
    {
        // Reorders the caller's vector, so positions in it mean nothing afterwards.
        if (values.empty())
            return 0.0f;
        const auto mid = values.begin() + (std::ptrdiff_t) (values.size() / 2);
        std::nth_element (values.begin(), mid, values.end());
        if (values.size() % 2 == 1)
            return *mid;
        // With an even count, nth_element has put the upper middle at `mid` and nothing larger
        // before it, so the lower middle is the largest value on the left: {4, 1, 3, 2} gives (2 +
        // 3) / 2 = 2.5.
        return (*std::max_element (values.begin(), mid) + *mid) / 2.0f;
    }

    /** Robust spread: the median absolute deviation from the median, or the mean absolute
        deviation when more than half the values are equal. */
    float madScale (std::vector<float> values)
    {
        // Works on its own copy, because both medians reorder the values. {1, 2, 3, 4, 100} has
        // median 3 and deviations 2, 1, 0, 1, 97, so the spread is 1 and the outlier hardly
        // counts.
        const float m = median (values);
        for (auto& v : values)
            v = std::fabs (v - m);
        if (const float mad = median (values); mad > 0.0f)
            return mad;
        if (values.empty())
            return 0.0f;
        // `values` now holds the deviations. For {0, 0, 0, 8} their median is 0 but their mean is
        // 2, which keeps a rarely varying number in the distance.
        double sum = 0.0;
        for (float d : values)
            sum += static_cast<double> (d);
        return static_cast<float> (sum / static_cast<double> (values.size()));
    }

    /** RMS of the scaled differences over the numbers whose scale is positive; 0 when none is. */
    double scaledRms (const float* a, const float* b, const float* scale, std::size_t count)
    {
        double sum = 0.0;
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (scale[i] > 0.0f)
            {
                const double d = (static_cast<double> (a[i]) - static_cast<double> (b[i])) / static_cast<double> (scale[i]);
                sum += d * d;
                ++used;
            }
        // Divides by the numbers used, not by `count`, so left-out numbers do not pull the
        // distance towards 0.
        return used == 0 ? 0.0 : std::sqrt (sum / static_cast<double> (used));
    }

    // Grows linearly, so a few very different cells weigh less than under scaledRms: scaled
    // differences 0 and 4 give 2 here and about 2.83 there.
    double scaledMeanAbs (const float* a, const float* b, const float* scale, std::size_t count)
    {
        double sum = 0.0;
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i)
            if (scale[i] > 0.0f)
            {
                sum += std::fabs (static_cast<double> (a[i]) - static_cast<double> (b[i])) / static_cast<double> (scale[i]);
                ++used;
            }
        return used == 0 ? 0.0 : sum / static_cast<double> (used);
    }
} // namespace

SoundFeatureScale computeSoundFeatureScale (const std::vector<SoundFeatures>& features,
                                            const std::function<bool()>& stop)
{
    SoundFeatureScale scale;
    std::vector<float> column;
    column.reserve (features.size());

    for (std::size_t i = 0; i < SoundFeatures::timbreCount; ++i)
    {
        if (stop && stop())
            return scale;
        column.clear();
        for (const auto& f : features)
            column.push_back (f.timbre[i]);
        scale.values[i] = madScale (column);
    }

    // Pointers into `features`, valid only while that vector stays unchanged.
    std::vector<const SoundFeatures*> imaged;
    for (const auto& f : features)
        if (hasImage (f))
            imaged.push_back (&f);
    if (imaged.size() < 2)
        return scale;

    constexpr auto imageAndShape = SoundFeatures::imageCount + SoundFeatures::shapeCount;
    for (std::size_t j = 0; j < imageAndShape; ++j)
    {
        if (stop && stop())
            return scale;
        // Index j runs through image and shape as one row: j = 642 reads shape[2] and lands in
        // values[684].
        column.clear();
        for (const auto* f : imaged)
            column.push_back (j < SoundFeatures::imageCount ? f->image[j] : f->shape[j - SoundFeatures::imageCount]);
        scale.values[SoundFeatureScale::imageOffset + j] = madScale (column);
    }
    return scale;
}

float soundDistance (const SoundFeatures& a, const SoundFeatures& b, const SoundFeatureScale& scale)
{
    const float* s = scale.values.data();
    // Takes the last 4 timbre numbers, 38 to 41; the cepstra before them count only when an image
    // is missing on either side.
    const double spectral = scaledRms (a.timbre.data() + 38, b.timbre.data() + 38, s + 38, 4);

    if (hasImage (a) && hasImage (b))
    {
        const double image = 0.75 * scaledMeanAbs (a.image.data(), b.image.data(),
                                                   s + SoundFeatureScale::imageOffset, SoundFeatures::imageCount);
        const double shape = 0.2 * scaledRms (a.shape.data(), b.shape.data(),
                                              s + SoundFeatureScale::shapeOffset, SoundFeatures::shapeCount);
        // The weights of either branch add up to 1 (0.05 + 0.75 + 0.2, or 0.2 + 0.8), which keeps
        // the two kinds of distance on a similar footing.
        return static_cast<float> (0.05 * spectral + image + shape);
    }

    const double cepstra = 0.8 * scaledRms (a.timbre.data(), b.timbre.data(), s, 38);
    return static_cast<float> (0.2 * spectral + cepstra);
}
} // namespace tonvik
