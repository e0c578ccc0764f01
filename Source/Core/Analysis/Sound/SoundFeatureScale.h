#pragma once

#include "Core/Analysis/Sound/SoundFeatures.h"

#include <array>
#include <functional>
#include <vector>

namespace tonvik
{
/** One robust spread per stored sound-feature number, in stored order: 42 timbre numbers,
    640 image cells, 5 shape numbers. A spread of 0 or less leaves its number out of
    `soundDistance`. */
struct SoundFeatureScale
{
    static constexpr std::size_t imageOffset = SoundFeatures::timbreCount;
    static constexpr std::size_t shapeOffset = imageOffset + SoundFeatures::imageCount;
    static constexpr std::size_t count = shapeOffset + SoundFeatures::shapeCount;

    std::array<float, count> values {};

    bool operator== (const SoundFeatureScale&) const = default;
};

/** The median absolute deviation of every number over a collection (its mean absolute
    deviation where the median one is 0). Image and shape numbers get a scale only when at
    least two records have an image. `stop`, when set, is asked before each number; when it
    answers true the scale computed so far is returned, the rest left 0. */
SoundFeatureScale computeSoundFeatureScale (const std::vector<SoundFeatures>& features,
                                            const std::function<bool()>& stop);

/** How different two sounds are under a scale: 0 for equal features, larger for less
    similar ones. Short sounds (both with an image) are compared by image and shape, the
    others by their cepstra; both also by the spectrum's shape. */
float soundDistance (const SoundFeatures& a, const SoundFeatures& b, const SoundFeatureScale& scale);
} // namespace tonvik
