/*
 * Compares every pair of periods for each metric and condenses the outcomes into one trend per
 * metric. compare fills in the figures and the p-values of shares, runPermutationTests adds those
 * of value metrics, and only then can Holm's correction run over all of them. Verdicts follow from
 * the corrected tests and the size of the change, and kindOf reads the verdicts. Each stage uses
 * `tested` to skip the same comparisons, which keeps the flat lists of p-values and results
 * aligned.
 */
#include "Core/MusicDna/DnaTrends.h"

#include "Core/MusicDna/DnaPeriods.h"
#include "Core/MusicDna/DnaSpread.h"
#include "Core/MusicDna/SignificanceTests.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
    constexpr std::int32_t shuffles = dnaTrendShuffles;
    constexpr std::uint32_t seed = 1;
    constexpr double alpha = 0.05;

    // Just under the round figures, so that a change of exactly 15 points or 10 percent counts
    // despite the rounding of the shares and the products.
    constexpr double shareStep = 0.149999999999;
    constexpr double valueStep = 0.1;
    constexpr double valueSlack = 0.000000000001;

    std::int32_t countOfOnes (const std::vector<double>& values)
    {
        // Only exactly 1.0 counts as yes. The figure from meanOf matches this count only if all
        // other values are 0.0.
        return (std::int32_t) std::count (values.begin(), values.end(), 1.0);
    }

    double meanOf (const std::vector<double>& values)
    {
        double sum = 0.0;
        for (const auto value : values)
            sum += value;
        // Needs a non-empty list; compare calls it only after `tested` has confirmed both sizes.
        return sum / (double) values.size();
    }

    bool tested (const DnaComparison& comparison)
    {
        // Depends on the counts alone, which stay fixed after compare, so the answer is the same
        // at every stage.
        return comparison.fromCount >= dnaMinPeriodSongs && comparison.toCount >= dnaMinPeriodSongs;
    }

    DnaComparison compare (const DnaMetric& metric, std::size_t from, std::size_t to)
    {
        const auto& a = metric.byPeriod[from];
        const auto& b = metric.byPeriod[to];
        DnaComparison comparison;
        comparison.from = from;
        comparison.to = to;
        comparison.fromCount = a.size();
        comparison.toCount = b.size();
        // Leaves the defaults in place: figures 0, p 1 and the verdict untested.
        if (! tested (comparison))
            return comparison;

        if (metric.kind == DnaMetricKind::value)
        {
            comparison.fromValue = medianOf (a);
            comparison.toValue = medianOf (b);
            // The permutation test runs later, with the other tests of the same group sizes.
        }
        else
        {
            comparison.fromValue = meanOf (a);
            comparison.toValue = meanOf (b);
            // The test takes counts rather than shares: 6 of 20 against 12 of 20, where the
            // figures are 0.3 and 0.6.
            comparison.p = fisherExactP (countOfOnes (a), (std::int32_t) a.size(), countOfOnes (b), (std::int32_t) b.size());
        }
        return comparison;
    }

    /** The permutation tests of the value comparisons, run together: their results are
        those of one test each. */
    void runPermutationTests (const std::vector<DnaMetric>& metrics, std::vector<DnaTrend>& trends)
    {
        std::vector<RankGroups> groups;
        // Points at the `p` fields inside `trends`, in step with `groups`. No comparison may be
        // added or removed before the results are written, or the pointers would dangle.
        std::vector<double*> pValues;
        for (std::size_t m = 0; m < metrics.size(); ++m)
        {
            if (metrics[m].kind != DnaMetricKind::value)
                continue;
            for (auto& comparison : trends[m].comparisons)
                if (tested (comparison))
                {
                    groups.push_back ({ &metrics[m].byPeriod[comparison.from], &metrics[m].byPeriod[comparison.to] });
                    pValues.push_back (&comparison.p);
                }
        }
        const auto results = rankPermutationPs (groups, shuffles, seed);
        for (std::size_t t = 0; t < results.size(); ++t)
            *pValues[t] = results[t];
    }

    // Ignores the direction of the change. Shares are judged by the absolute difference, values
    // relative to the earlier median.
    bool largeEnough (DnaMetricKind kind, const DnaComparison& comparison)
    {
        const double difference = std::abs (comparison.toValue - comparison.fromValue);
        if (kind == DnaMetricKind::share)
            return difference >= shareStep;
        // From 20 the step is 2, so 22 counts and 21 does not. The absolute value keeps the
        // threshold right for negative medians.
        if (comparison.fromValue != 0.0)
            return difference >= valueStep * std::abs (comparison.fromValue) - valueSlack;
        // A percentage of zero means nothing, so any move away from zero is large enough.
        return comparison.toValue != 0.0;
    }

    // Only comparisons with the verdict notChance give a direction. Such a change is large enough
    // and therefore not zero, so it sets either `rises` or `falls`.
    DnaTrendKind kindOf (const std::vector<DnaComparison>& comparisons)
    {
        bool rises = false, falls = false, anyTested = false, chance = false;
        for (const auto& comparison : comparisons)
        {
            anyTested = anyTested || comparison.verdict != DnaVerdict::untested;
            chance = chance || comparison.verdict == DnaVerdict::couldBeChance;
            if (comparison.verdict == DnaVerdict::notChance)
            {
                rises = rises || comparison.toValue > comparison.fromValue;
                falls = falls || comparison.toValue < comparison.fromValue;
            }
        }
        if (! anyTested)
            return DnaTrendKind::none;
        // One clear direction decides, even if other pairs could be chance: 0-1 rising and 1-2
        // open still gives rising.
        if (rises != falls)
            return rises ? DnaTrendKind::rising : DnaTrendKind::falling;
        // Here both flags are equal, so `rises` means that there were changes in both directions.
        if (rises || chance)
            return DnaTrendKind::unclear;
        // What remains is tested throughout or in part, with every tested change too small.
        return DnaTrendKind::stable;
    }
} // namespace

std::vector<DnaTrend> dnaTrends (const std::vector<DnaMetric>& metrics)
{
    // One trend per metric at the same index. A metric with fewer than two periods gets no
    // comparisons and ends as none.
    std::vector<DnaTrend> trends (metrics.size());
    for (std::size_t m = 0; m < metrics.size(); ++m)
    {
        const auto periods = metrics[m].byPeriod.size();
        for (std::size_t from = 0; from < periods; ++from)
            for (auto to = from + 1; to < periods; ++to)
                trends[m].comparisons.push_back (compare (metrics[m], from, to));
    }
    runPermutationTests (metrics, trends);

    // Untested comparisons stay out, since their placeholder p of 1 would enlarge the family and
    // make the correction stricter for the real tests.
    std::vector<double> pValues;
    for (const auto& trend : trends)
        for (const auto& comparison : trend.comparisons)
            if (tested (comparison))
                pValues.push_back (comparison.p);

    // One family of tests across all cards, in metric and then comparison order.
    const auto passes = holmPasses (pValues, alpha);
    // Counts tested comparisons only, in the same walk that filled `pValues`.
    std::size_t next = 0;
    for (std::size_t m = 0; m < metrics.size(); ++m)
    {
        for (auto& comparison : trends[m].comparisons)
        {
            if (! tested (comparison))
                continue;
            // Taken before the size check, because each tested comparison must use up its entry;
            // skipping one would shift all later results.
            const bool passed = passes[next++];
            // Size comes before significance: a significant but small change is still tooSmall,
            // though its p-value took part in the correction.
            if (! largeEnough (metrics[m].kind, comparison))
                comparison.verdict = DnaVerdict::tooSmall;
            else
                comparison.verdict = passed ? DnaVerdict::notChance : DnaVerdict::couldBeChance;
        }
        trends[m].kind = kindOf (trends[m].comparisons);
    }
    return trends;
}
} // namespace tonvik
