#pragma once

#include "Library/Queries/FilterStudio/QueriesStudioSoundFeatures.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/** Which samples of the library sound most like one sample: the rule the similar-sounds list
    ranks by. Pure; any thread. */
namespace SoundSimilarityModel
{
struct Hit
{
    std::string sampleKey;
    /** 0 to 100. */
    std::int32_t percent = 0;

    bool operator== (const Hit&) const = default;
};

/** The rows whose sound is near the source's, as percentages of exp(-distance / median
    distance) rounded half away from zero, at least minPercent, best first and equal
    percentages in row order. Rows whose features equal the source's in every number are
    never offered: the same sound filed under another key says nothing. A median of 0 or
    below counts as 1. Empty when no row carries the source key, and when stop answers true
    (it is asked after the scale and before every row). */
std::vector<Hit> similarSamples (const std::string& sampleKey, const std::vector<TonvikStudioQueries::SoundFeatureRow>& rows,
                                 float minPercent, const std::function<bool()>& stop);
} // namespace SoundSimilarityModel
