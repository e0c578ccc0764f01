// Reading a Mixcraft project as a scan does, against the floor of any reader of it: a bare walk
// of its blocks, plus the shared check and model steps of the same converted tree. The generated
// project has 200 tracks of 25 MIDI clips of 40 notes each (5,000 clips, 200,000 notes) and a
// marker list of 2,000 tempo records, so every clip looks its tempo up among them. It is read
// 20 times; the time is per read. Goal: the scan's read takes at most three times the floor.
#include "../tests/Core/Formats/Mixcraft/MixcraftWriter.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Mixcraft/MixcraftBlocks.h"
#include "Core/Formats/Mixcraft/MixcraftConversion.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
namespace w = tonvik::test::mixcraft;

constexpr int reads = 20;
constexpr int tracks = 200;
constexpr int clipsPerTrack = 25;
constexpr int notesPerClip = 40;
constexpr int tempoRecords = 2000;

const w::Bytes& projectBytes()
{
    static const auto bytes = []
    {
        // Clips of 2 beats every 4 beats; the tempo changes fall in the gaps between them.
        std::vector<w::Marker> markers { { 0, 120, 4, 4, true, true, "" } };
        for (int r = 1; r < tempoRecords; ++r)
            markers.push_back ({ (4.0 * r - 1) * 500, 100.0 + r % 40, 4, 4, true, false, "Tempo " + std::to_string (r) });
        std::vector<w::Bytes> blocks { w::version (2.0), w::markers (markers) };
        for (int t = 0; t < tracks; ++t)
        {
            blocks.push_back (w::track (false, "Track " + std::to_string (t), 0.8, 0.1));
            blocks.push_back (w::laneInfo());
            blocks.push_back (w::devices ("EisL", { { "Synth " + std::to_string (t) } }));
            for (int c = 0; c < clipsPerTrack; ++c)
            {
                w::MidiClip clip;
                clip.start = 4.0 * c * 500;
                for (int n = 0; n < notesPerClip; ++n)
                {
                    const auto key = static_cast<std::uint8_t> (36 + (n * 7 + t) % 60);
                    clip.events.push_back ({ n * 24.0, 0x90, key, 100 });
                    clip.events.push_back ({ n * 24.0 + 20, 0x80, key, 0 });
                }
                blocks.push_back (w::midiClip (clip));
            }
        }
        return w::file (blocks);
    }();
    return bytes;
}

const juce::File& generatedProject()
{
    static const auto file = []
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench Mixcraft");
        folder.createDirectory();
        auto written = folder.getChildFile ("200 tracks.mx10");
        written.replaceWithData (projectBytes().data(), projectBytes().size());
        return written;
    }();
    return file;
}

void label (benchmark::State& state)
{
    state.counters["bytes"] = static_cast<double> (projectBytes().size());
}

/** Every top-level block visited, as any reader of the file must. */
std::size_t bareWalk (const w::Bytes& bytes)
{
    std::size_t blocks = 0;
    for (std::size_t at = 12; at < bytes.size();)
    {
        tonvik::mixcraft::Block block;
        if (! tonvik::mixcraft::blockAt (bytes.data(), at, bytes.size(), block))
            break;
        ++blocks;
        at = block.next;
    }
    return blocks;
}

/** The floor: what any reader of the file must do, and what every reader shares after it. */
void floorSteps (benchmark::State& state)
{
    const auto& bytes = projectBytes();
    const auto conversion = tonvik::convertMixcraft (*tonvik::readMixcraft (bytes.data(), bytes.size()).document);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (bareWalk (bytes));
        auto checked = tonvik::readDawProject (*conversion.project);
        benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {}));
    }
    label (state);
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& file = generatedProject();
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    label (state);
}

/** Where the time of a read goes: the document, the conversion, then the shared check and model. */
void stage (benchmark::State& state)
{
    const auto& bytes = projectBytes();
    const auto document = *tonvik::readMixcraft (bytes.data(), bytes.size()).document;
    const auto conversion = tonvik::convertMixcraft (document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readMixcraft (bytes.data(), bytes.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertMixcraft (document)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "document", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (floorSteps)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (5);
