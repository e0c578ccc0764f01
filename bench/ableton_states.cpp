// Reading the plugin states of the largest real Live set of the shared fixtures as an export
// does, against the floor of any reader of it: loading the file, gunzip and a bare pugixml parse
// of the XML. Each runs the set 50 times; the time is per set and "bytes_per_second" counts the
// uncompressed XML. Goal: the states take at most three times the floor.
#include "Core/Formats/Ableton/LivePluginStates.h"
#include "Core/GzipReader.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <cstdlib>

namespace
{
constexpr int reads = 50;

juce::File largestSet()
{
    const auto* override = std::getenv ("TONVIK_FIXTURES");
    const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
    return fixtures.getChildFile ("ableton-als/dawtool-live8-patch-markers-auto.als");
}

/** The size of the set's unpacked XML, 0 when the set is not there. */
std::size_t xmlBytes()
{
    static const auto size = []
    {
        juce::MemoryBlock packed;
        if (! largestSet().loadFileAsData (packed))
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
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestSet().loadFileAsData (bytes);
        const auto unpacked = tonvik::unpackGzip (bytes.getData(), bytes.getSize());
        pugi::xml_document document;
        auto parsed = document.load_buffer (unpacked.bytes->data(), unpacked.bytes->size(), pugi::parse_full, pugi::encoding_utf8);
        benchmark::DoNotOptimize (parsed);
    }
    countXmlBytes (state);
}

void readAbletonPluginStates (benchmark::State& state)
{
    if (missing (state))
        return;
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestSet().loadFileAsData (bytes);
        auto states = tonvik::readAbletonPluginStates (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        benchmark::DoNotOptimize (states);
    }
    countXmlBytes (state);
}
} // namespace

BENCHMARK (gunzipAndBareParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAbletonPluginStates)->Unit (benchmark::kMillisecond)->Iterations (reads);
