/*
 * Exercises a probe that ranks similar clips on worker threads. A caller announces a generation
 * with reload, submits a source clip and shared rows under that number, then polls resultFor until
 * an answer appears. The remaining tests cover the worker's thread name and the rounding of scores
 * to percentages.
 */
#include "FilterStudio/SimilarityProbe.h"

#include <gtest/gtest.h>


namespace
{
using Row = TonvikStudioQueries::SimilarityRow;

Row clip (std::int64_t id, std::vector<std::int8_t> melody)
{
    Row row;
    row.clipId = id;
    tonvik::SimilarityFeatures features;
    features.melody = std::move (melody);
    features.rhythm = { 1.0f, 1.0f, 1.0f, 1.0f };
    row.features = tonvik::Value<tonvik::SimilarityFeatures>::of (std::move (features), tonvik::Origin::computed);
    return row;
}

template <typename Probe>
auto waitFor (const Probe& probe, int generation)
{
    // Gives up after 1000 sleeps of 2 ms, so a missing answer comes back empty for the caller to
    // assert on.
    auto answer = probe.resultFor (generation);
    for (int i = 0; i < 1000 && ! answer; ++i)
    {
        juce::Thread::sleep (2);
        answer = probe.resultFor (generation);
    }
    return answer;
}
} // namespace

TEST (SimilarityProbe, ANewRequestReplacesTheOneBeforeAndOnlyItsAnswerComes)
{
    std::vector<Row> list;
    // Clip 2 shares the melody 2, 2, 2, 1 with 9, 16 and so on in steps of seven, so the source
    // has equals to find.
    for (std::int64_t id = 1; id <= 2000; ++id)
        list.push_back (clip (id, { (std::int8_t) (id % 7), 2, 2, 1 }));
    auto rows = std::make_shared<const std::vector<Row>> (std::move (list));

    tonvik::SimilarityProbe probe;
    probe.reload (1);
    probe.submit (1, 1, rows);
    probe.reload (2);
    probe.submit (2, 2, rows);
    const auto answer = waitFor (probe, 2);
    ASSERT_TRUE (answer);
    EXPECT_FALSE (probe.resultFor (1)) << "the first request's answer is dropped";
    ASSERT_FALSE (answer->empty());
    for (const auto& hit : *answer)
    {
        EXPECT_NE (hit.clipId, 2) << "never the source itself";
        EXPECT_GE (hit.score, tonvik::SimilarityProbe::minimumScore);
    }
}

TEST (SimilarityProbe, WorkersRunUnderTheirNames)
{
    tonvik::SimilarityProbe probe;
    bool named = false;
    // The names are what a thread list or a profiler shows; look for them among the threads.
    for (int i = 0; i < 100 && ! named; ++i)
    {
        // Linux keeps at most 15 characters of a thread's name in comm, exactly the length of this
        // one.
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == "SimilarityProbe")
                named = true;
        juce::Thread::sleep (5);
    }
    EXPECT_TRUE (named);
}

TEST (SimilarityProbe, PercentagesRoundHalvesToEven)
{
    // 0.625 and 0.875 are exact in binary, so they make true halves: 62.5 goes down to 62, 87.5 up
    // to 88.
    const std::pair<float, int> cases[] = { { 0.6f, 60 }, { 0.625f, 62 }, { 0.875f, 88 }, { 0.994f, 99 }, { 1.0f, 100 } };
    for (const auto& [score, percent] : cases)
        EXPECT_EQ (tonvik::SimilarityProbe::percentOf (score), percent) << score;
}
