// Reading a Sonar project as a scan does, against the floor of any reader of it: the
// recognition, skeleton and index steps alone, plus the shared check and model steps of the
// same converted tree. The generated project has 200 tracks of 25 MIDI clips of 40 notes each
// (5,000 clips, 200,000 notes) and a mixer strip per track with a plugin, a fader and a pan.
// It is read 20 times; the time is per read. Goal: the scan's read takes at most three times
// the floor.
#include "../tests/Core/Formats/Sonar/SonarWriter.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Sonar/SonarConversion.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
namespace w = tonvik::test::sonar;

constexpr int reads = 20;
constexpr int tracks = 200;
constexpr int clipsPerTrack = 25;
constexpr int notesPerClip = 40;

const w::Bytes& projectBytes()
{
    static const auto bytes = []
    {
        w::Project project;
        for (int t = 0; t < tracks; ++t)
        {
            w::Track track { "Track " + std::to_string (t), {} };
            for (int c = 0; c < clipsPerTrack; ++c)
            {
                w::MidiClip clip;
                clip.start = c * 3840;
                clip.name = "Clip " + std::to_string (c);
                for (int n = 0; n < notesPerClip; ++n)
                    clip.events.push_back (w::note (n * 96, static_cast<std::uint8_t> (36 + (n * 7 + t) % 60), 100, 90));
                track.clips.push_back (w::midiRecord (clip));
            }
            project.tracks.push_back (std::move (track));
            const auto number = static_cast<std::uint32_t> (t + 1);
            project.strips.push_back ({ "Track " + std::to_string (t), number, { { w::vst2ClassId (1, static_cast<std::uint16_t> (t)), "Comp", 0, {} } }, {}, {} });
            project.parameters.push_back ({ number, 46, 0.7 });
            project.parameters.push_back ({ number, 47, 0.5 });
        }
        return w::write (project);
    }();
    return bytes;
}

const juce::File& generatedProject()
{
    static const auto file = []
    {
        auto written = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 200 tracks.cwp");
        written.replaceWithData (projectBytes().data(), projectBytes().size());
        return written;
    }();
    return file;
}

void label (benchmark::State& state)
{
    state.counters["bytes"] = static_cast<double> (projectBytes().size());
}

/** The floor: what any reader of the file must do, and what every reader shares after it. */
void floorSteps (benchmark::State& state)
{
    const auto& bytes = projectBytes();
    const auto conversion = tonvik::convertSonar (*tonvik::readSonar (bytes.data(), bytes.size()).document);
    for (auto _ : state)
    {
        std::vector<tonvik::SonarIndexEntry> entries;
        benchmark::DoNotOptimize (tonvik::sonar::readSkeleton (bytes.data(), bytes.size(), entries));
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

/** Where the time of a read goes: the format's own skeleton and document, the conversion, then
    the shared check and model. */
void stage (benchmark::State& state)
{
    const auto& bytes = projectBytes();
    const auto document = *tonvik::readSonar (bytes.data(), bytes.size()).document;
    const auto conversion = tonvik::convertSonar (document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0:
            {
                std::vector<tonvik::SonarIndexEntry> entries;
                benchmark::DoNotOptimize (tonvik::sonar::readSkeleton (bytes.data(), bytes.size(), entries));
                break;
            }
            case 1: benchmark::DoNotOptimize (tonvik::readSonar (bytes.data(), bytes.size())); break;
            case 2: benchmark::DoNotOptimize (tonvik::convertSonar (document)); break;
            case 3: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "skeleton", "document", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (floorSteps)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 4)->Iterations (5);
