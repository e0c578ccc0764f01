#include "Core/MusicDna/SignificanceTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

using namespace tonvik;

TEST (SignificanceTests, FisherSumsTheTablesNoMoreLikelyThanTheObservedOne)
{
    EXPECT_DOUBLE_EQ (fisherExactP (5, 10, 5, 10), 1.0) << "the most likely table: every table counts, capped";
    EXPECT_NEAR (fisherExactP (10, 10, 0, 10), 2.0 / 184756.0, 1e-12) << "the two extreme tables";
    EXPECT_NEAR (fisherExactP (0, 10, 10, 10), 2.0 / 184756.0, 1e-12);
    EXPECT_DOUBLE_EQ (fisherExactP (0, 0, 0, 0), 1.0) << "one possible table";
    EXPECT_DOUBLE_EQ (fisherExactP (3, 3, 3, 3), 1.0);

    // Groups of 2 and 2 with the property in group one only: two of the three tables are the
    // extremes (1/6 each), the middle one (4/6) is more likely than the observed.
    EXPECT_NEAR (fisherExactP (2, 2, 0, 2), 2.0 / 6.0, 1e-12);

    const double p = fisherExactP (12, 20, 4, 20);
    EXPECT_GT (p, 0.0);
    EXPECT_LT (p, 0.05);
    EXPECT_DOUBLE_EQ (fisherExactP (4, 20, 12, 20), p) << "two-sided: the mirrored table gives the same";
}

TEST (SignificanceTests, TiedValuesShareTheirMidrank)
{
    EXPECT_EQ (midranks ({ 1, 2 }, { 2, 3 }), (std::vector<double> { 1, 2.5, 2.5, 4 }));
    EXPECT_EQ (midranks ({ 5, 5, 5 }, { 5 }), (std::vector<double> { 2.5, 2.5, 2.5, 2.5 }));
    EXPECT_EQ (midranks ({ 3, 1 }, {}), (std::vector<double> { 2, 1 }));
}

TEST (SignificanceTests, ThePermutationTestIsSeededAndRepeatable)
{
    const std::vector<double> same (15, 7.0);
    EXPECT_DOUBLE_EQ (rankPermutationP (same, same, 4000, 1), 1.0) << "no difference: every shuffle counts";

    std::vector<double> low, high;
    for (int i = 0; i < 15; ++i)
    {
        low.push_back (i);
        high.push_back (100 + i);
    }
    const double p = rankPermutationP (low, high, 4000, 1);
    EXPECT_NEAR (p, 1.0 / 4001.0, 1.0 / 4001.0) << "no shuffle out of C(30, 15) should reach it, or almost none";
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ (rankPermutationP (low, high, 4000, 1), p) << "bit-identical on every run";
    EXPECT_EQ (rankPermutationP (high, low, 4000, 1), p) << "the direction does not matter";

    EXPECT_DOUBLE_EQ (rankPermutationP (low, high, 0, 1), 1.0);
    EXPECT_DOUBLE_EQ (rankPermutationP (low, high, -3, 1), 1.0);
    EXPECT_DOUBLE_EQ (rankPermutationP ({}, high, 4000, 1), 1.0) << "an empty group is no evidence";

    // Overlapping groups: a p-value between the extremes, and a different seed gives another
    // draw of about the same size.
    std::vector<double> a, b;
    for (int i = 0; i < 20; ++i)
    {
        a.push_back (i);
        b.push_back (i + 3);
    }
    const double overlap = rankPermutationP (a, b, 4000, 1);
    EXPECT_GT (overlap, 0.05);
    EXPECT_LT (overlap, 1.0);
    EXPECT_NEAR (rankPermutationP (a, b, 4000, 2), overlap, 0.05);
}

namespace
{
/** The permutation test as the textbook writes it: a Fisher-Yates shuffle with a division per
    swap, on the mean midranks in floating point. */
double plainPermutationP (const std::vector<double>& x, const std::vector<double>& y, std::int32_t shuffles, std::uint32_t seed)
{
    auto ranks = midranks (x, y);
    const auto meanDifference = [&]
    {
        const double sumX = std::accumulate (ranks.begin(), ranks.begin() + (std::ptrdiff_t) x.size(), 0.0);
        const double sumY = std::accumulate (ranks.begin() + (std::ptrdiff_t) x.size(), ranks.end(), 0.0);
        return std::abs (sumX / (double) x.size() - sumY / (double) y.size());
    };
    const double threshold = meanDifference() - 1e-12;
    std::mt19937 generator (seed);
    std::int32_t count = 0;
    for (std::int32_t s = 0; s < shuffles; ++s)
    {
        for (auto l = (std::uint32_t) ranks.size(); l >= 2; --l)
            std::swap (ranks[l - 1], ranks[generator() % l]);
        if (meanDifference() >= threshold)
            ++count;
    }
    return (double) (count + 1) / (double) (shuffles + 1);
}
} // namespace

TEST (SignificanceTests, ThePermutationTestDrawsTheTextbookShuffles)
{
    struct Case
    {
        int xCount, yCount, step;
        std::uint32_t seed;
    };
    // Ties (values modulo 7), unequal groups and a group of one.
    for (const auto& c : { Case { 40, 60, 1, 1 }, Case { 300, 500, 2, 7 }, Case { 1, 90, 0, 3 }, Case { 257, 4, 5, 11 } })
    {
        std::vector<double> x, y;
        for (int i = 0; i < c.xCount; ++i)
            x.push_back ((i * 5) % 7);
        for (int i = 0; i < c.yCount; ++i)
            y.push_back ((i * 3) % 7 + c.step);
        EXPECT_EQ (rankPermutationP (x, y, 500, c.seed), plainPermutationP (x, y, 500, c.seed))
            << c.xCount << " against " << c.yCount << ", seed " << c.seed;
    }
}

namespace
{
/** `tests` permutation tests of xCount against yCount values, with ties. */
struct SizeGroup
{
    int xCount, yCount, tests;
};

/** The values of the tests of some size groups, and the tests pointing at them. */
struct TestSeries
{
    std::vector<std::vector<double>> xs, ys;
    std::vector<RankGroups> tests;

    explicit TestSeries (const std::vector<SizeGroup>& groups)
    {
        for (const auto& group : groups)
            for (int t = 0; t < group.tests; ++t)
            {
                auto& x = xs.emplace_back();
                auto& y = ys.emplace_back();
                for (int i = 0; i < group.xCount; ++i)
                    x.push_back ((i * (t + 3)) % 97);
                for (int i = 0; i < group.yCount; ++i)
                    y.push_back ((i * 5) % 89 + t * 0.5);
            }
        for (std::size_t t = 0; t < xs.size(); ++t)
            tests.push_back ({ &xs[t], &ys[t] });
    }
};
} // namespace

TEST (SignificanceTests, TestsShuffledTogetherGiveTheirOwnResults)
{
    // Six tests of one size fill more than one word per place; a group of ten places ends
    // many shuffles inside one block of draws; ranks past 16 bits take wider lanes, alone
    // and three to a place.
    for (const auto& [groups, shuffles] : { std::pair { std::vector<SizeGroup> { { 700, 650, 6 }, { 6, 4, 1 }, { 1, 90, 1 }, { 0, 5, 1 } }, 300 },
                                            std::pair { std::vector<SizeGroup> { { 17000, 17000, 1 }, { 16000, 17000, 3 }, { 40, 30, 2 } }, 20 } })
    {
        const TestSeries series (groups);
        const auto together = rankPermutationPs (series.tests, shuffles, 3);
        ASSERT_EQ (together.size(), series.tests.size());
        for (std::size_t t = 0; t < series.tests.size(); ++t)
        {
            const auto& x = series.xs[t];
            const auto& y = series.ys[t];
            EXPECT_EQ (together[t], x.empty() ? 1.0 : plainPermutationP (x, y, shuffles, 3))
                << "test " << t << ": " << x.size() << " against " << y.size();
        }
    }
    EXPECT_TRUE (rankPermutationPs ({}, 300, 1).empty());
}

TEST (SignificanceTests, TestsSpreadOverThreadsGiveTheResultsOfOne)
{
    // One size alone; more sizes than threads, with sizes of very unequal cost; wide and narrow
    // lanes with an empty group among them; sizes that differ only in how they are split; one
    // size with the swaps to have its shuffles split between two threads, two words a place.
    const std::vector<std::vector<SizeGroup>> layouts {
        { { 300, 200, 2 } },
        { { 4000, 3000, 6 } },
        { { 900, 800, 3 }, { 5, 4, 1 }, { 60, 2, 1 }, { 1, 1, 1 }, { 200, 300, 5 }, { 40, 40, 2 } },
        { { 17000, 16000, 2 }, { 0, 7, 1 }, { 120, 90, 1 } },
        { { 100, 50, 1 }, { 50, 100, 1 }, { 75, 75, 1 } },
    };
    for (std::size_t l = 0; l < layouts.size(); ++l)
    {
        const TestSeries series (layouts[l]);
        const auto alone = rankPermutationPs (series.tests, 40, 1, 1);
        EXPECT_EQ (rankPermutationPs (series.tests, 40, 1), alone) << "layout " << l << ", threads of the processor's choosing";
        for (const std::size_t threads : { 0, 2, 3, 16 })
            EXPECT_EQ (rankPermutationPs (series.tests, 40, 1, threads), alone) << "layout " << l << ", " << threads << " threads";
    }
}

TEST (SignificanceTests, HolmStopsAtTheFirstFailure)
{
    EXPECT_EQ (holmPasses ({ 0.01, 0.04, 0.03 }, 0.05), (std::vector<bool> { true, false, false }))
        << "0.03 fails against 0.05 / 2, so 0.04 fails although it is below 0.05";
    EXPECT_EQ (holmPasses ({ 0.05 }, 0.05), (std::vector<bool> { true })) << "only a greater value stops";
    EXPECT_EQ (holmPasses ({ 0.0501 }, 0.05), (std::vector<bool> { false }));
    EXPECT_EQ (holmPasses ({ 0.02, 0.01 }, 0.05), (std::vector<bool> { true, true }));
    EXPECT_EQ (holmPasses ({ 0.025, 0.025 }, 0.05), (std::vector<bool> { true, true }))
        << "equal values: 0.05 / 2, then 0.05 / 1";
    EXPECT_TRUE (holmPasses ({}, 0.05).empty());
}
