#include "Core/MusicDna/SignificanceTests.h"
#include "Core/Bytes/CpuFeatures.h"

#include "Core/Bytes/ThreadName.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>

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

    constexpr std::uint32_t twisterWords = 624, twisterShift = 397;

    /** At most this many threads share one call's tests, the calling one among them. */
    constexpr std::size_t maxPermutationThreads = 8;

    /** The share of a group's shuffles, in 64ths, that stays on its thread when the group is
        shuffled in two. */
    constexpr std::int64_t earlierShare = 34;

    /** The most that the later thread of a group shuffled in two may keep. */
    constexpr std::uint64_t maxKeptBytes = std::uint64_t { 64 } << 20;

    /** One twist of the MT19937 state and the tempering of its 624 words into outputs. */
    [[gnu::always_inline]] inline void twistAndTemper (std::uint32_t* state, std::uint32_t* outputs)
    {
        const auto twisted = [] (std::uint32_t current, std::uint32_t following, std::uint32_t far)
        {
            const auto y = (current & 0x80000000u) | (following & 0x7fffffffu);
            return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
        };
        constexpr auto words = twisterWords, shift = twisterShift;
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
            outputs[i] = y ^ (y >> 18);
        }
    }

    /** The lane sums of `count` words, `stride` words apart: four 16-bit lanes a word when
        `narrow`, else two of 32 bits. */
    [[gnu::always_inline]] inline void addLanes (bool narrow, const std::uint64_t* words, std::size_t count, std::size_t stride,
                                                std::int64_t* laneSums)
    {
        if (narrow)
        {
            // Lanes 0 and 2, and 1 and 3, add up in the 32-bit halves of one word: at most
            // 32767 places of at most 65535 never carry into the other half.
            constexpr std::uint64_t halves = 0x0000FFFF0000FFFFull;
            std::uint64_t evens = 0, odds = 0;
            for (std::size_t i = 0; i < count; ++i)
            {
                evens += words[i * stride] & halves;
                odds += (words[i * stride] >> 16) & halves;
            }
            laneSums[0] = (std::int64_t) (evens & 0xFFFFFFFF);
            laneSums[1] = (std::int64_t) (odds & 0xFFFFFFFF);
            laneSums[2] = (std::int64_t) (evens >> 32);
            laneSums[3] = (std::int64_t) (odds >> 32);
        }
        else
        {
            laneSums[0] = laneSums[1] = 0;
            for (std::size_t i = 0; i < count; ++i)
            {
                laneSums[0] += (std::int64_t) (words[i * stride] & 0xFFFFFFFF);
                laneSums[1] += (std::int64_t) (words[i * stride] >> 32);
            }
        }
    }

    /** The twist and the sums of 16-bit lanes over consecutive words, with what the processor
        offers: four words at a time on any x86-64, eight with AVX2, which saves a tenth of the
        permutation tests' time. */
    struct VectorSteps
    {
        void (*twist) (std::uint32_t* state, std::uint32_t* outputs);
        void (*addNarrowLanes) (const std::uint64_t* words, std::size_t count, std::int64_t* laneSums);
    };

    const VectorSteps portableSteps {
        [] (std::uint32_t* state, std::uint32_t* outputs) { twistAndTemper (state, outputs); },
        [] (const std::uint64_t* words, std::size_t count, std::int64_t* laneSums) { addLanes (true, words, count, 1, laneSums); },
    };

#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__ ((target ("avx2"))) void twistWithAvx2 (std::uint32_t* state, std::uint32_t* outputs)
    {
        twistAndTemper (state, outputs);
    }

    __attribute__ ((target ("avx2"))) void addNarrowLanesWithAvx2 (const std::uint64_t* words, std::size_t count, std::int64_t* laneSums)
    {
        addLanes (true, words, count, 1, laneSums);
    }
#endif

    const VectorSteps& vectorSteps()
    {
#if defined(__x86_64__) && defined(__GNUC__)
        static const VectorSteps avx2Steps { twistWithAvx2, addNarrowLanesWithAvx2 };
        if (cpuHasAvx2())
            return avx2Steps;
#endif
        return portableSteps;
    }

    /** MT19937 with its standard seeding, giving the same outputs as std::mt19937, a block of
        624 at a time: the standard engine keeps its words in 64 bits and twists one word per
        call, which was most of the permutation test's time. */
    class Mt19937Blocks
    {
    public:
        static constexpr std::uint32_t words = twisterWords;

        explicit Mt19937Blocks (std::uint32_t seed)
        {
            state[0] = seed;
            for (std::uint32_t i = 1; i < words; ++i)
                state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        }

        /** The next 624 outputs; valid until the next call. */
        const std::uint32_t* nextBlock()
        {
            vectorSteps().twist (state, block);
            return block;
        }

    private:
        std::uint32_t state[words];
        std::uint32_t block[words];
    };

    /** value % divisor for divisors of 2 ... 65536 by two 64-bit multiplications, with the
        fraction ceil(2^48 / divisor). Lemire, Kaser and Kurz show it exact for every 32-bit
        value once the fraction has 32 bits more than the divisor; 48 bits leave the second
        product inside 64 bits, which a division or a 128-bit product would cost more than. */
    struct NarrowRemainder
    {
        static constexpr std::uint64_t fractionMask = (std::uint64_t { 1 } << 48) - 1;

        static std::uint64_t fractionOf (std::uint32_t divisor)
        {
            return ((std::uint64_t { 1 } << 48) + divisor - 1) / divisor;
        }

        static std::uint32_t of (std::uint32_t value, std::uint32_t divisor, std::uint64_t fraction)
        {
            return (std::uint32_t) ((((fraction * value) & fractionMask) * divisor) >> 48);
        }
    };

    /** The same for any 32-bit divisor from 2 on, with a 64-bit fraction and a 128-bit product. */
    struct WideRemainder
    {
        static std::uint64_t fractionOf (std::uint32_t divisor)
        {
            return ~std::uint64_t { 0 } / divisor + 1;
        }

        static std::uint32_t of (std::uint32_t value, std::uint32_t divisor, std::uint64_t fraction)
        {
            return (std::uint32_t) (((unsigned __int128) (fraction * value) * divisor) >> 64);
        }
    };

    /** The permutation tests of one pair of group sizes. Every test draws the same places, so
        their doubled midranks lie side by side in the words of each place (four 16-bit lanes
        to a word while twice the largest rank fits, two 32-bit lanes otherwise) and one swap
        moves them all. Midranks are whole or half numbers, so every sum below is exact. */
    struct ShuffledTests
    {
        std::uint32_t nx = 0, n = 0;
        bool narrow = true;
        std::size_t wordsPerPlace = 1;
        std::vector<std::size_t> tests;
        std::vector<std::uint64_t> places;
        std::vector<std::int64_t> twiceTotals, counts;
        std::vector<double> thresholds;

        /** The bound of the next draw, and the shuffles done. */
        std::uint32_t bound = 0;
        std::int32_t shuffled = 0;

        std::size_t lanesPerWord() const { return narrow ? 4 : 2; }

        double difference (std::size_t lane, std::int64_t twiceSumX) const
        {
            return (double) twiceSumX / 2.0 / (double) nx - (double) (twiceTotals[lane] - twiceSumX) / 2.0 / (double) (n - nx);
        }

        void countShuffle()
        {
            // y's places are summed, x's sum is the rest.
            auto* const sums = scratch.data();
            const auto* const ys = places.data() + (std::size_t) nx * wordsPerPlace;
            if (wordsPerPlace == 1 && narrow)
                vectorSteps().addNarrowLanes (ys, n - nx, sums);
            else
                for (std::size_t w = 0; w < wordsPerPlace; ++w)
                    addLanes (narrow, ys + w, n - nx, wordsPerPlace, sums + w * lanesPerWord());
            countSums (sums);
        }

        /** Counts one shuffle by the lane sums of y's places. */
        void countSums (const std::int64_t* sums)
        {
            countSums (sums, counts.data());
            ++shuffled;
        }

        void countSums (const std::int64_t* sums, std::int64_t* into) const
        {
            for (std::size_t lane = 0; lane < tests.size(); ++lane)
                if (std::abs (difference (lane, twiceTotals[lane] - sums[lane])) >= thresholds[lane])
                    ++into[lane];
        }

        /** Takes the next `count` draws of the shared stream, as far as the shuffles go. */
        template <typename Remainder>
        void take (const std::uint32_t* draws, std::uint32_t count, const std::uint64_t* fractions, std::int32_t shuffles)
        {
            auto* const data = places.data();
            while (count > 0 && shuffled < shuffles)
            {
                const auto steps = std::min (count, bound - 1);
                const auto last = bound - steps;
                auto l = bound;
                if (wordsPerPlace == 1)
                {
                    for (; l > last; --l)
                        std::swap (data[l - 1], data[Remainder::of (*draws++, l, fractions[l])]);
                }
                else
                {
                    for (; l > last; --l)
                    {
                        auto* const top = data + (std::size_t) (l - 1) * wordsPerPlace;
                        std::swap_ranges (top, top + wordsPerPlace,
                                          data + (std::size_t) Remainder::of (*draws++, l, fractions[l]) * wordsPerPlace);
                    }
                }
                count -= steps;
                bound = l;
                if (bound == 1)
                {
                    countShuffle();
                    bound = n;
                }
            }
        }

        std::vector<std::int64_t> scratch;
    };

    /** The groups of tests that share their sizes, each with the ranks of its tests laid out
        and its observed differences taken. Tests with an empty group are left out. */
    std::vector<ShuffledTests> shuffledTests (const std::vector<RankGroups>& tests)
    {
        std::vector<ShuffledTests> groups;
        for (std::size_t t = 0; t < tests.size(); ++t)
        {
            const auto nx = tests[t].x->size(), ny = tests[t].y->size();
            // An empty group has no mean to compare; calling that a difference would be a false alarm.
            if (nx == 0 || ny == 0)
                continue;
            const auto n = (std::uint32_t) (nx + ny);
            auto group = std::find_if (groups.begin(), groups.end(), [&] (const ShuffledTests& g) { return g.nx == nx && g.n == n; });
            if (group == groups.end())
            {
                group = groups.emplace (groups.end());
                group->nx = (std::uint32_t) nx;
                group->n = n;
                group->bound = n;
                group->narrow = 2 * (std::uint64_t) n <= 0xFFFF;
            }
            group->tests.push_back (t);
        }

        for (auto& group : groups)
        {
            const auto lanes = group.lanesPerWord();
            group.wordsPerPlace = (group.tests.size() + lanes - 1) / lanes;
            group.scratch.assign (group.wordsPerPlace * lanes, 0);
            group.counts.assign (group.tests.size(), 0);
        }
        return groups;
    }

    /** The ranks of the group's tests laid out in its places, and their observed differences
        taken: done by the thread that shuffles the group, as each test sorts its values. */
    void layOut (ShuffledTests& group, const std::vector<RankGroups>& tests)
    {
        const auto lanes = group.lanesPerWord(), laneBits = 64 / lanes;
        group.places.assign ((std::size_t) group.n * group.wordsPerPlace, 0);
        for (std::size_t lane = 0; lane < group.tests.size(); ++lane)
        {
            const auto& test = tests[group.tests[lane]];
            const auto ranks = midranks (*test.x, *test.y);
            std::int64_t twiceSumX = 0, twiceTotal = 0;
            for (std::size_t i = 0; i < group.n; ++i)
            {
                const auto twice = (std::uint64_t) (ranks[i] * 2.0);
                group.places[i * group.wordsPerPlace + lane / lanes] |= twice << (laneBits * (lane % lanes));
                twiceTotal += (std::int64_t) twice;
                if (i < group.nx)
                    twiceSumX += (std::int64_t) twice;
            }
            group.twiceTotals.push_back (twiceTotal);
            group.thresholds.push_back (std::abs (group.difference (lane, twiceSumX)) - 1e-12);
        }
    }

    template <typename Remainder>
    std::vector<std::uint64_t> fractionsUpTo (std::uint32_t largest)
    {
        std::vector<std::uint64_t> fractions (largest + 1);
        for (std::uint32_t l = 2; l <= largest; ++l)
            fractions[l] = Remainder::fractionOf (l);
        return fractions;
    }

    /** The tests of `share`, run on one generator: every test seeds its own generator alike
        and draws once per swap, so at each step all of them draw the same output, and one
        stream serves every group of the share, a few blocks at a time. */
    void shuffleShare (const std::vector<ShuffledTests*>& share, std::int32_t shuffles, std::uint32_t seed,
                       const std::vector<std::uint64_t>& narrowFractions, const std::vector<std::uint64_t>& wideFractions)
    {
        constexpr std::uint32_t blocksPerTurn = 4, drawsPerTurn = blocksPerTurn * Mt19937Blocks::words;
        std::vector<std::uint32_t> draws (drawsPerTurn);
        Mt19937Blocks generator (seed);
        const auto unfinished = [&] { return std::any_of (share.begin(), share.end(), [&] (const ShuffledTests* g) { return g->shuffled < shuffles; }); };
        while (unfinished())
        {
            for (std::uint32_t b = 0; b < blocksPerTurn; ++b)
                std::copy_n (generator.nextBlock(), Mt19937Blocks::words, draws.data() + b * Mt19937Blocks::words);
            for (auto* group : share)
            {
                if (group->narrow)
                    group->take<NarrowRemainder> (draws.data(), drawsPerTurn, narrowFractions.data(), shuffles);
                else
                    group->take<WideRemainder> (draws.data(), drawsPerTurn, wideFractions.data(), shuffles);
            }
        }
    }

    /** The later shuffles of one group, made on a thread of its own while the earlier ones
        are: a shuffle goes on from the order the one before left, which that thread does not
        know yet, so it shuffles where each place came from instead and keeps, for each
        shuffle, where y's places came from. Once the earlier shuffles are done, each kept
        shuffle is counted from the order they left, as soon as it is kept. */
    template <typename Place>
    class LaterShuffles
    {
    public:
        LaterShuffles (ShuffledTests& group, std::int32_t earlier, std::int32_t later)
            : group (group), earlier (earlier), later (later), ny (group.n - group.nx), kept ((std::size_t) later * ny), from (group.n)
        {
            std::iota (from.begin(), from.end(), Place { 0 });
        }

        template <typename Remainder>
        void shuffle (std::uint32_t seed, const std::uint64_t* fractions)
        {
            const auto n = group.n;
            // The draws of the earlier shuffles are passed over.
            auto skip = (std::uint64_t) earlier * (n - 1);
            Mt19937Blocks generator (seed);
            for (; skip >= Mt19937Blocks::words; skip -= Mt19937Blocks::words)
                generator.nextBlock();
            const auto* block = generator.nextBlock();
            auto used = (std::uint32_t) skip;

            auto* const places = from.data();
            for (std::int32_t k = 0; k < later; ++k)
            {
                for (auto l = n; l > 1; --l)
                {
                    if (used == Mt19937Blocks::words)
                    {
                        block = generator.nextBlock();
                        used = 0;
                    }
                    std::swap (places[l - 1], places[Remainder::of (block[used++], l, fractions[l])]);
                }
                std::copy (places + group.nx, places + n, kept.data() + (std::size_t) k * ny);
                done.store (k + 1, std::memory_order_release);
                done.notify_one();
            }
        }

        /** Counts later shuffles as they are kept, from the places the earlier left, until
            none is left to count; both threads count, each into its own `into`. */
        void count (std::int64_t* into, std::vector<std::int64_t>& sums)
        {
            const auto* const words = group.places.data();
            const auto wordsPerPlace = group.wordsPerPlace;
            for (auto k = next.fetch_add (1); k < later; k = next.fetch_add (1))
            {
                for (auto ready = done.load (std::memory_order_acquire); ready <= k; ready = done.load (std::memory_order_acquire))
                    done.wait (ready, std::memory_order_acquire);
                const auto* const ys = kept.data() + (std::size_t) k * ny;
                for (std::size_t w = 0; w < wordsPerPlace; ++w)
                {
                    // The sums of addLanes over y's places.
                    auto* const laneSums = sums.data() + w * group.lanesPerWord();
                    if (group.narrow)
                    {
                        constexpr std::uint64_t halves = 0x0000FFFF0000FFFFull;
                        std::uint64_t evens = 0, odds = 0;
                        for (std::uint32_t p = 0; p < ny; ++p)
                        {
                            const auto word = words[(std::size_t) ys[p] * wordsPerPlace + w];
                            evens += word & halves;
                            odds += (word >> 16) & halves;
                        }
                        laneSums[0] = (std::int64_t) (evens & 0xFFFFFFFF);
                        laneSums[1] = (std::int64_t) (odds & 0xFFFFFFFF);
                        laneSums[2] = (std::int64_t) (evens >> 32);
                        laneSums[3] = (std::int64_t) (odds >> 32);
                    }
                    else
                    {
                        std::int64_t low = 0, high = 0;
                        for (std::uint32_t p = 0; p < ny; ++p)
                        {
                            const auto word = words[(std::size_t) ys[p] * wordsPerPlace + w];
                            low += (std::int64_t) (word & 0xFFFFFFFF);
                            high += (std::int64_t) (word >> 32);
                        }
                        laneSums[0] = low;
                        laneSums[1] = high;
                    }
                }
                group.countSums (sums.data(), into);
            }
        }

        /** Tells the later thread that the earlier shuffles are done, and waits for that. */
        void earlierDone()
        {
            placesReady.store (true, std::memory_order_release);
            placesReady.notify_one();
        }

        /** Lets the later thread go without counting: the earlier shuffles did not finish. */
        void earlierFailed()
        {
            failed.store (true, std::memory_order_relaxed);
            earlierDone();
        }

        /** Waits for the earlier shuffles; false when they did not finish. */
        bool waitForEarlier()
        {
            while (! placesReady.load (std::memory_order_acquire))
                placesReady.wait (false, std::memory_order_acquire);
            return ! failed.load (std::memory_order_relaxed);
        }

    private:
        ShuffledTests& group;
        const std::int32_t earlier, later;
        const std::uint32_t ny;
        std::vector<Place> kept;
        std::vector<Place> from;
        // Later shuffles kept, and the next one to count.
        std::atomic<std::int32_t> done { 0 }, next { 0 };
        std::atomic<bool> placesReady { false }, failed { false };
    };

    /** What the later thread keeps of its shuffles: y's places of each. */
    std::uint64_t keptBytesOf (const ShuffledTests& group, std::int32_t shuffles)
    {
        const auto later = (std::uint64_t) shuffles - (std::uint64_t) ((std::int64_t) shuffles * earlierShare / 64);
        return later * (group.n - group.nx) * (group.narrow ? sizeof (std::uint16_t) : sizeof (std::uint32_t));
    }

    /** One group's tests with its later shuffles on a thread of their own; on this thread
        alone when no thread can be had. */
    template <typename Place, typename Remainder>
    void shuffleInTwo (ShuffledTests& group, const std::vector<RankGroups>& tests, std::int32_t shuffles, std::uint32_t seed,
                       const std::vector<std::uint64_t>& fractions, const std::vector<std::uint64_t>& narrowFractions,
                       const std::vector<std::uint64_t>& wideFractions)
    {
        // The later thread also passes over the earlier draws and keeps y's places: a little
        // more than half of the shuffles stay here.
        const auto earlier = (std::int32_t) ((std::int64_t) shuffles * earlierShare / 64);
        LaterShuffles<Place> later (group, earlier, shuffles - earlier);
        // The later thread counts into its own tallies once its shuffles are kept.
        std::vector<std::int64_t> laterCounts (group.tests.size(), 0), laterSums (group.scratch.size(), 0);
        {
            std::optional<std::jthread> helper;
            try
            {
                helper.emplace ([&]
                                {
                                    nameThisThread ("DNA shuffles");
                                    later.template shuffle<Remainder> (seed, fractions.data());
                                    if (later.waitForEarlier())
                                        later.count (laterCounts.data(), laterSums);
                                });
            }
            catch (const std::system_error&)
            {
                layOut (group, tests);
                shuffleShare ({ &group }, shuffles, seed, narrowFractions, wideFractions);
                return;
            }
            // Should this part throw, the later thread is let go, or leaving would wait on it for ever.
            struct LetGoUnlessDone
            {
                LaterShuffles<Place>& later;
                bool done = false;
                ~LetGoUnlessDone()
                {
                    if (! done)
                        later.earlierFailed();
                }
            } letGo { later };
            layOut (group, tests);
            shuffleShare ({ &group }, earlier, seed, narrowFractions, wideFractions);
            letGo.done = true;
            later.earlierDone();
            later.count (group.counts.data(), group.scratch);
        }
        // Counts are whole numbers: which thread counted a shuffle changes none of them.
        for (std::size_t lane = 0; lane < laterCounts.size(); ++lane)
            group.counts[lane] += laterCounts[lane];
        group.shuffled = shuffles;
    }

    void shuffleInTwo (ShuffledTests& group, const std::vector<RankGroups>& tests, std::int32_t shuffles, std::uint32_t seed,
                       const std::vector<std::uint64_t>& narrowFractions, const std::vector<std::uint64_t>& wideFractions)
    {
        // Narrow ranks are below 2^16, and so are their places.
        if (group.narrow)
            shuffleInTwo<std::uint16_t, NarrowRemainder> (group, tests, shuffles, seed, narrowFractions, narrowFractions, wideFractions);
        else
            shuffleInTwo<std::uint32_t, WideRemainder> (group, tests, shuffles, seed, wideFractions, narrowFractions, wideFractions);
    }

    /** Roughly what one shuffle of the group costs, in swaps of one word. */
    std::uint64_t costOf (const ShuffledTests& group)
    {
        return (std::uint64_t) group.n * group.wordsPerPlace * (group.narrow ? 1 : 2);
    }

    /** The groups dealt to `threads` shares, the costliest first to the share with the least
        so far: a group's shuffles follow from one another, so a group is never split. */
    std::vector<std::vector<ShuffledTests*>> sharesOf (std::vector<ShuffledTests>& groups, std::size_t threads)
    {
        std::vector<ShuffledTests*> byCost;
        for (auto& group : groups)
            byCost.push_back (&group);
        std::stable_sort (byCost.begin(), byCost.end(), [] (const ShuffledTests* l, const ShuffledTests* r) { return costOf (*l) > costOf (*r); });

        std::vector<std::vector<ShuffledTests*>> shares (std::clamp<std::size_t> (threads, 1, std::max<std::size_t> (groups.size(), 1)));
        std::vector<std::uint64_t> loads (shares.size(), 0);
        for (auto* group : byCost)
        {
            const auto least = (std::size_t) (std::min_element (loads.begin(), loads.end()) - loads.begin());
            shares[least].push_back (group);
            loads[least] += costOf (*group);
        }
        return shares;
    }

    /** The threads worth starting for these groups: one per group up to what the processor
        runs at once, fewer when a thread would not have enough swaps to pay for its start. */
    std::size_t threadsWorthUsing (const std::vector<ShuffledTests>& groups, std::int32_t shuffles)
    {
        std::uint64_t swaps = 0;
        for (const auto& group : groups)
            swaps += costOf (group) * (std::uint64_t) shuffles;
        const auto available = std::min<std::size_t> (std::max (1u, std::thread::hardware_concurrency()), maxPermutationThreads);
        return (std::size_t) std::clamp<std::uint64_t> (swaps / permutationSwapsWorthAThread, 1, available);
    }

    /** Every group's tests run, the shares beyond the first on threads of their own and the
        first on the calling thread; each share draws the stream from the seed itself, so the
        results never depend on the threads or the order they finish in. */
    std::vector<double> shuffledResults (std::vector<ShuffledTests>& groups, const std::vector<RankGroups>& tests, std::int32_t shuffles,
                                         std::uint32_t seed, std::size_t threads)
    {
        std::uint32_t largestNarrow = 0, largestWide = 0;
        for (const auto& group : groups)
        {
            auto& largest = group.narrow ? largestNarrow : largestWide;
            largest = std::max (largest, group.n);
        }
        const auto narrowFractions = fractionsUpTo<NarrowRemainder> (largestNarrow);
        const auto wideFractions = fractionsUpTo<WideRemainder> (largestWide);

        const auto shares = sharesOf (groups, threads);
        // Threads the shares leave over take half the shuffles of shares of one group each,
        // the costliest first, where that half has the swaps to pay for a thread and what it
        // keeps of them stays small.
        std::vector<bool> inTwo (shares.size(), false);
        auto spare = threads > shares.size() ? threads - shares.size() : 0;
        for (std::size_t s = 0; s < shares.size() && spare > 0; ++s)
            if (shares[s].size() == 1 && shuffles >= 2
                && costOf (*shares[s].front()) * (std::uint64_t) (shuffles / 2) >= permutationSwapsWorthAThread
                && keptBytesOf (*shares[s].front(), shuffles) <= maxKeptBytes)
            {
                inTwo[s] = true;
                --spare;
            }
        const auto run = [&] (std::size_t s)
        {
            if (inTwo[s])
                shuffleInTwo (*shares[s].front(), tests, shuffles, seed, narrowFractions, wideFractions);
            else
            {
                for (auto* group : shares[s])
                    layOut (*group, tests);
                shuffleShare (shares[s], shuffles, seed, narrowFractions, wideFractions);
            }
        };

        std::vector<std::thread> helpers;
        std::vector<std::size_t> leftToCaller { 0 };
        for (std::size_t s = 1; s < shares.size(); ++s)
        {
            try
            {
                helpers.emplace_back ([&, s]
                                      {
                                          nameThisThread ("DNA shuffles");
                                          run (s);
                                      });
            }
            catch (const std::system_error&)
            {
                // Out of threads: the share is no less correct on this one.
                leftToCaller.push_back (s);
            }
        }
        for (const auto s : leftToCaller)
            run (s);
        for (auto& helper : helpers)
            helper.join();

        std::vector<double> results (tests.size(), 1.0);
        for (const auto& group : groups)
            for (std::size_t lane = 0; lane < group.tests.size(); ++lane)
                results[group.tests[lane]] = (double) (group.counts[lane] + 1) / (double) (shuffles + 1);
        return results;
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
    if (shuffles <= 0)
        return std::vector<double> (tests.size(), 1.0);
    auto groups = shuffledTests (tests);
    const auto threads = threadsWorthUsing (groups, shuffles);
    return shuffledResults (groups, tests, shuffles, seed, threads);
}

std::vector<double> rankPermutationPs (const std::vector<RankGroups>& tests, std::int32_t shuffles, std::uint32_t seed,
                                       std::size_t threads)
{
    if (shuffles <= 0)
        return std::vector<double> (tests.size(), 1.0);
    auto groups = shuffledTests (tests);
    return shuffledResults (groups, tests, shuffles, seed, threads);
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
