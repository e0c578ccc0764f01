#include "Core/Dna/SignificanceTests.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tonvik
{
namespace
{
    /** ln Γ(x) without the global sign that std::lgamma writes, so that threads may call it. */
    double logGamma (double x)
    {
        int sign = 0;
        return ::lgamma_r (x, &sign);
    }

    double logChoose (double n, double k)
    {
        return logGamma (n + 1.0) - logGamma (k + 1.0) - logGamma (n - k + 1.0);
    }

    /** MT19937 with its standard seeding, giving the same outputs as std::mt19937, a block of
        624 at a time: the standard engine keeps its words in 64 bits and twists one word per
        call, which was most of the permutation test's time. */
    class Mt19937Blocks
    {
    public:
        explicit Mt19937Blocks (std::uint32_t seed)
        {
            state[0] = seed;
            for (std::uint32_t i = 1; i < words; ++i)
                state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        }

        std::uint32_t next()
        {
            if (used == words)
                refill();
            return block[used++];
        }

    private:
        static constexpr std::uint32_t words = 624, shift = 397;

        static std::uint32_t twisted (std::uint32_t current, std::uint32_t following, std::uint32_t far)
        {
            const auto y = (current & 0x80000000u) | (following & 0x7fffffffu);
            return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
        }

        void refill()
        {
            for (std::uint32_t i = 0; i < words - shift; ++i)
                state[i] = twisted (state[i], state[i + 1], state[i + shift]);
            for (std::uint32_t i = words - shift; i < words - 1; ++i)
                state[i] = twisted (state[i], state[i + 1], state[i + shift - words]);
            state[words - 1] = twisted (state[words - 1], state[0], state[shift - 1]);

            for (std::uint32_t i = 0; i < words; ++i)
            {
                auto y = state[i];
                y ^= y >> 11;
                y ^= (y << 7) & 0x9d2c5680u;
                y ^= (y << 15) & 0xefc60000u;
                block[i] = y ^ (y >> 18);
            }
            used = 0;
        }

        std::uint32_t state[words];
        std::uint32_t block[words];
        std::uint32_t used = words;
    };

    /** The 64-bit reciprocal with which remainderOf divides by `divisor` (at least 2). */
    std::uint64_t exactReciprocal (std::uint32_t divisor)
    {
        return ~std::uint64_t { 0 } / divisor + 1;
    }

    /** value % divisor by two multiplications (Lemire, Kaser and Kurz); exact for every 32-bit
        value and divisor. */
    std::uint32_t remainderOf (std::uint32_t value, std::uint32_t divisor, std::uint64_t reciprocal)
    {
        const std::uint64_t fraction = reciprocal * value;
        return (std::uint32_t) (((unsigned __int128) fraction * divisor) >> 64);
    }
} // namespace

double fisherExactP (std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    // 64-bit sums: the caller's counts are each 32-bit, their sums need not be.
    const std::int64_t r = (std::int64_t) a + c;
    const std::int64_t n = (std::int64_t) b + d;
    const std::int64_t low = std::max<std::int64_t> (0, r - d);
    const std::int64_t high = std::min<std::int64_t> (r, b);

    const double logAll = logChoose ((double) n, (double) r);
    const auto probability = [&] (std::int64_t i)
    {
        return std::exp (logChoose ((double) b, (double) i) + logChoose ((double) d, (double) (r - i)) - logAll);
    };

    const double observed = probability (a) * 1.000000001;
    double sum = 0.0;
    for (auto i = low; i <= high; ++i)
        if (const double p = probability (i); p <= observed)
            sum += p;
    return std::min (sum, 1.0);
}

std::vector<double> midranks (const std::vector<double>& x, const std::vector<double>& y)
{
    std::vector<double> values (x);
    values.insert (values.end(), y.begin(), y.end());

    std::vector<std::size_t> order (values.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (std::size_t l, std::size_t r) { return values[l] < values[r]; });

    std::vector<double> ranks (values.size());
    for (std::size_t k = 0; k < order.size();)
    {
        std::size_t j = k + 1;
        while (j < order.size() && values[order[j]] == values[order[k]])
            ++j;
        // Sorted places k+1 ... j share their mean rank.
        const double rank = (double) (k + 1 + j) / 2.0;
        for (auto at = k; at < j; ++at)
            ranks[order[at]] = rank;
        k = j;
    }
    return ranks;
}

double rankPermutationP (const std::vector<double>& x, const std::vector<double>& y, std::int32_t shuffles,
                         std::uint32_t seed)
{
    return rankPermutationPs ({ { &x, &y } }, shuffles, seed).front();
}

std::vector<double> rankPermutationPs (const std::vector<RankGroups>& tests, std::int32_t shuffles, std::uint32_t seed)
{
    std::vector<double> results (tests.size(), 1.0);
    if (tests.empty())
        return results;
    const auto nx = tests.front().x->size(), ny = tests.front().y->size();
    const bool sameSizes = std::all_of (tests.begin(), tests.end(), [&] (const RankGroups& test)
    {
        return test.x->size() == nx && test.y->size() == ny;
    });
    if (! sameSizes)
    {
        for (std::size_t t = 0; t < tests.size(); ++t)
            results[t] = rankPermutationPs ({ tests[t] }, shuffles, seed).front();
        return results;
    }

    // An empty group has no mean to compare; calling that a difference would be a false alarm.
    if (shuffles <= 0 || nx == 0 || ny == 0)
        return results;

    // Midranks are whole or half numbers, so twice a rank is an integer and every sum below is
    // exact: the shuffled sums need no floating-point additions, and y's sum is the total's rest.
    // The tests' ranks lie side by side, place by place, so that one swap moves them all.
    const auto k = tests.size();
    const auto n = (std::uint32_t) (nx + ny);
    std::vector<std::int32_t> twice ((std::size_t) n * k);
    std::vector<std::int64_t> totals (k), counts (k);
    std::vector<double> thresholds (k);
    const auto difference = [&] (std::size_t test, std::int64_t twiceSumX)
    {
        return (double) twiceSumX / 2.0 / (double) nx - (double) (totals[test] - twiceSumX) / 2.0 / (double) ny;
    };
    for (std::size_t t = 0; t < k; ++t)
    {
        const auto ranks = midranks (*tests[t].x, *tests[t].y);
        std::int64_t sumX = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            twice[i * k + t] = (std::int32_t) (ranks[i] * 2.0);
            totals[t] += twice[i * k + t];
            if (i < nx)
                sumX += twice[i * k + t];
        }
        thresholds[t] = std::abs (difference (t, sumX)) - 1e-12;
    }

    // Every shuffle divides by the same bounds, so their reciprocals are worked out once; a
    // hardware division per swap was most of the test's time.
    std::vector<std::uint64_t> reciprocals (n + 1);
    for (std::uint32_t l = 2; l <= n; ++l)
        reciprocals[l] = exactReciprocal (l);

    Mt19937Blocks generator (seed);
    const auto countShuffle = [&] (const std::vector<std::int64_t>& sums)
    {
        for (std::size_t t = 0; t < k; ++t)
            if (std::abs (difference (t, sums[t])) >= thresholds[t])
                ++counts[t];
    };
    std::vector<std::int64_t> sums (k);

    // Up to four tests whose doubled ranks fit in 16 bits share one 64-bit word per place, so
    // that a swap moves all of them with one load and store each way.
    if (k >= 2 && k <= 4 && 2 * (std::uint64_t) n <= 0xFFFF)
    {
        std::vector<std::uint64_t> packed (n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t t = 0; t < k; ++t)
                packed[i] |= (std::uint64_t) twice[i * k + t] << (16 * t);
        auto* const data = packed.data();
        // Tests 0 and 2, and 1 and 3, are summed in 32-bit halves of one word: at most
        // 32767 places of at most 65535 each never carry into the other half.
        constexpr std::uint64_t halves = 0x0000FFFF0000FFFFull;
        std::uint64_t wholeEvens = 0, wholeOdds = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            wholeEvens += data[i] & halves;
            wholeOdds += (data[i] >> 16) & halves;
        }
        const auto lane = [] (std::uint64_t word, int upper) { return (std::int64_t) (upper ? word >> 32 : word & 0xFFFFFFFF); };
        for (std::int32_t s = 0; s < shuffles; ++s)
        {
            // The places from nx on are final once the swap at them is done, so y's sum is
            // taken there and x's is the rest: no second pass over x's places.
            std::uint64_t evens = 0, odds = 0;
            for (std::uint32_t l = n; l > nx; --l)
            {
                std::swap (data[l - 1], data[remainderOf (generator.next(), l, reciprocals[l])]);
                evens += data[l - 1] & halves;
                odds += (data[l - 1] >> 16) & halves;
            }
            for (std::uint32_t l = (std::uint32_t) nx; l >= 2; --l)
                std::swap (data[l - 1], data[remainderOf (generator.next(), l, reciprocals[l])]);
            const std::int64_t lanes[] = { lane (wholeEvens, 0) - lane (evens, 0), lane (wholeOdds, 0) - lane (odds, 0),
                                           lane (wholeEvens, 1) - lane (evens, 1), lane (wholeOdds, 1) - lane (odds, 1) };
            std::copy_n (lanes, k, sums.begin());
            countShuffle (sums);
        }
    }
    else
    {
        auto* const data = twice.data();
        for (std::int32_t s = 0; s < shuffles; ++s)
        {
            // As above: y's sum is taken as its places become final, x's is the rest.
            std::fill (sums.begin(), sums.end(), 0);
            for (std::uint32_t l = n; l >= 2; --l)
            {
                const auto j = remainderOf (generator.next(), l, reciprocals[l]);
                std::swap_ranges (data + (std::size_t) (l - 1) * k, data + (std::size_t) l * k, data + (std::size_t) j * k);
                if (l > nx)
                    for (std::size_t t = 0; t < k; ++t)
                        sums[t] += data[(std::size_t) (l - 1) * k + t];
            }
            for (std::size_t t = 0; t < k; ++t)
                sums[t] = totals[t] - sums[t];
            countShuffle (sums);
        }
    }
    for (std::size_t t = 0; t < k; ++t)
        results[t] = (double) (counts[t] + 1) / (double) (shuffles + 1);
    return results;
}

std::vector<bool> holmPasses (const std::vector<double>& pValues, double alpha)
{
    std::vector<std::size_t> order (pValues.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (std::size_t l, std::size_t r) { return pValues[l] < pValues[r]; });

    std::vector<bool> passes (pValues.size(), false);
    const auto m = pValues.size();
    for (std::size_t i = 0; i < m; ++i)
    {
        if (pValues[order[i]] > alpha / (double) (m - i))
            break;
        passes[order[i]] = true;
    }
    return passes;
}
} // namespace tonvik
