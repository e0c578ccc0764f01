// Reading an ACID project as a scan does, against the floor of any reader of it: the bare chunk
// walk plus the shared check and model steps of the same converted tree. The generated project
// has 500 tracks of 20 clips (10,000 clips, a third of them MIDI naming 1,000 sources of 60
// notes, about 200,000 notes in all). Goal: the scan's read takes at most three times the floor.
#include "../tests/Core/Formats/Acid/AcidWriter.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Acid/AcidConversion.h"
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
namespace w = tonvik::test::acid;

constexpr int reads = 10;
constexpr int tracks = 500;
constexpr int clipsPerTrack = 20;
// The 3,500 MIDI clips draw on these in turn, so Source 0 to 499 are named four times and the rest
// three times. With 60 notes each that makes 210,000 clip notes.
constexpr int sources = 1000;
constexpr int notesPerSource = 60;

const w::Bytes& projectBytes()
{
    // Built on the first call and kept for the whole run. The benchmarks call this before their
    // loops, so generating the project never counts as reading time.
    static const auto bytes = []
    {
        std::vector<w::Bytes> sourceChunks;
        for (int s = 0; s < sources; ++s)
        {
            std::vector<w::Event> events;
            // Notes lie end to end, each as long as the step between them. Keys climb from 36 to
            // 83 and start again: note 47 has key 83, note 48 has key 36.
            for (int n = 0; n < notesPerSource; ++n)
                events.push_back ({ static_cast<std::uint32_t> (n * 6144), 0x90, static_cast<std::uint8_t> (36 + n % 48), 100, 6144 });
            sourceChunks.push_back (w::midiSource ("Source " + std::to_string (s), { events, {}, {} }));
        }
        std::vector<w::Bytes> trackLists;
        // Runs on across the tracks instead of starting again in each. Track 0 names Source 0 to
        // 6, track 1 names 7 to 13, and the 1,001st MIDI clip comes back to Source 0.
        int midiClip = 0;
        for (int t = 0; t < tracks; ++t)
        {
            std::vector<w::Clip> clips;
            // The loop's path must stay first, because the audio clips below refer to it as index
            // 0.
            std::vector<w::Bytes> paths { w::pathChunk (2, "C:\\Loops\\Loop " + std::to_string (t) + ".wav") };
            for (int c = 0; c < clipsPerTrack; ++c)
            {
                // The step equals the clip length of 4 * 24576, so a track's clips follow each
                // other without gap or overlap.
                const auto position = static_cast<std::uint64_t> (c) * 4 * 24576;
                if (c % 3 == 0)
                {
                    // The path goes in before the clip, so that size() - 1 is the index of this
                    // very path. A track's seven MIDI clips (c = 0, 3, ... 18) get the indices 1
                    // to 7.
                    paths.push_back (w::pathChunk (4, "Source " + std::to_string (midiClip++ % sources)));
                    clips.push_back ({ position, 4 * 24576, 0, 0, static_cast<int> (paths.size() - 1) });
                }
                else
                    clips.push_back ({ position, 4 * 24576, 0, 0, 0 });
            }
            trackLists.push_back (w::list (w::kTrack, { w::head56 ("Track " + std::to_string (t)), w::list (w::kTrackPaths, paths),
                                                        w::mixerList (0, 0.8f, 0.1f),
                                                        w::list (w::kTrackExtra, { w::clipList (clips) }) }));
        }
        return w::file ({ w::projectChunk (11), w::tempoList (24576, 500000, 4, 4), w::sourceList (sourceChunks),
                          w::list (w::kTracks, trackLists) });
    }();
    return bytes;
}

const juce::File& generatedProject()
{
    static const auto file = []
    {
        // The name is fixed, so a later run replaces the file instead of leaving another one
        // behind.
        auto written = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 500 tracks.acd");
        written.replaceWithData (projectBytes().data(), projectBytes().size());
        return written;
    }();
    return file;
}

void label (benchmark::State& state)
{
    state.counters["bytes"] = static_cast<double> (projectBytes().size());
}

/** The floor: the bare chunk walk, and the check and model that every reader shares after it. */
void floorSteps (benchmark::State& state)
{
    const auto& bytes = projectBytes();
    // Converted once, ahead of the loop: the conversion belongs to the reader under test and must
    // not add to the floor.
    const auto conversion = tonvik::convertAcid (*tonvik::readAcid (bytes.data(), bytes.size()).document);
    for (auto _ : state)
    {
        // A fresh document for each iteration, so that the walk starts with an empty chunk list
        // and not with the chunks of the round before.
        tonvik::AcidDocument document;
        document.bytes = bytes;
        benchmark::DoNotOptimize (tonvik::acid::parseChildren (document, 40, bytes.size(), document.topLevel, 0));
        auto checked = tonvik::readDawProject (*conversion.project);
        benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {}));
    }
    label (state);
}

void readAnyProjectFile (benchmark::State& state)
{
    // Fetched before the loop, which keeps generating and writing the file out of the measured
    // time.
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

/** Where the time of a read goes. */
void stage (benchmark::State& state)
{
    const auto& bytes = projectBytes();
    // Each step's input is prepared here, whichever stage is asked for, so that the loop times one
    // step alone. A step takes the result of the one before it, hence the order.
    const auto document = *tonvik::readAcid (bytes.data(), bytes.size()).document;
    const auto conversion = tonvik::convertAcid (document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readAcid (bytes.data(), bytes.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertAcid (document)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // Indexed by the same argument as the switch, whose default is stage 3. A further stage needs
    // a case, a label and a wider DenseRange together.
    static constexpr const char* labels[] { "document", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

// The goal compares this row with the next: the read's time divided by the floor's.
BENCHMARK (floorSteps)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (3);
