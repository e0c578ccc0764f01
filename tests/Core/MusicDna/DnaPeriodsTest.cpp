/*
 * Checks how the years of songs are cut into consecutive periods, how a year is looked up in them,
 * and the median and spread figures. The expected cuts have three periods where each can hold at
 * least 15 songs, otherwise two, otherwise none; among valid cuts the most even one wins.
 * dnaPeriodOf takes the list that dnaPeriods returned and gives an index into it, or -1.
 */
#include "Core/MusicDna/DnaPeriods.h"
#include "Core/MusicDna/DnaSpread.h"

#include <gtest/gtest.h>

#include <utility>

using namespace tonvik;

namespace
{
/** One entry per song: `songs` songs in each year. */
std::vector<std::int32_t> yearsOf (std::initializer_list<std::pair<std::int32_t, int>> songsPerYear)
{
    // Years keep the order they are given in. The "15 and 15" case passes 2020 before 2019, so
    // dnaPeriods must not expect sorted input.
    std::vector<std::int32_t> years;
    for (const auto& [year, songs] : songsPerYear)
        years.insert (years.end(), (std::size_t) songs, year);
    return years;
}
} // namespace

TEST (DnaPeriods, TheMostEvenCutOfEnoughSongsWins)
{
    using Periods = std::vector<DnaPeriod>;
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> years;
        Periods periods;
    };
    // With 20, 10 and 15 songs, cutting after 2018 gives 20 and 25, which is more even than 30 and
    // 15. With 15, 5 and 15, both cuts give 15 against 20, so the earlier cut wins and 2019 goes
    // to the later period.
    const Case cases[] {
        { "29 songs are too few", yearsOf ({ { 2019, 15 }, { 2020, 14 } }), {} },
        { "15 and 15", yearsOf ({ { 2020, 15 }, { 2019, 15 } }), { { 2019, 2019 }, { 2020, 2020 } } },
        { "16 and 14: one period too small", yearsOf ({ { 2019, 16 }, { 2020, 14 } }), {} },
        { "three even years", yearsOf ({ { 2018, 15 }, { 2019, 15 }, { 2020, 15 } }),
          { { 2018, 2018 }, { 2019, 2019 }, { 2020, 2020 } } },
        { "no valid three-way cut falls back to two (12.5 against 56.25)",
          yearsOf ({ { 2018, 20 }, { 2019, 10 }, { 2020, 15 } }), { { 2018, 2018 }, { 2019, 2020 } } },
        { "equally even cuts: the first in cut order", yearsOf ({ { 2018, 15 }, { 2019, 5 }, { 2020, 15 } }),
          { { 2018, 2018 }, { 2019, 2020 } } },
        { "all songs in one year: no cut", yearsOf ({ { 2020, 60 } }), {} },
        { "years apart", yearsOf ({ { 2010, 20 }, { 2011, 20 }, { 2014, 20 } }),
          { { 2010, 2010 }, { 2011, 2011 }, { 2014, 2014 } } },
        { "no songs", {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dnaPeriods (c.years), c.periods) << c.what;
}

TEST (DnaPeriods, AYearBelongsToThePeriodWhoseSpanHoldsIt)
{
    const auto periods = dnaPeriods (yearsOf ({ { 2010, 20 }, { 2011, 20 }, { 2014, 20 } }));
    EXPECT_EQ (dnaPeriodOf (2010, periods), 0);
    EXPECT_EQ (dnaPeriodOf (2014, periods), 2);
    EXPECT_EQ (dnaPeriodOf (2012, periods), -1) << "between two periods";
    EXPECT_EQ (dnaPeriodOf (2009, periods), -1);
    EXPECT_EQ (dnaPeriodOf (2015, periods), -1);
    EXPECT_EQ (dnaPeriodOf (2010, {}), -1);

    // A year without songs inside a period's span lies in that period.
    const auto gap = dnaPeriods (yearsOf ({ { 2010, 15 }, { 2011, 5 }, { 2013, 10 } }));
    // The only valid cut is 15 against 5 + 10 songs, so the second span runs from 2011 to 2013
    // over the empty 2012.
    ASSERT_EQ (gap, (std::vector<DnaPeriod> { { 2010, 2010 }, { 2011, 2013 } }));
    EXPECT_EQ (dnaPeriodOf (2012, gap), 1);
}

TEST (DnaPeriods, MedianAndSpread)
{
    // Input need not be sorted, and an even count gives the mean of the two middle values: (2 + 3)
    // / 2 = 2.5.
    EXPECT_DOUBLE_EQ (medianOf ({ 3, 1, 2 }), 2.0);
    EXPECT_DOUBLE_EQ (medianOf ({ 4, 1, 3, 2 }), 2.5);
    EXPECT_DOUBLE_EQ (medianOf ({ 7 }), 7.0);

    EXPECT_FALSE (spreadOf ({ 1, 2, 3 }).has_value()) << "three values are too few";
    // Sorted, the halves are 1, 2 and 3, 4, whose medians 1.5 and 3.5 are the quartiles.
    EXPECT_EQ (spreadOf ({ 4, 2, 3, 1 }), (DnaSpread { 1, 1.5, 2.5, 3.5, 4, 1, 4 }));

    // An odd count leaves its middle value out of both halves.
    const auto odd = spreadOf ({ 1, 2, 3, 4, 5 });
    ASSERT_TRUE (odd);
    EXPECT_DOUBLE_EQ (odd->lowerQuartile, 1.5);
    EXPECT_DOUBLE_EQ (odd->upperQuartile, 4.5);

    // The 5 and 95 percent points: indexes 0 and 18 of 20 values, 1 and 19 of 21.
    for (const int n : { 20, 21 })
    {
        // Each value equals its index, so the expected figures are the indexes themselves. They
        // fit ceil (share x n) - 1: for 21 values, 1.05 rounds up to 2 and gives index 1.
        std::vector<double> values;
        for (int i = 0; i < n; ++i)
            values.push_back (i);
        const auto spread = spreadOf (values);
        ASSERT_TRUE (spread);
        EXPECT_DOUBLE_EQ (spread->low, n == 20 ? 0.0 : 1.0) << n;
        EXPECT_DOUBLE_EQ (spread->high, n == 20 ? 18.0 : 19.0) << n;
    }
}
