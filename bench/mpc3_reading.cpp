// Reading an MPC 3 project as a scan does, against the floor of any reader of it: loading the
// file, unpacking the gzip stream and a bare JSON parse of the same bytes. The generated
// project holds about 30 MB of JSON: 200 sequences of 8 tracks and a 16-row clip matrix of 8
// clips a row. Goal: the scan's read at most three times the floor. Each runs 5 times.
#include "../tests/Core/Formats/Mpc/Mpc3Writer.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Mpc/Mpc3Convert.h"
#include "Core/Formats/Mpc/Mpc3Reader.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Data/JsonReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"
#include "ProjectReads.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
namespace w = tonvik::test::mpc3;

// Generates a large project through the writer helpers of the tests, then measures a bare load,
// unpack and parse against a complete scan. The text is built and written once, on the first
// request for the file. The bare parse leaves its time under "floor" for readAnyProjectFile, which
// reports the ratio, so the two depend on their order. stage loads the file into memory and times
// reading, conversion, check and model separately.
constexpr int reads = 5;
constexpr int sequences = 200;
constexpr int tracks = 8;
constexpr int rows = 16;
// With 200 * 8 sequence clips and 16 * 8 matrix clips this gives 1,728 * 165 = 285,120 notes, so
// it is the constant that most directly scales the JSON.
constexpr int notesPerClip = 165;

std::string trackName (int t) { return "Track " + std::to_string (t); }

std::vector<std::string> notes (int seed)
{
    std::vector<std::string> events;
    events.reserve (notesPerClip);
    // The second value runs from 36 to 83 and shifts with the seed: n = 47 with seed 1 wraps to
    // 36. The extra members begin with a comma because they are added after others.
    for (int n = 0; n < notesPerClip; ++n)
        events.push_back (w::note (n * 240, 36 + (n + seed) % 48, 120, "0.75", R"(,"probability":100,"ratchet":1)"));
    return events;
}

std::string generatedMembers()
{
    std::vector<std::string> sequenceTexts;
    for (int s = 0; s < sequences; ++s)
    {
        std::vector<std::string> clips;
        // Clips and the track entries below both take their names from trackName, so the two spell
        // them alike. The seed is s + t, so clip 1 of sequence 0 and clip 0 of sequence 1 hold the
        // same notes.
        for (int t = 0; t < tracks; ++t)
            clips.push_back (w::clip (trackName (t), notes (s + t), R"("startPulses":0,"endPulses":153600,"loop":false)"));
        sequenceTexts.push_back (w::sequence (s + 1, "Sequence " + std::to_string (s + 1), clips,
                                              w::fourFour + R"(,"bpm":120,"tempoEnable":true)"));
    }
    std::vector<std::string> rowTexts;
    for (int r = 0; r < rows; ++r)
    {
        std::vector<std::string> clips;
        for (int t = 0; t < tracks; ++t)
            clips.push_back (w::clip (trackName (t), notes (r + t), R"("startPulses":0,"endPulses":36000,"loop":false)"));
        rowTexts.push_back (R"({"name":"Row )" + std::to_string (r + 1) + R"(","clips":)" + w::array (clips) + "}");
    }
    std::vector<std::string> trackTexts;
    for (int t = 0; t < tracks; ++t)
        trackTexts.push_back (w::track (trackName (t)));
    // The text is a run of members without outer braces, which is the form handed to w::file.
    return R"("version":12,"masterTempoEnabled":true,"masterTempo":120,"sequences":)" + w::array (sequenceTexts)
         + R"(,"sharedClipMatrixData":)" + w::array (rowTexts) + R"(,"tracks":)" + w::array (trackTexts) + R"(,"samples":[])";
}

/** The project written once into the temporary folder. */
const juce::File& projectFile()
{
    static const auto file = []
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench MPC 3");
        // Clears what an earlier run left in the folder before the new project is written.
        folder.deleteRecursively();
        folder.createDirectory();
        const auto bytes = w::file (generatedMembers());
        auto written = folder.getChildFile ("Song.xpj");
        written.replaceWithData (bytes.data(), bytes.size());
        return written;
    }();
    return file;
}

void loadGunzipAndBareParse (benchmark::State& state)
{
    const auto& file = projectFile();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        // loadFileAsData appends to the block it is given, so a new block is needed per iteration;
        // one declared outside the loop would grow with every pass.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto unpacked = tonvik::unpackGzip (bytes.getData(), bytes.getSize());
        const auto* text = reinterpret_cast<const char*> (unpacked.bytes->data());
        // Parsing starts at the first brace, past whatever precedes it. With a brace at offset 40
        // of 1,000 bytes the parser gets 960. The offset is used unchecked, so the unpacked text
        // must contain a brace.
        const auto start = std::string_view (text, unpacked.bytes->size()).find ('{');
        benchmark::DoNotOptimize (tonvik::readJson (text + start, unpacked.bytes->size() - start));
    }
    // The time is taken before the label is made, because the label loads and unpacks the file
    // again.
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Integer division drops the fraction: 30,900,000 bytes show as 30 MB.
    state.SetLabel (std::to_string (tonvik::unpackGzip (bytes.getData(), bytes.getSize()).bytes->size() / 1000000) + " MB unpacked");
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& file = projectFile();
    // The helper runs the benchmark loop on state, and a state can be looped over just once, so no
    // loop may follow here.
    const auto read = tonvik::bench::msPerProjectRead (state, file);
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("MPC 3 project of 30 MB of JSON", read / *floor, 3.0, "x", "loading, gunzip and bare JSON parse");
}

/** Where the time of a read goes. */
void stage (benchmark::State& state)
{
    juce::MemoryBlock bytes;
    projectFile().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto read = tonvik::readMpc3 (data, bytes.getSize());
    // The folder is the same text as in case 1, so the prepared and the timed conversion get the
    // same input.
    const auto conversion = tonvik::convertMpc3 (*read.project, "/bench/Song_[ProjectData]", {});
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readMpc3 (data, bytes.getSize())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertMpc3 (*read.project, "/bench/Song_[ProjectData]", {})); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "read", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

// Has to stay registered ahead of readAnyProjectFile, which otherwise finds no floor and reports
// no ratio.
BENCHMARK (loadGunzipAndBareParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
// With one iteration, a stage's figure is a single pass and not an average.
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (1);
