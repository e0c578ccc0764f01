/*
 * Checks how sounds are ranked against a source sample, first through the model directly and then
 * through the probe that runs the same kind of search in the background. The rows differ in a
 * single timbre number, so the expected distances and their median can be worked out by hand. The
 * helpers turn hits into plain pairs and recompute the distances with the production scale, which
 * lets a test confirm its fixture before it relies on a percentage.
 */
#include "FilterStudio/SoundSimilarityModel.h"
#include "FilterStudio/SoundSimilarityProbe.h"

#include "Core/Analysis/Sound/SoundFeatureScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Row = TonvikStudioQueries::SoundFeatureRow;

/** A sound that differs from others only in its first timbre number. */
Row sound (std::string key, float first)
{
    // The features not set here are alike in every row, so they add nothing to a distance.
    Row row;
    row.sampleKey = std::move (key);
    row.features.timbre[0] = first;
    return row;
}

// Keeps the order of the hits, since the tests check rank as well as percentage. The minimum is in
// percent, and the empty last argument means that nothing stops the search.
std::vector<std::pair<std::string, int>> ranked (const std::vector<Row>& rows, const std::string& key = "src", float minimum = 0.0f)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& hit : SoundSimilarityModel::similarSamples (key, rows, minimum, {}))
        out.emplace_back (hit.sampleKey, hit.percent);
    return out;
}

/** The distance from the source to each row under the scale of all rows. */
std::vector<float> distancesFrom (const std::vector<Row>& rows)
{
    // The source has to be the first row. The scale is computed over all rows, the source
    // included, because a distance means something only relative to the spread of the whole set.
    std::vector<tonvik::SoundFeatures> all;
    for (const auto& row : rows)
        all.push_back (row.features);
    const auto scale = tonvik::computeSoundFeatureScale (all, {});
    std::vector<float> out;
    for (const auto& row : rows)
        out.push_back (tonvik::soundDistance (rows[0].features, row.features, scale));
    return out;
}
} // namespace

TEST (SoundSimilarity, PercentagesFollowTheMedianDistance)
{
    // Distances grow with the first number; the middle row stands at the median.
    const std::vector<Row> rows { sound ("src", 0.0f), sound ("near", 1.0f), sound ("median", 2.0f), sound ("far", 3.0f) };
    const auto d = distancesFrom (rows);
    ASSERT_GT (d[2], 0.0f);
    ASSERT_NEAR (d[1] * 2.0f, d[2], 1e-4f) << "the fixture's distances are linear in the number";

    // The distances to the other rows are in the ratio 1 : 2 : 3, so the median is that of the
    // second. The expected numbers match 100 * exp (-distance / median): exp (-0.5) gives 60.7, so
    // 61, and exp (-1) gives 36.8, so 37.
    const auto hits = ranked (rows);
    ASSERT_EQ (hits.size(), 3u);
    EXPECT_EQ (hits[0], std::make_pair (std::string ("near"), 61)) << "half the median";
    EXPECT_EQ (hits[1], std::make_pair (std::string ("median"), 37)) << "at the median";
    EXPECT_EQ (hits[2].first, "far");

    const auto shown = ranked (rows, "src", 50.0f);
    ASSERT_EQ (shown.size(), 1u) << "the median's 37 stays below the studio's 50";
    EXPECT_EQ (shown[0].first, "near");
}

TEST (SoundSimilarity, TheSameSoundIsNeverOfferedAndEqualPercentagesKeepRowOrder)
{
    // "b" stands before "a" on purpose: a tie broken by key instead of row order would swap them.
    const std::vector<Row> rows { sound ("src", 0.0f), sound ("twin", 0.0f), sound ("b", 1.0f), sound ("a", 1.0f) };
    const auto hits = ranked (rows);
    ASSERT_EQ (hits.size(), 2u) << "the twin is the source under another key";
    EXPECT_EQ (hits[0].first, "b");
    EXPECT_EQ (hits[1].first, "a");
    EXPECT_EQ (hits[0].second, hits[1].second);
}

TEST (SoundSimilarity, AMedianOfZeroCountsAsOne)
{
    // A NaN in the source makes every other row unequal to it, yet no number has any spread:
    // every distance is 0, and 0 over a median of 1 gives 100.
    auto source = sound ("src", 0.0f);
    source.features.timbre[5] = std::nanf ("");
    const std::vector<Row> rows { source, sound ("a", 0.0f), sound ("b", 0.0f) };
    const auto hits = ranked (rows, "src", 50.0f);
    ASSERT_EQ (hits.size(), 2u);
    EXPECT_EQ (hits[0].second, 100);
    EXPECT_EQ (hits[1].second, 100);
}

TEST (SoundSimilarity, NothingForAnUnknownSourceAStopOrAloneInTheLibrary)
{
    const std::vector<Row> rows { sound ("src", 0.0f), sound ("a", 1.0f) };
    EXPECT_TRUE (ranked (rows, "missing").empty());
    EXPECT_TRUE (ranked ({ sound ("src", 0.0f) }).empty());
    // A stop that says yes from the first ask gives an empty list, even though "a" would otherwise
    // be a hit.
    EXPECT_TRUE (SoundSimilarityModel::similarSamples ("src", rows, 0.0f, [] { return true; }).empty());
}

TEST (SoundSimilarity, TheProbeAnswersOnlyItsCurrentGeneration)
{
    auto rows = std::make_shared<const std::vector<Row>> (std::vector<Row> { sound ("src", 0.0f), sound ("a", 0.0f), sound ("b", 1.0f) });
    tonvik::SoundSimilarityProbe probe;
    probe.submit (3, "src", rows);
    EXPECT_FALSE (probe.resultFor (3)) << "a submit of another generation is ignored";

    probe.reload (1);
    probe.submit (1, "src", rows);
    // No value means that the answer is not there yet; an empty list would be a finished search
    // without hits.
    std::optional<std::vector<tonvik::SoundSimilarityProbe::Hit>> answer;
    for (int i = 0; i < 500 && ! answer; ++i)
    {
        juce::Thread::sleep (2);
        answer = probe.resultFor (1);
    }
    ASSERT_TRUE (answer);
    EXPECT_TRUE (probe.resultFor (1)) << "the answer stays for further asks";
    EXPECT_FALSE (probe.resultFor (0));
    // Moving to the next generation drops the stored answer at once, before anything new is
    // submitted.
    probe.reload (2);
    EXPECT_FALSE (probe.resultFor (1));
}
