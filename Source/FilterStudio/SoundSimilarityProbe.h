#pragma once

#include "FilterStudio/RankingProbe.h"
#include "Library/Queries/FilterStudio/QueriesStudioSoundFeatures.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The samples of the whole library that sound most like one sample, ranked on the thread
    "SoundSimilarityProbe" with SoundSimilarityModel::similarSamples at a minimum of 50 percent.
    See RankingProbe for the rules of generations and polling. */
class SoundSimilarityProbe
{
public:
    struct Hit
    {
        std::string sampleKey;
        std::int32_t percent = 0;

        bool operator== (const Hit&) const = default;
    };

    using Rows = std::shared_ptr<const std::vector<TonvikStudioQueries::SoundFeatureRow>>;

    static constexpr float minimumPercent = 50.0f;

    SoundSimilarityProbe();

    void reload (int generation) { probe.reload (generation); }
    void submit (int generation, std::string sampleKey, Rows rows) { probe.submit (generation, std::move (sampleKey), std::move (rows)); }
    std::optional<std::vector<Hit>> resultFor (int generation) const { return probe.resultFor (generation); }
    bool ranking() const noexcept { return probe.ranking(); }

private:
    RankingProbe<std::string, TonvikStudioQueries::SoundFeatureRow, Hit> probe;
};
} // namespace tonvik
