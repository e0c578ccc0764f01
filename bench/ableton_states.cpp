// Reading the plugin states of the largest real Live set of the shared fixtures as an export
// does, against the floor of any reader of it: loading the file, gunzip and a bare pugixml parse
// of the XML. Each runs the set 50 times; the time is per set and "bytes_per_second" counts the
// uncompressed XML. Goal: the states take at most three times the floor.
#include "LargestLiveSet.h"

#include "Core/Formats/Ableton/States/LivePluginStates.h"

namespace
{
constexpr int reads = 50;

/** The size of the set's unpacked XML, 0 when the set is not there. */
std::size_t xmlBytes()
{
    static const auto size = []
    {
        juce::MemoryBlock packed;
        if (! benchfixtures::largestLiveSet().loadFileAsData (packed))
            return std::size_t { 0 };
        const auto unpacked = tonvik::unpackGzip (packed.getData(), packed.getSize());
        return unpacked.bytes ? unpacked.bytes->size() : std::size_t { 0 };
    }();
    return size;
}

bool missing (benchmark::State& state)
{
    if (xmlBytes() != 0)
        return false;
    state.SkipWithError ("the Live set fixture is not on this machine (TONVIK_FIXTURES)");
    return true;
}

void countXmlBytes (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * xmlBytes()));
}

void gunzipAndBareParse (benchmark::State& state)
{
    if (missing (state))
        return;
    benchfixtures::gunzipAndBareParse (state, benchfixtures::largestLiveSet());
    countXmlBytes (state);
}

void readAbletonPluginStates (benchmark::State& state)
{
    if (missing (state))
        return;
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        benchfixtures::largestLiveSet().loadFileAsData (bytes);
        auto states = tonvik::readAbletonPluginStates (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        benchmark::DoNotOptimize (states);
    }
    countXmlBytes (state);
}
} // namespace

BENCHMARK (gunzipAndBareParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAbletonPluginStates)->Unit (benchmark::kMillisecond)->Iterations (reads);
