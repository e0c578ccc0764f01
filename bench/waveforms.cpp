// Waveforms of every shared audio fixture: decoded cold, with sound features and keys, and
// served from the waveform cache, against a bare open/read/close of the same cache files.
// A cached waveform should cost no more than reading its cache file.
// Fixtures: $TONVIK_FIXTURES, else shared/fixtures beside the checkout.
#include "AudioFixtureFiles.h"
#include "Scan/Samples/SampleStream.h"
#include "Scan/Samples/WaveCache.h"
#include "Scan/Samples/WaveformProbe.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using tonvik::WaveformProbe;

const std::vector<WaveformProbe::Request>& requests()
{
    // The list is built once, so all benchmarks work on the same fixtures in the same order. It is
    // empty when no fixture is found, which each benchmark tests for.
    static const std::vector<WaveformProbe::Request> all = []
    {
        std::vector<WaveformProbe::Request> out;
        for (const auto& path : benchfixtures::audioFixtureFiles())
        {
            WaveformProbe::Request request;
            request.path = path.string();
            // BM_WaveformFromCache looks up entries by this same key to learn which fixtures were
            // cached.
            request.cacheKey = "ext:" + request.path;
            request.onDisk = true;
            out.push_back (std::move (request));
        }
        return out;
    }();
    return all;
}

const tonvik::WaveCache& cache()
{
    static const tonvik::WaveCache waves = []
    {
        // The process id keeps two runs at the same time out of each other's folder. A folder left
        // by an earlier process with the same id is removed first.
        const auto folder = fs::temp_directory_path() / ("tonvik-bench-wavecache-" + std::to_string (::getpid()));
        fs::remove_all (folder);
        return tonvik::WaveCache (juce::File (folder.string()));
    }();
    return waves;
}

juce::AudioFormatManager& formats()
{
    static juce::AudioFormatManager manager;
    // The manager outlives each call, so the check keeps the formats from being registered again
    // every time.
    if (manager.getNumKnownFormats() == 0)
        tonvik::registerSampleFormats (manager);
    return manager;
}

void dropCache()
{
    // Deleting the folder clears only the disk; what is held in memory has to be dropped as well,
    // or the next pass would not be cold.
    cache().folder().deleteRecursively();
    cache().forgetDecoded();
}

// Returns how many requests came back without a reason for failure. Features and keys are asked
// for by passing a pointer, and null leaves them out.
int computeAll (bool withFeatures, const std::vector<WaveformProbe::Request>& all = requests())
{
    int drawn = 0;
    for (const auto& request : all)
    {
        tonvik::Value<tonvik::SoundFeatures> features;
        tonvik::Value<std::vector<tonvik::KeyName>> keys;
        const auto result = WaveformProbe::computeWave (request, nullptr, cache(), formats(), {}, {}, withFeatures ? &features : nullptr,
                                                        withFeatures ? &keys : nullptr);
        drawn += result.reason.empty() ? 1 : 0;
        benchmark::DoNotOptimize (result);
    }
    return drawn;
}

/** The cache files of the drawn fixtures, read as plainly as a file can be read. */
void bareReads (const std::vector<std::string>& files, std::vector<char>& buffer)
{
    for (const auto& file : files)
    {
        const int fd = ::open (file.c_str(), O_RDONLY | O_CLOEXEC);
        // One read is enough for a whole entry, because the caller sizes the buffer for the
        // largest one.
        benchmark::DoNotOptimize (::read (fd, buffer.data(), buffer.size()));
        ::close (fd);
    }
}

void BM_WaveformCold (benchmark::State& state)
{
    if (requests().empty())
        state.SkipWithError ("no audio fixtures");
    int drawn = 0;
    for (auto _ : state)
    {
        // Emptying the cache is kept out of the measured time.
        state.PauseTiming();
        dropCache();
        state.ResumeTiming();
        // Overwritten and not summed, so the counter shows the fixtures drawn in a single pass.
        drawn = computeAll (false);
    }
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (requests().size()));
    state.counters["files"] = static_cast<double> (requests().size());
    state.counters["drawn"] = drawn;
}

void BM_WaveformWithFeaturesAndKeys (benchmark::State& state)
{
    if (requests().empty())
        state.SkipWithError ("no audio fixtures");
    // The cache is not emptied between these passes, unlike in the cold run.
    for (auto _ : state)
        computeAll (true);
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (requests().size()));
}

void BM_WaveformFromCache (benchmark::State& state)
{
    if (requests().empty())
        state.SkipWithError ("no audio fixtures");
    // Emptying and then filling the cache once leaves exactly the entries of this run for the
    // lookup below.
    dropCache();
    computeAll (false);

    // Only the fixtures that can be drawn have entries; the others are decoded every time.
    std::vector<std::string> files;
    std::vector<WaveformProbe::Request> cachedRequests;
    for (const auto& request : requests())
        if (const auto file = cache().entryFile (request.cacheKey); file.existsAsFile())
        {
            files.push_back (file.getFullPathName().toStdString());
            cachedRequests.push_back (request);
        }
    // Head plus the greatest number of points: the largest size an entry can have.
    std::vector<char> buffer (static_cast<std::size_t> (tonvik::WaveCache::headBytes + tonvik::WaveCache::pointBytes * tonvik::WaveCache::maxPoints));

    using Clock = std::chrono::steady_clock;
    // Both sums are kept by hand, since the benchmark's own clock is paused during the bare reads
    // and covers the cached half only.
    Clock::duration bare {}, cached {};
    for (auto _ : state)
    {
        // Alternating the two keeps the page cache and the CPU in the same state for both.
        state.PauseTiming();
        auto start = Clock::now();
        bareReads (files, buffer);
        bare += Clock::now() - start;
        state.ResumeTiming();

        start = Clock::now();
        // Limited to the requests with an entry, so both halves cover the same files.
        computeAll (false, cachedRequests);
        cached += Clock::now() - start;
    }
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (cachedRequests.size()));
    state.counters["cached"] = static_cast<double> (files.size());
    // Both sums span the same passes, so their ratio needs no division by the count. 1.2 s cached
    // against 1.0 s bare gives 20; a negative figure means the cache was faster than the plain
    // reads.
    state.counters["overRead%"] = 100.0 * (std::chrono::duration<double> (cached).count() / std::chrono::duration<double> (bare).count() - 1.0);
    // With no fixtures nothing was timed and the quotient means nothing, so the goal is reported
    // without a value.
    if (requests().empty())
        tonvik::bench::report ({ "cached waveform", {}, "no audio fixtures (TONVIK_FIXTURES)", std::nullopt });
    else
        tonvik::bench::reportAtMost ("cached waveform", state.counters["overRead%"].value, 0.0, "% on top of reading its cache file");
}
} // namespace

BENCHMARK (BM_WaveformCold)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WaveformWithFeaturesAndKeys)->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WaveformFromCache)->Iterations (1000)->Unit (benchmark::kMillisecond);
