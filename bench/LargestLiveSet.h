#pragma once

// The largest real Live set of the shared fixtures, and the floor of any reader of it: loading
// the file, gunzip and a bare pugixml parse of the XML. One iteration is one read of the set.
// Fixtures: $TONVIK_FIXTURES, else /work/shared/fixtures.

#include "Core/Bytes/GzipReader.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <cstdlib>

namespace benchfixtures
{
inline juce::File largestLiveSet()
{
    const auto* override = std::getenv ("TONVIK_FIXTURES");
    const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
    return fixtures.getChildFile ("ableton-als/dawtool-live8-patch-markers-auto.als");
}

inline void gunzipAndBareParse (benchmark::State& state, const juce::File& set)
{
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        set.loadFileAsData (bytes);
        const auto unpacked = tonvik::unpackGzip (bytes.getData(), bytes.getSize());
        pugi::xml_document document;
        auto parsed = document.load_buffer (unpacked.bytes->data(), unpacked.bytes->size(), pugi::parse_full, pugi::encoding_utf8);
        benchmark::DoNotOptimize (parsed);
    }
}
} // namespace benchfixtures
