// Reading the largest tracker module and the largest Renoise song of the shared fixtures as a
// scan does, each against the floor of any reader of it. For the module the floor is the
// module library loading the same bytes and giving the song's length, as a reader that walks
// the rows from the patterns and checks them against that length does (stepping every tick
// silenced, the way a module is read when the walk cannot vouch for it, and rendering it at
// 8000 Hz, the way when the ticks cannot either, are shown beside); for the song it is
// unpacking "Song.xml" and a bare pugixml parse. Each runs 20 times; the time is per file.
// Goal: each read at most 3 times its floor.
#include "BenchGoals.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Renoise/RenoiseConversion.h"
#include "Core/Formats/Tracker/TrackerModule.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <array>
#include <cstdlib>

namespace
{
constexpr int reads = 20;

juce::File fixture (const char* path)
{
    const auto* override = std::getenv ("TONVIK_FIXTURES");
    const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
    return fixtures.getChildFile (path);
}

const juce::File& largestModule()
{
    static const auto file = fixture ("tracker-modules/freedroid-starpaws.mod");
    return file;
}

const juce::File& largestSong()
{
    static const auto file = fixture ("renoise-xrns/xrns2xmod-test_panning_column.xrns");
    return file;
}

bool missing (benchmark::State& state, const juce::File& file)
{
    if (file.existsAsFile())
        return false;
    state.SkipWithError ("the fixture is not on this machine (TONVIK_FIXTURES)");
    return true;
}

void readAnyProjectFile (benchmark::State& state, const juce::File& file)
{
    if (missing (state, file))
        return;
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
}

void moduleRead (benchmark::State& state)
{
    const auto started = tonvik::bench::nowMs();
    readAnyProjectFile (state, largestModule());
    const auto read = tonvik::bench::msPerIteration (started, state.iterations());
    if (const auto floor = tonvik::bench::recalled ("module floor"))
        tonvik::bench::reportAtMost ("largest tracker module", read / *floor, 3.0, "x", "loading it and giving its length");
}
void songRead (benchmark::State& state) { readAnyProjectFile (state, largestSong()); }

void moduleLoadAndRender (benchmark::State& state)
{
    if (missing (state, largestModule()))
        return;
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestModule().loadFileAsData (bytes);
        tonvik::tracker::Module module (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        module.library().set_repeat_count (0);
        std::array<std::int16_t, 4096> sound {};
        std::size_t frames = 0;
        while (const auto rendered = module.library().read (8000, sound.size(), sound.data()))
            frames += rendered;
        benchmark::DoNotOptimize (frames);
    }
}

void moduleLoadAndLength (benchmark::State& state)
{
    if (missing (state, largestModule()))
        return;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestModule().loadFileAsData (bytes);
        tonvik::tracker::Module module (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        module.library().set_repeat_count (0);
        benchmark::DoNotOptimize (module.library().get_duration_seconds());
    }
    tonvik::bench::remember ("module floor", tonvik::bench::msPerIteration (started, state.iterations()));
}

void moduleLoadAndStep (benchmark::State& state)
{
    if (missing (state, largestModule()))
        return;
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestModule().loadFileAsData (bytes);
        tonvik::tracker::Module module (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        module.library().set_repeat_count (0);
        if (auto* interactive = static_cast<openmpt::ext::interactive*> (module.library().get_interface (openmpt::ext::interactive_id)))
        {
            interactive->set_global_volume (0);
            for (std::int32_t c = 0; c < module.library().get_num_channels(); ++c)
                interactive->set_channel_volume (c, 0);
        }
        // Silenced, at one frame a second: every tick is one frame with next to nothing to mix.
        std::array<float, 1> frame {};
        std::size_t ticks = 0;
        while (module.library().read (1, frame.size(), frame.data()) != 0)
            ticks += static_cast<std::size_t> (module.library().get_current_row() >= 0);
        benchmark::DoNotOptimize (ticks);
    }
}

void songUnzipAndBareParse (benchmark::State& state)
{
    if (missing (state, largestSong()))
        return;
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        largestSong().loadFileAsData (bytes);
        auto xml = tonvik::readZipEntry (bytes.getData(), bytes.getSize(), "Song.xml");
        pugi::xml_document document;
        auto parsed = document.load_buffer (xml.bytes->data(), xml.bytes->size(), pugi::parse_full, pugi::encoding_utf8);
        benchmark::DoNotOptimize (parsed);
    }
}
/** Where a song's read goes: unpacking, the XML reader, the whole song reader, the conversion,
    the check and the model conversion with its clip analysis. */
void songStage (benchmark::State& state)
{
    if (missing (state, largestSong()))
        return;
    juce::MemoryBlock bytes;
    largestSong().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto xml = tonvik::readZipEntry (data, bytes.getSize(), "Song.xml");
    const auto read = tonvik::readRenoiseSong (data, bytes.getSize());
    const auto conversion = tonvik::convertRenoise (*read.song);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readZipEntry (data, bytes.getSize(), "Song.xml")); break;
            case 1: benchmark::DoNotOptimize (tonvik::readXml (xml.bytes->data(), xml.bytes->size())); break;
            case 2: benchmark::DoNotOptimize (tonvik::readRenoiseSong (data, bytes.getSize())); break;
            case 3: benchmark::DoNotOptimize (tonvik::convertRenoise (*read.song)); break;
            case 4: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "unzip", "XML", "song reader", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (moduleLoadAndLength)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (moduleLoadAndStep)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (moduleLoadAndRender)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (moduleRead)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (songUnzipAndBareParse)->Unit (benchmark::kMicrosecond)->Iterations (reads);
BENCHMARK (songRead)->Unit (benchmark::kMicrosecond)->Iterations (reads);
BENCHMARK (songStage)->Unit (benchmark::kMicrosecond)->DenseRange (0, 5)->Iterations (reads);
