#pragma once

#include <cstdint>
#include <vector>

/** Whether the user's songs changed between periods of years, metric by metric. */
namespace tonvik
{
enum class DnaMetricKind : std::int32_t
{
    /** A yes-or-no property per song (value 1.0 means yes); the figure is the share. */
    share = 0,
    /** A number per song; the figure is the median. */
    value = 1,
};

/** One card's per-song values, split by the periods of dnaPeriods. */
struct DnaMetric
{
    DnaMetricKind kind = DnaMetricKind::value;

    /** One list per period, in period order, one value per dated song of that period. */
    std::vector<std::vector<double>> byPeriod;

    bool operator== (const DnaMetric&) const = default;
};

enum class DnaVerdict : std::int32_t
{
    /** A period has fewer than 15 songs. */
    untested = 0,
    /** Tested, but the difference is too small to count. */
    tooSmall = 1,
    /** Large enough, but the test or its correction does not rule out chance. */
    couldBeChance = 2,
    /** Large enough and significant. */
    notChance = 3,
};

/** One metric compared between the periods `from` < `to`. */
struct DnaComparison
{
    std::uint64_t from = 0, to = 0;
    std::uint64_t fromCount = 0, toCount = 0;

    /** Each period's share (0 ... 1) or median; both 0 when untested. */
    double fromValue = 0, toValue = 0;

    /** The uncorrected p-value; 1 when untested. */
    double p = 1;

    DnaVerdict verdict = DnaVerdict::untested;

    bool operator== (const DnaComparison&) const = default;
};

enum class DnaTrendKind : std::int32_t
{
    none = 0,
    stable = 1,
    rising = 2,
    falling = 3,
    unclear = 4,
};

struct DnaTrend
{
    /** Every pair of periods, by `from` and then `to` (0-1, 0-2, 1-2). */
    std::vector<DnaComparison> comparisons;

    DnaTrendKind kind = DnaTrendKind::none;

    bool operator== (const DnaTrend&) const = default;
};

/** The shuffles of each of dnaTrends' permutation tests. */
constexpr std::int32_t dnaTrendShuffles = 4000;

/** The trend of every metric, in order. Value metrics compare medians with a rank
    permutation test (dnaTrendShuffles shuffles, seed 1), shares with Fisher's exact test; all tested
    comparisons of all metrics are corrected together with Holm's method at 0.05. A change
    counts from fifteen percentage points of a share or ten percent of the earlier median.
    Pure; costs one permutation test per tested value comparison. */
std::vector<DnaTrend> dnaTrends (const std::vector<DnaMetric>& metrics);
} // namespace tonvik
