/*
 * Runs SoundSimilarityModel::similarSamples as the ranking function of a RankingProbe and repacks
 * its hits as the probe's own Hit type.
 */
#include "FilterStudio/SoundSimilarityProbe.h"

#include "FilterStudio/SoundSimilarityModel.h"

namespace tonvik
{
SoundSimilarityProbe::SoundSimilarityProbe()
    : probe ("SoundSimilarityProbe",
             [] (const std::string& sampleKey, const std::vector<TonvikStudioQueries::SoundFeatureRow>& rows,
                 const std::function<bool()>& stop)
             {
                 std::vector<Hit> hits;
                 // The reference is not const so that each key can be moved out of the temporary
                 // result.
                 for (auto& hit : SoundSimilarityModel::similarSamples (sampleKey, rows, minimumPercent, stop))
                     hits.push_back ({ std::move (hit.sampleKey), hit.percent });
                 return hits;
             })
{
}
} // namespace tonvik
