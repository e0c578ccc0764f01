/*
 * Divides dated songs into spans of years by trying every possible cut. dnaPeriods counts the
 * songs per distinct year, then asks tryCuts for three periods and falls back to two. Cuts lie
 * between distinct years, so the songs of one year always stay together. Running sums give the
 * size of each candidate period without recounting.
 */
#include "Core/MusicDna/DnaPeriods.h"

#include <limits>
#include <map>
#include <optional>

namespace tonvik
{
namespace
{
    // Parallel lists, ascending by year, with one entry per year that has songs; `total` is the
    // sum of `counts`.
    struct YearCounts
    {
        std::vector<std::int32_t> years;
        std::vector<std::size_t> counts;
        std::size_t total = 0;
    };

    /** Songs of the distinct years from..to, as a difference of running sums. */
    struct Running
    {
        // sums[i] holds the songs of the first i years. Counts 4, 6, 5 give 0, 4, 10, 15, so songs
        // (1, 2) is 15 - 4 = 11.
        explicit Running (const YearCounts& counts) : sums (counts.counts.size() + 1, 0)
        {
            for (std::size_t i = 0; i < counts.counts.size(); ++i)
                sums[i + 1] = sums[i] + counts.counts[i];
        }

        std::size_t songs (std::size_t from, std::size_t to) const { return sums[to + 1] - sums[from]; }

        std::vector<std::size_t> sums;
    };

    /** The most even valid division into `k` (2 or 3) periods; none when no division is valid.
        Each cut is the last distinct year of a period. */
    std::optional<std::vector<DnaPeriod>> tryCuts (const YearCounts& counts, std::size_t k)
    {
        const auto distinct = counts.years.size();
        // Every period needs a year of its own. This also keeps `distinct - 1` below from wrapping
        // around on an empty list.
        if (distinct < k)
            return std::nullopt;

        const Running running (counts);
        const double even = (double) counts.total / (double) k;
        double best = std::numeric_limits<double>::max();
        std::vector<std::size_t> bestCuts;

        // Only the inner ends are searched; the last period always ends at the last distinct year.
        std::vector<std::size_t> cuts (k - 1);
        const auto consider = [&]
        {
            double score = 0.0;
            std::size_t from = 0;
            for (std::size_t period = 0; period < k; ++period)
            {
                const auto to = period + 1 < k ? cuts[period] : distinct - 1;
                const auto songs = running.songs (from, to);
                // Leaves only the lambda: this candidate is dropped and the search goes on.
                if (songs < dnaMinPeriodSongs)
                    return;
                // Squared distance from an even share. For 60 songs in three periods, 18/20/22
                // scores 8 and beats 15/20/25 with 50.
                const double off = (double) songs - even;
                score += off * off;
                from = to + 1;
            }
            // Strictly less, so the earlier of two equal cuts stays.
            if (score < best)
            {
                best = score;
                bestCuts = cuts;
            }
        };

        // Cut indexes run to K - 2 at most, so that the last period keeps a year.
        for (cuts[0] = 0; cuts[0] + 2 <= distinct; ++cuts[0])
        {
            if (k == 2)
            {
                consider();
                continue;
            }
            // Starts after the first cut, so the middle period has at least one year.
            for (cuts[1] = cuts[0] + 1; cuts[1] + 2 <= distinct; ++cuts[1])
                consider();
        }

        if (bestCuts.empty())
            return std::nullopt;

        std::vector<DnaPeriod> periods;
        std::size_t from = 0;
        for (std::size_t period = 0; period < k; ++period)
        {
            const auto to = period + 1 < k ? bestCuts[period] : distinct - 1;
            // Both ends are years with songs. Empty years between two periods belong to neither,
            // and dnaPeriodOf returns -1 for them.
            periods.push_back ({ counts.years[from], counts.years[to] });
            from = to + 1;
        }
        return periods;
    }
} // namespace

std::vector<DnaPeriod> dnaPeriods (const std::vector<std::int32_t>& years)
{
    // The ordered map merges equal years and sorts them, which the cut search relies on.
    std::map<std::int32_t, std::size_t> perYear;
    for (const auto year : years)
        ++perYear[year];

    YearCounts counts;
    for (const auto& [year, songs] : perYear)
    {
        counts.years.push_back (year);
        counts.counts.push_back (songs);
    }
    counts.total = years.size();

    // Enough songs do not guarantee a valid cut: 50 songs in two years, 25 each, fail here and are
    // then divided in two.
    if (counts.total >= 3 * dnaMinPeriodSongs)
        if (auto three = tryCuts (counts, 3))
            return std::move (*three);
    if (counts.total >= 2 * dnaMinPeriodSongs)
        if (auto two = tryCuts (counts, 2))
            return std::move (*two);
    return {};
}

std::int32_t dnaPeriodOf (std::int32_t year, const std::vector<DnaPeriod>& periods)
{
    for (std::size_t i = 0; i < periods.size(); ++i)
        if (periods[i].first <= year && year <= periods[i].last)
            return (std::int32_t) i;
    return -1;
}
} // namespace tonvik
