// The Filter studio's similar lists on their workers:
//   - similar clips: one clip against 100,000 generated similarity rows on the "SimilarityProbe"
//     worker, from the submit to the answer; and the time from a reload to the moment the
//     worker has stopped a running ranking: goal at most 10 ms;
//   - similar sounds: one sample against 20,000 generated sound feature rows on the
//     "SoundSimilarityProbe" worker, off the message thread: goal at most 250 ms.
// Each answer time is also given as "vsBarePass": its ratio to one bare pass of
// similarityScore (or soundDistance under a scale computed beforehand) over the same rows,
// timed in the same iteration.
#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/Analysis/Sound/SoundFeatureScale.h"
#include "FilterStudio/SimilarityProbe.h"
#include "FilterStudio/SoundSimilarityProbe.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

namespace
{
constexpr int clipRowCount = 100000;
constexpr int soundRowCount = 20000;

using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Built once, on the first call, and constant afterwards, so each iteration and the worker read
// the same list through one shared pointer. The seed is fixed, which gives the same rows in each
// run and keeps times comparable.
const std::shared_ptr<const std::vector<TonvikStudioQueries::SimilarityRow>>& clipRows()
{
    static const auto rows = []
    {
        std::mt19937 random (7);
        std::vector<TonvikStudioQueries::SimilarityRow> list;
        list.reserve (clipRowCount);
        for (int i = 0; i < clipRowCount; ++i)
        {
            tonvik::SimilarityFeatures features;
            // Gives 8 to 63 notes, so the rows differ in length. Melody steps lie between -7 and
            // 7, and rhythm values between 0.25 and 2.0 in steps of 0.25.
            const auto notes = 8 + (int) (random() % 56);
            for (int n = 0; n < notes; ++n)
            {
                features.melody.push_back ((std::int8_t) ((int) (random() % 15) - 7));
                features.rhythm.push_back (0.25f * (float) (1 + random() % 8));
            }
            for (int c = 0; c < 4; ++c)
                features.chords.push_back ((std::int8_t) (random() % 12));
            TonvikStudioQueries::SimilarityRow row;
            row.clipId = i + 1;
            row.features = tonvik::Value<tonvik::SimilarityFeatures>::of (std::move (features), tonvik::Origin::computed);
            // Rows 0, 10, 20 and so on are rhythm only. That includes the first row, which the
            // clip benchmark takes as its source, while the last row (99,999) is not.
            row.rhythmOnly = i % 10 == 0;
            list.push_back (std::move (row));
        }
        return std::make_shared<const std::vector<TonvikStudioQueries::SimilarityRow>> (std::move (list));
    }();
    return rows;
}

// Built once from a fixed seed, like the clip rows. Row 0 falls in the quarter that has an image
// and a shape, so the source sound of the benchmark has both.
const std::shared_ptr<const std::vector<TonvikStudioQueries::SoundFeatureRow>>& soundRows()
{
    static const auto rows = []
    {
        std::mt19937 random (11);
        std::normal_distribution<float> normal;
        std::vector<TonvikStudioQueries::SoundFeatureRow> list;
        list.reserve (soundRowCount);
        for (int i = 0; i < soundRowCount; ++i)
        {
            TonvikStudioQueries::SoundFeatureRow row;
            row.sampleKey = "ext:/samples/" + std::to_string (i) + ".wav";
            for (auto& value : row.features.timbre)
                value = normal (random);
            // A quarter are short sounds, compared by their picture.
            if (i % 4 == 0)
            {
                row.features.image.resize (tonvik::SoundFeatures::imageCount);
                // Levels run from 0 down to -59.94, as the remainder is at most 999.
                for (auto& level : row.features.image)
                    level = -60.0f * (float) (random() % 1000) / 1000.0f;
                row.features.shape.resize (tonvik::SoundFeatures::shapeCount);
                for (auto& value : row.features.shape)
                    value = normal (random);
            }
            list.push_back (std::move (row));
        }
        return std::make_shared<const std::vector<TonvikStudioQueries::SoundFeatureRow>> (std::move (list));
    }();
    return rows;
}

// Polls until the probe has a result for this generation, so the number must be one that was
// submitted. The pause between two looks counts towards the measured time and can add about 0.2 ms
// to it.
template <typename Probe>
void waitForAnswer (const Probe& probe, int generation)
{
    while (! probe.resultFor (generation))
        std::this_thread::sleep_for (std::chrono::microseconds (200));
}

void similarClipsOnWorker (benchmark::State& state)
{
    const auto& rows = clipRows();
    const auto& source = rows->front();
    tonvik::SimilarityProbe probe;
    // Goes up by three in each iteration: the first iteration answers generation 1, starts a
    // ranking as 2 and stops it with 3. No number is used for two requests.
    int generation = 0;
    double ratios = 0, stopSeconds = 0;
    for (auto _ : state)
    {
        const auto bareStart = Clock::now();
        float best = 0.0f;
        for (const auto& row : *rows)
            best = std::max (best, tonvik::similarityScore (source.features.value, row.features.value, source.rhythmOnly, row.rhythmOnly));
        // Keeps the result in use; otherwise the compiler could drop the loop and the bare time
        // would shrink to nothing.
        benchmark::DoNotOptimize (best);
        const auto bare = secondsSince (bareStart);

        // The reload comes before the clock starts, so the time covers only the span from submit
        // to answer.
        probe.reload (++generation);
        const auto start = Clock::now();
        probe.submit (generation, source.clipId, rows);
        waitForAnswer (probe, generation);
        const auto took = secondsSince (start);
        // Only this span is reported as the iteration's time. The bare pass before it and the stop
        // test after it stay out of the figure.
        state.SetIterationTime (took);
        ratios += took / bare;

        // A changed selection: the running ranking must end at its next look at the generation.
        probe.reload (++generation);
        probe.submit (generation, rows->back().clipId, rows);
        // The clock for the stop may start only once the worker is ranking; on an idle worker the
        // wait below would end at once and measure nothing.
        while (! probe.ranking())
            std::this_thread::yield();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        const auto stopStart = Clock::now();
        probe.reload (++generation);
        while (probe.ranking())
            std::this_thread::yield();
        // Keeps the slowest stop, not the mean: stops of 1, 3 and 2 ms give 3, and that is what
        // the goal is checked against.
        stopSeconds = std::max (stopSeconds, secondsSince (stopStart));
    }
    // The mean of the ratios of single iterations, not a ratio of total times: 20 ms against 10 ms
    // and 40 ms against 10 ms give 3.
    state.counters["vsBarePass"] = ratios / (double) state.iterations();
    state.counters["reloadToStopMs"] = stopSeconds * 1000.0;
    if (stopSeconds > 0.010)
        state.SkipWithError ("a reload took longer than 10 ms to stop the ranking");
}

void similarSoundsOnWorker (benchmark::State& state)
{
    const auto& rows = soundRows();
    const auto& source = rows->front();
    std::vector<tonvik::SoundFeatures> all;
    for (const auto& row : *rows)
        all.push_back (row.features);
    // Computed once from all rows, outside both clocks. The bare pass therefore pays for distances
    // alone, and the probe is not given this scale, only the key and the rows.
    const auto scale = tonvik::computeSoundFeatureScale (all, {});

    tonvik::SoundSimilarityProbe probe;
    int generation = 0;
    double ratios = 0, worst = 0;
    std::size_t hits = 0;
    for (auto _ : state)
    {
        const auto bareStart = Clock::now();
        float sum = 0.0f;
        for (const auto& row : *rows)
            sum += tonvik::soundDistance (source.features, row.features, scale);
        benchmark::DoNotOptimize (sum);
        const auto bare = secondsSince (bareStart);

        probe.reload (++generation);
        const auto start = Clock::now();
        probe.submit (generation, source.sampleKey, rows);
        waitForAnswer (probe, generation);
        const auto took = secondsSince (start);
        state.SetIterationTime (took);
        ratios += took / bare;
        // The goal is held against the slowest iteration, so one slow answer fails the run even
        // when the reported mean is well below 250 ms.
        worst = std::max (worst, took);
        hits = probe.resultFor (generation)->size();
    }
    state.counters["hits"] = (double) hits;
    state.counters["vsBarePass"] = ratios / (double) state.iterations();
    if (worst > 0.250)
        state.SkipWithError (("the similar sounds took " + std::to_string (worst * 1000.0) + " ms, more than 250").c_str());
}
} // namespace

// Manual time makes the benchmark report what SetIterationTime was given; measured time would
// include the bare passes and, for the clips, the stop test.
BENCHMARK (similarClipsOnWorker)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10);
BENCHMARK (similarSoundsOnWorker)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10);
