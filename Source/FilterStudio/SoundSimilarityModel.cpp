/*
 * Ranks samples by their sound distance to one source sample. Every row helps set the feature
 * scale; the distances measured with it are then judged against their own median, so a percentage
 * is relative to this library and shifts when its rows change.
 */
#include "FilterStudio/SoundSimilarityModel.h"

#include "Core/Analysis/Sound/SoundFeatureScale.h"

#include <algorithm>
#include <cmath>

namespace SoundSimilarityModel
{
namespace
{
// The values must not be empty, or the even branch would read before the first element;
// similarSamples returns early when nothing was kept.
double medianOf (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
} // namespace

std::vector<Hit> similarSamples (const std::string& sampleKey, const std::vector<TonvikStudioQueries::SoundFeatureRow>& rows,
                                 float minPercent, const std::function<bool()>& stop)
{
    const auto stopped = [&stop] { return stop && stop(); };
    const auto source = std::find_if (rows.begin(), rows.end(), [&sampleKey] (const auto& row) { return row.sampleKey == sampleKey; });
    if (source == rows.end())
        return {};

    std::vector<tonvik::SoundFeatures> all;
    all.reserve (rows.size());
    for (const auto& row : rows)
        all.push_back (row.features);
    const auto scale = tonvik::computeSoundFeatureScale (all, stop);
    all = {};
    if (stopped())
        return {};

    std::vector<std::pair<const TonvikStudioQueries::SoundFeatureRow*, double>> kept;
    for (const auto& row : rows)
    {
        if (stopped())
            return {};
        if (&row == &*source || row.features == source->features)
            continue;
        kept.emplace_back (&row, (double) tonvik::soundDistance (source->features, row.features, scale));
    }
    if (kept.empty())
        return {};

    std::vector<double> distances;
    distances.reserve (kept.size());
    for (const auto& pair : kept)
        distances.push_back (pair.second);
    auto median = medianOf (std::move (distances));
    // A median of 0 would make a distance of 0 divide 0 by 0; with 1 that row gets 100 percent.
    if (! (median > 0.0))
        median = 1.0;

    std::vector<Hit> hits;
    // A distance equal to the median gives exp(-1), so 37 percent. The rounded value is what meets
    // minPercent: 49.6 becomes 50 and passes a minimum of 50.
    for (const auto& [row, distance] : kept)
        if (const auto percent = (std::int32_t) std::lround (std::exp (-distance / median) * 100.0); (float) percent >= minPercent)
            hits.push_back ({ row->sampleKey, percent });
    std::stable_sort (hits.begin(), hits.end(), [] (const Hit& a, const Hit& b) { return a.percent > b.percent; });
    return hits;
}
} // namespace SoundSimilarityModel
