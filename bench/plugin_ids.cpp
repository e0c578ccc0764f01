// recoverVst3ClassId for one Tracktion plugin of each family of derived ids, against a bare
// loop over the candidates of both families (the 95 x 95 choices of the first two open bytes of
// a wrapped VST2 id, whose last two follow from a table, and the 62^4 character choices of a
// JUCE-built id, whose last word follows from the hash) that computes only their share of the
// word hash. Goals: at most 3 times that floor, and under 0.2 s per plugin.
#include "Core/PluginStates/Vst3ClassIdRecovery.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{
using tonvik::Vst3ClassIdBytes;

struct Plugin
{
    std::string byteHash, wordHash, name;
};

std::string hex (std::uint32_t value)
{
    char text[9];
    std::snprintf (text, sizeof text, "%X", value);
    return text;
}

Plugin pluginOf (const Vst3ClassIdBytes& id, std::string name)
{
    return { hex (tonvik::classIdByteHash (id, false)), hex (tonvik::classIdWordHash (id)), std::move (name) };
}

const Plugin& wrappedVst2()
{
    static const Plugin plugin = pluginOf ({ 'V', 'S', 'T', 'S', 'y', 'O', 'n', 's', 'y', 'n', 't', 'h', ' ', 'o', 'n', 'e' },
                                           "Synth One");
    return plugin;
}

const Plugin& juceBuilt()
{
    static const Plugin plugin = pluginOf ({ 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'T', 'v', 'k', '3', 'M', 'a', 'n', 'u' },
                                           "Tonvik Test");
    return plugin;
}

/** What the search cannot do without: visit its candidates and compute their word-hash share. */
std::uint32_t wordHashFloor (std::uint32_t wanted)
{
    constexpr std::string_view characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::uint32_t seen = 0;
    for (std::uint32_t a = 32; a <= 126; ++a)
        for (std::uint32_t b = 32; b <= 126; ++b)
            seen += (wanted - a * 29791u - (b << 24) * 961u) == 0;
    for (const char c0 : characters)
        for (const char c1 : characters)
            for (const char c2 : characters)
                for (const char c3 : characters)
                {
                    const auto w2 = (std::uint32_t (c0) << 24) | (std::uint32_t (c1) << 16) | (std::uint32_t (c2) << 8) | std::uint32_t (c3);
                    seen += (wanted - w2 * 31u) == 0;
                }
    return seen;
}

void BM_RecoverAgainstTheFloor (benchmark::State& state)
{
    const auto& plugin = state.range (0) == 0 ? wrappedVst2() : juceBuilt();
    const auto wanted = static_cast<std::uint32_t> (std::stoul (plugin.wordHash, nullptr, 16));
    using Clock = std::chrono::steady_clock;
    Clock::duration floor {}, search {};
    for (auto _ : state)
    {
        auto start = Clock::now();
        benchmark::DoNotOptimize (wordHashFloor (wanted));
        floor += Clock::now() - start;

        start = Clock::now();
        const auto id = tonvik::recoverVst3ClassId (plugin.byteHash, plugin.wordHash, plugin.name);
        search += Clock::now() - start;
        if (! id)
            state.SkipWithError ("the plugin's class id was not found");
        benchmark::DoNotOptimize (id);
    }
    const auto runs = static_cast<double> (state.iterations());
    state.counters["search_ms"] = std::chrono::duration<double, std::milli> (search).count() / runs;
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli> (floor).count() / runs;
    state.counters["ratio"] = std::chrono::duration<double> (search).count() / std::chrono::duration<double> (floor).count();
    const std::string family = state.range (0) == 0 ? "wrapped VST2 id" : "JUCE-built id";
    tonvik::bench::reportAtMost (family + " recovered", state.counters["ratio"].value, 3.0, "x", "the floor");
    tonvik::bench::reportUnder (family + " recovered, time", state.counters["search_ms"].value, 200.0, "ms");
}
} // namespace

BENCHMARK (BM_RecoverAgainstTheFloor)->ArgName ("juceBuilt")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
