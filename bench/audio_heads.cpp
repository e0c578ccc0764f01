// Audio headers of every shared audio fixture, read as a scan reads them, against a bare read()
// of the same prefixes. The bare read asks for the file's kind and length as every safe read
// must (a FIFO or device in a sample folder must not be read as audio), so what is on top of it
// is the header reading itself, which should cost less than a fifth on top of the read.
// Fixtures: $TONVIK_FIXTURES, else shared/fixtures beside the checkout.
#include "AudioFixtureFiles.h"
#include "Core/AudioFiles/AudioHeaders.h"
#include "Scan/Samples/SampleHead.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
struct Sample
{
    std::string path;
    juce::File file;
    std::size_t prefix = 0; ///< the bytes the growing read ends up with
};

/** How many leading bytes the header read of a file takes: 64 KiB first, then what is asked. */
std::size_t prefixOf (const std::vector<std::uint8_t>& bytes)
{
    auto have = std::min<std::size_t> (bytes.size(), 65536);
    for (;;)
    {
        tonvik::AudioHeader header;
        std::uint64_t needed = 0;
        static const std::uint8_t nothing = 0;
        tonvik::readAudioHeader (bytes.empty() ? &nothing : bytes.data(), have, bytes.size(), header, needed);
        if (needed == 0)
            return have;
        have = static_cast<std::size_t> (needed);
    }
}

const std::vector<Sample>& samples()
{
    static const std::vector<Sample> all = []
    {
        std::vector<Sample> out;
        for (const auto& path : benchfixtures::audioFixtureFiles())
        {
            std::ifstream in (path, std::ios::binary);
            const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
            out.push_back ({ path.string(), juce::File (path.string()), prefixOf (bytes) });
        }
        return out;
    }();
    return all;
}

void bareReads (std::vector<char>& buffer)
{
    for (const auto& sample : samples())
    {
        const int fd = ::open (sample.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat facts {};
        benchmark::DoNotOptimize (::fstat (fd, &facts));
        benchmark::DoNotOptimize (::read (fd, buffer.data(), sample.prefix));
        ::close (fd);
    }
}

void headerReads()
{
    for (const auto& sample : samples())
    {
        tonvik::AudioHeader header;
        benchmark::DoNotOptimize (ProjectScan::readHeadFromFile (sample.file, header));
    }
}

std::vector<char> bufferForPrefixes()
{
    std::size_t largest = 0;
    for (const auto& sample : samples())
        largest = std::max (largest, sample.prefix);
    return std::vector<char> (largest);
}

/** The header readers alone, over the prefixes in memory: what the parsing itself costs. */
void BM_ParseOnly (benchmark::State& state)
{
    std::vector<std::vector<std::uint8_t>> prefixes;
    for (const auto& sample : samples())
    {
        std::ifstream in (sample.path, std::ios::binary);
        std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
        bytes.resize (sample.prefix);
        prefixes.push_back (std::move (bytes));
    }
    if (prefixes.empty())
        state.SkipWithError ("no audio fixtures");
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < prefixes.size(); ++i)
        {
            tonvik::AudioHeader header;
            std::uint64_t needed = 0;
            static const std::uint8_t nothing = 0;
            benchmark::DoNotOptimize (tonvik::readAudioHeader (prefixes[i].empty() ? &nothing : prefixes[i].data(), prefixes[i].size(),
                                                               prefixes[i].size(), header, needed));
        }
    }
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (prefixes.size()));
}

void BM_BareReadOfTheSamePrefixes (benchmark::State& state)
{
    if (samples().empty())
        state.SkipWithError ("no audio fixtures");
    auto buffer = bufferForPrefixes();
    for (auto _ : state)
        bareReads (buffer);
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (samples().size()));
}

void BM_ReadHeadFromFile (benchmark::State& state)
{
    if (samples().empty())
        state.SkipWithError ("no audio fixtures");
    auto buffer = bufferForPrefixes();
    using Clock = std::chrono::steady_clock;
    Clock::duration bare {}, probe {};
    for (auto _ : state)
    {
        // Alternating the two keeps the page cache and the CPU in the same state for both.
        state.PauseTiming();
        auto start = Clock::now();
        bareReads (buffer);
        bare += Clock::now() - start;
        state.ResumeTiming();

        start = Clock::now();
        headerReads();
        probe += Clock::now() - start;
    }
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (samples().size()));
    state.counters["files"] = static_cast<double> (samples().size());
    state.counters["overRead%"] = 100.0 * (std::chrono::duration<double> (probe).count() / std::chrono::duration<double> (bare).count() - 1.0);
    if (samples().empty())
        tonvik::bench::report ({ "audio headers of the shared fixtures", {}, "no audio fixtures (TONVIK_FIXTURES)", std::nullopt });
    else
        tonvik::bench::reportUnder ("audio headers of the shared fixtures", state.counters["overRead%"].value, 20.0, "% on top of the read");
}
} // namespace

BENCHMARK (BM_ParseOnly)->Iterations (1000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BareReadOfTheSamePrefixes)->Iterations (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadHeadFromFile)->Iterations (1000)->Unit (benchmark::kMillisecond);
