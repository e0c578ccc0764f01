#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The tests that keep Music DNA from calling chance a change. All three are deterministic
    (the same input always gives the same p-value, so the cards stay put between refreshes),
    keep no state and may run on any thread. */
namespace tonvik
{
/** Two-sided Fisher's exact test: group one has a of b songs with a property, group two c of
    d (0 <= a <= b, 0 <= c <= d). Sums every table of the same margins that is at most as
    likely as the observed one (with a relative slack of 1e-9), capped at 1. */
double fisherExactP (std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

/** Permutation test of the difference of mean midranks between x and y: (count + 1) /
    (shuffles + 1), where count is the number of seeded MT19937 shuffles of the ranks whose
    difference is at least the observed one. 1 with no shuffles. */
double rankPermutationP (const std::vector<double>& x, const std::vector<double>& y, std::int32_t shuffles,
                         std::uint32_t seed);

/** Two groups of one permutation test. */
struct RankGroups
{
    const std::vector<double>* x = nullptr;
    const std::vector<double>* y = nullptr;
};

/** Swaps a thread must have to be worth starting: about half a millisecond of shuffling
    against some tens of microseconds to start and join it. */
constexpr std::uint64_t permutationSwapsWorthAThread = std::uint64_t { 1 } << 18;

/** rankPermutationP of each test, each result exactly that of its own call. Tests of equal
    sizes share their shuffles, so several tests cost little more than one of each size. Where
    the processor has cores to spare and the tests are large enough, the sizes are spread over
    a few threads, and the call blocks until they are done: call it off the message thread. */
std::vector<double> rankPermutationPs (const std::vector<RankGroups>& tests, std::int32_t shuffles, std::uint32_t seed);

/** The same on at most `threads` threads, the calling one among them (0 and 1 both mean the
    calling thread alone); the results are identical for every count. */
std::vector<double> rankPermutationPs (const std::vector<RankGroups>& tests, std::int32_t shuffles, std::uint32_t seed,
                                       std::size_t threads);

/** The 1-based midranks of x followed by y, ties sharing the mean of the ranks they span. */
std::vector<double> midranks (const std::vector<double>& x, const std::vector<double>& y);

/** Holm's step-down correction: true for each p-value that still passes at alpha once all
    are counted as one family. Equal p-values keep their list order. */
std::vector<bool> holmPasses (const std::vector<double>& pValues, double alpha);
} // namespace tonvik
