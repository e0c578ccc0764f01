#pragma once

#include "FilterStudio/RankingProbe.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tonvik
{
/** The clips of the whole library that are most alike in melody, rhythm and chords to one clip,
    ranked on the thread "SimilarityProbe" with FilterStudioModel::similarClips at a minimum
    score of 0.6. See RankingProbe for the rules of generations and polling. */
class SimilarityProbe
{
public:
    struct Hit
    {
        std::int64_t clipId = 0;
        float score = 0.0f;
        /** The two clips were compared by their rhythm alone. */
        bool rhythmOnly = false;

        bool operator== (const Hit&) const = default;
    };

    using Rows = std::shared_ptr<const std::vector<TonvikStudioQueries::SimilarityRow>>;

    static constexpr float minimumScore = 0.6f;

    /** A score as the similar list shows it: times 100, halves to the even neighbour. */
    static int percentOf (float score) noexcept;

    SimilarityProbe();

    void reload (int generation) { probe.reload (generation); }
    void submit (int generation, long long clipId, Rows rows) { probe.submit (generation, clipId, std::move (rows)); }
    std::optional<std::vector<Hit>> resultFor (int generation) const { return probe.resultFor (generation); }
    bool ranking() const noexcept { return probe.ranking(); }

private:
    RankingProbe<long long, TonvikStudioQueries::SimilarityRow, Hit> probe;
};
} // namespace tonvik
