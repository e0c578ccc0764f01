/*
 * Checks how dnaTrends compares the periods of a metric pair by pair and sums the comparisons up
 * in one trend. A metric holds one list of song values per period. A pair is tested only with at
 * least 15 songs on both sides; its verdict then depends on the size of the difference and on a
 * p-value corrected over all tested pairs of the call. Metrics passed together therefore influence
 * each other's verdicts.
 */
#include "Core/MusicDna/DnaTrends.h"

#include <gtest/gtest.h>

using namespace tonvik;

namespace
{
/** `count` songs of which `ones` have the property. */
std::vector<double> shares (int ones, int count)
{
    // ones must not exceed count, or the fill would write past the end of the vector.
    std::vector<double> values ((std::size_t) count, 0.0);
    std::fill (values.begin(), values.begin() + ones, 1.0);
    return values;
}

/** `count` distinct values whose median is `median`. */
std::vector<double> around (double median, int count)
{
    // Values lie 0.001 apart and symmetric about the median: 15 of them run from -0.007 to +0.007.
    // The spread is so narrow that two groups with medians further apart do not overlap at all.
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back (median + (i - (count - 1) / 2.0) * 0.001);
    return values;
}

DnaMetric metric (DnaMetricKind kind, std::vector<std::vector<double>> byPeriod)
{
    return { kind, std::move (byPeriod) };
}

DnaVerdict verdictOf (const DnaMetric& m)
{
    // A single metric, of which only the first pair is read. It needs at least two periods; with
    // fewer there is no comparison and at (0) throws.
    const auto trends = dnaTrends ({ m });
    return trends.at (0).comparisons.at (0).verdict;
}
} // namespace

TEST (DnaTrends, AChangeCountsFromFifteenPointsOrTenPercent)
{
    using enum DnaMetricKind;
    struct Case
    {
        const char* what;
        DnaMetric metric;
        bool large;
    };
    // Shares are judged by their absolute difference, values relative to the earlier period: 12 of
    // 120 is exactly 10 percent and counts, 11.9 is just under it. From 0 no percentage exists,
    // and a change to 0.5 still counts as large while 0 to 0 does not.
    const Case cases[] {
        { "share 0.40 to 0.55", metric (share, { shares (8, 20), shares (11, 20) }), true },
        { "share 0.40 to 0.54", metric (share, { shares (20, 50), shares (27, 50) }), false },
        { "value 120 to 132", metric (value, { around (120, 15), around (132, 15) }), true },
        { "value 120 to 131.9", metric (value, { around (120, 15), around (131.9, 15) }), false },
        { "value 0 to 0.5", metric (value, { std::vector<double> (15, 0.0), std::vector<double> (15, 0.5) }), true },
        { "value 0 to 0", metric (value, { std::vector<double> (15, 0.0), std::vector<double> (15, 0.0) }), false },
    };
    for (const auto& c : cases)
    {
        const auto verdict = verdictOf (c.metric);
        // Only the size is under test here, so either verdict that follows a large difference is
        // accepted.
        if (c.large)
            EXPECT_TRUE (verdict == DnaVerdict::notChance || verdict == DnaVerdict::couldBeChance) << c.what;
        else
            EXPECT_EQ (verdict, DnaVerdict::tooSmall) << c.what;
    }
}

TEST (DnaTrends, ComparisonsCarryTheFiguresOfBothPeriods)
{
    // Three periods give the pairs 0-1, 0-2 and 1-2, in this order. The last period has one song
    // too few, so only the first pair is tested.
    const auto trends = dnaTrends ({ metric (DnaMetricKind::value, { around (100, 15), around (200, 15), around (100, 14) }) });
    ASSERT_EQ (trends.size(), 1u);
    const auto& comparisons = trends[0].comparisons;
    ASSERT_EQ (comparisons.size(), 3u);
    EXPECT_EQ (comparisons[0].from, 0u);
    EXPECT_EQ (comparisons[0].to, 1u);
    EXPECT_EQ (comparisons[1].to, 2u);
    EXPECT_EQ (comparisons[2].from, 1u);

    EXPECT_EQ (comparisons[0].fromCount, 15u);
    EXPECT_NEAR (comparisons[0].fromValue, 100.0, 1e-9);
    EXPECT_NEAR (comparisons[0].toValue, 200.0, 1e-9);
    // The observed order counts as one draw among 4000 shuffles, so p is (0 + 1) / (4000 + 1) and
    // never 0.
    EXPECT_DOUBLE_EQ (comparisons[0].p, 1.0 / 4001.0) << "fully apart: no shuffle reaches it";
    EXPECT_EQ (comparisons[0].verdict, DnaVerdict::notChance);

    // 14 songs on one side: untested, with zero figures and a p-value of 1.
    EXPECT_EQ (comparisons[1].verdict, DnaVerdict::untested);
    EXPECT_EQ (comparisons[1].toCount, 14u);
    EXPECT_EQ (comparisons[1].fromValue, 0.0);
    EXPECT_EQ (comparisons[1].toValue, 0.0);
    EXPECT_EQ (comparisons[1].p, 1.0);
    EXPECT_EQ (trends[0].kind, DnaTrendKind::rising) << "the one tested change is a rise";
}

TEST (DnaTrends, UntestedComparisonsStayOutOfTheCorrection)
{
    // One share from 1 to 7 of 15 songs: p = 0.035, which passes alone but not as one of two.
    const auto rise = metric (DnaMetricKind::share, { shares (1, 15), shares (7, 15) });
    // Differs from the rise only in having 14 songs in the second period, one below the minimum.
    const auto fewSongs = metric (DnaMetricKind::share, { shares (1, 15), shares (7, 14) });
    const auto trends = dnaTrends ({ rise, fewSongs });
    // An assertion that ends the test: the verdicts below hold only while p stays between 0.025
    // and 0.05.
    ASSERT_NEAR (trends[0].comparisons[0].p, 0.0351824087956022, 1e-9);
    EXPECT_EQ (trends[0].comparisons[0].verdict, DnaVerdict::notChance);
    EXPECT_EQ (trends[0].kind, DnaTrendKind::rising);
    EXPECT_EQ (trends[1].comparisons[0].verdict, DnaVerdict::untested);
    EXPECT_EQ (trends[1].kind, DnaTrendKind::none) << "nothing tested";

    // All cards are one family: with a second tested comparison the same rise could be chance.
    const auto again = dnaTrends ({ rise, rise });
    // With two tested pairs the smaller p-value has to pass 0.05 / 2 = 0.025, and 0.035 does not,
    // although the data of this metric did not change.
    EXPECT_EQ (again[0].comparisons[0].verdict, DnaVerdict::couldBeChance);
    EXPECT_EQ (again[0].kind, DnaTrendKind::unclear);
}

TEST (DnaTrends, TheTrendSumsUpTheVerdicts)
{
    using enum DnaMetricKind;
    struct Case
    {
        const char* what;
        DnaMetric metric;
        DnaTrendKind kind;
    };
    // "stable" needs at least one tested pair whose difference is too small; "none" means there
    // was nothing to test, so a single period stays at "none" even with 40 songs. A rise and a
    // fall that are both significant do not cancel out to "stable" but give "unclear".
    const Case cases[] {
        { "a significant rise and a significant fall", metric (value, { around (100, 15), around (200, 15), around (100, 15) }),
          DnaTrendKind::unclear },
        { "only a fall", metric (value, { around (200, 15), around (100, 15) }), DnaTrendKind::falling },
        { "a large difference that could be chance", metric (share, { shares (8, 20), shares (11, 20) }), DnaTrendKind::unclear },
        { "only too small differences", metric (value, { around (100, 15), around (101, 15), around (100.5, 15) }),
          DnaTrendKind::stable },
        { "no periods", metric (value, {}), DnaTrendKind::none },
        { "one period", metric (value, { around (100, 40) }), DnaTrendKind::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dnaTrends ({ c.metric }).at (0).kind, c.kind) << c.what;
    EXPECT_TRUE (dnaTrends ({}).empty());
}
