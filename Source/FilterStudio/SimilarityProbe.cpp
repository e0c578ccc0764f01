/*
 * Runs FilterStudioModel::similarClips as the ranking function of a RankingProbe, copying its hits
 * into the probe's own Hit type and passing on the stop callback.
 */
#include "FilterStudio/SimilarityProbe.h"

#include "FilterStudio/FilterStudioModel.h"

#include <cmath>

namespace tonvik
{
SimilarityProbe::SimilarityProbe()
    : probe ("SimilarityProbe",
             [] (const long long& clipId, const std::vector<TonvikStudioQueries::SimilarityRow>& rows, const std::function<bool()>& stop)
             {
                 std::vector<Hit> hits;
                 for (const auto& hit : FilterStudioModel::similarClips (clipId, rows, minimumScore, stop))
                     hits.push_back ({ hit.clipId, hit.score, hit.rhythmOnly });
                 return hits;
             })
{
}

// 0.625 gives 62.5 and so 62, while 0.875 gives 87.5 and so 88.
int SimilarityProbe::percentOf (float score) noexcept
{
    // The default floating-point rounding mode rounds halves to even.
    return (int) std::nearbyint ((double) score * 100.0);
}
} // namespace tonvik
