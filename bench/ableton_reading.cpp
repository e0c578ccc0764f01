// Reading the largest real Live set of the shared fixtures as a scan does, against the floor of
// any reader of it: loading the file, gunzip and a bare pugixml parse of the XML. Each runs the
// set 50 times; the time is per set and "bytes_per_second" counts the uncompressed XML. Goal: the
// read at most 1.2 times the floor, ahead of any reader that parses the whole set. Stages show
// where the time goes.
#include "LargestLiveSet.h"

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/XmlReader.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>


namespace
{
constexpr int reads = 50;

/** The set's bytes and its unpacked XML, read once. */
struct SetBytes
{
    SetBytes()
    {
        if (! file.loadFileAsData (packed))
            return;
        auto unpacked = tonvik::unpackGzip (packed.getData(), packed.getSize());
        if (unpacked.bytes)
            xml = std::move (*unpacked.bytes);
    }

    juce::File file = benchfixtures::largestLiveSet();
    juce::MemoryBlock packed;
    std::vector<std::uint8_t> xml;
};

const SetBytes& setBytes()
{
    static const SetBytes bytes;
    return bytes;
}

bool missing (benchmark::State& state)
{
    if (! setBytes().xml.empty())
        return false;
    state.SkipWithError ("the Live set fixture is not on this machine (TONVIK_FIXTURES)");
    return true;
}

/** One iteration is one read of the set, so the time column is milliseconds per set. */
void countXmlBytes (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * setBytes().xml.size()));
}

void gunzipAndBareParse (benchmark::State& state)
{
    if (missing (state))
        return;
    const auto started = tonvik::bench::nowMs();
    benchfixtures::gunzipAndBareParse (state, setBytes().file);
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
    countXmlBytes (state);
}

void readAnyProjectFile (benchmark::State& state)
{
    if (missing (state))
        return;
    const SampleChoiceTable noChoices;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (setBytes().file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("largest shared Live set", tonvik::bench::msPerIteration (started, state.iterations()) / *floor, 1.2,
                                     "x", "gunzip and bare parse");
    countXmlBytes (state);
}

void stage (benchmark::State& state)
{
    if (missing (state))
        return;
    const auto& xml = setBytes().xml;
    const auto tree = tonvik::readXml (xml.data(), xml.size());
    const auto conversion = tonvik::convertAbleton (*tree.root, "/bench/Set.als");
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::unpackGzip (setBytes().packed.getData(), setBytes().packed.getSize())); break;
            case 1: benchmark::DoNotOptimize (tonvik::readXml (xml.data(), xml.size())); break;
            case 2: benchmark::DoNotOptimize (tonvik::convertAbleton (*tree.root, "/bench/Set.als")); break;
            case 3: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "gunzip", "XML", "Live set conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (gunzipAndBareParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 4)->Iterations (reads);
