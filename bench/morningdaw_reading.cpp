// Reading a MorningDAW project as a scan does, against the floor of any reader of it: parsing
// its JSON text. The generated song has 64 tracks and 20,000 cells: one studio pattern of 16
// cells per track, the rest in 16 tracker patterns of 64 rows played in order; 2,000
// arrangement clips place the studio patterns, so about 51,000 notes in all. It is read 50
// times; the time is per read. Goal: the scan's read takes at most three times the floor.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/MorningDaw/MorningDawConversion.h"
#include "Core/Formats/MorningDaw/MorningDawReader.h"
#include "Core/Data/JsonReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
// Assembles a song as JSON text by joining strings, then times a plain JSON parse and a full scan
// of it. Small helpers write one cell or one array, and generatedSong nests them into a single
// document. songText keeps that document for the life of the process; the parse and the stages
// work on it in memory, while the scan gets a copy written to the temporary folder. The two times
// are reported side by side, without computing their ratio here.
constexpr int reads = 50;
constexpr int tracks = 64;
constexpr int cells = 20000;
constexpr int studioRows = 16;
constexpr int studioCells = tracks * studioRows;
constexpr int trackerPatterns = 16;
constexpr int trackerRows = 64;
constexpr int arrangementClips = 2000;

// The track goes in as a zero-based index, not as one of the ids from 100 up that the song lists.
// The modulus keeps the second number of "tm" within 0 to 65535: row 15 gives 61485, row 16 wraps
// to 48.
std::string cell (int track, int row, int pitch)
{
    return R"({"t":)" + std::to_string (track) + R"(,"r":)" + std::to_string (row) + R"(,"note":)" + std::to_string (pitch)
         + R"(,"tm":[[0,)" + std::to_string ((row * 4099) % 65536) + R"(,384,)" + std::to_string (60 + row % 60) + "]]}";
}

// Calls make with 0 to count - 1 in order. It must return finished JSON, since nothing is quoted
// or escaped here. A count of 0 gives "[]".
template <typename Make>
std::string list (int count, Make&& make)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        text += make (i);
    }
    return text + "]";
}

std::string generatedSong()
{
    const auto trackIds = list (tracks, [] (int i) { return std::to_string (100 + i); });
    const auto mix = list (tracks, [] (int i)
                           { return R"({"name":"Track )" + std::to_string (i) + R"(","gain":0.8,"pan":0,"color":4278190335})"; });
    const auto patterns = list (trackerPatterns, [] (int p)
    {
        constexpr int trackerCells = cells - studioCells;
        // 20,000 less the 1,024 studio cells leaves 18,976, which is 1,186 for each of 16 patterns
        // with nothing over. The last term spreads a remainder if the constants change.
        const auto count = trackerCells / trackerPatterns + (p < trackerCells % trackerPatterns ? 1 : 0);
        // Track and row both wrap at 64, so in pattern 0 cell 65 returns to track 1, row 1, the
        // place of cell 1, with note 73 instead of 45.
        return R"({"rows":)" + std::to_string (trackerRows) + R"(,"cells":)"
             + list (count, [p] (int c) { return cell ((c + p) % tracks, c % trackerRows, 38 + (c * 7 + p) % 60); }) + "}";
    });
    const auto order = list (trackerPatterns, [] (int p) { return std::to_string (p); });
    const auto studio = list (tracks, [] (int t)
    {
        // Pattern t has the id t + 1 and names its track by the id 100 + t, while its cells carry
        // the index t. The clips below refer to the pattern id, so both places must keep the same
        // + 1.
        return R"({"id":)" + std::to_string (t + 1) + R"(,"rows":)" + std::to_string (studioRows) + R"(,"track_ids":[)"
             + std::to_string (100 + t) + R"(],"name":"Pattern )" + std::to_string (t) + R"(","cells":)"
             + list (studioRows, [t] (int c) { return cell (t, c, 40 + (c * 5 + t) % 50); }) + "}";
    });
    const auto clips = list (arrangementClips, [] (int i)
    {
        const auto track = i % tracks;
        // Clips start after the 16 * 64 = 1024 rows of the tracker patterns and follow one another
        // without gaps on their track. Clip 65 is on track 1, starts at 1024 + 1 * 16 = 1040 and
        // places pattern 2.
        const auto start = trackerPatterns * trackerRows + (i / tracks) * studioRows;
        return R"({"t":)" + std::to_string (track) + R"(,"start":)" + std::to_string (start) + R"(,"len":)" + std::to_string (studioRows)
             + R"(,"pattern_id":)" + std::to_string (track + 1) + "}";
    });
    return R"({"format":"mdproject","version":4,"songs":[{"bpm":124,"title":"Bench","lpb":4,"track_ids":)" + trackIds + R"(,"track_mix":)"
         + mix + R"(,"patterns":)" + patterns + R"(,"order":)" + order + R"(,"studio_patterns":)" + studio + R"(,"arr_clips":)" + clips
         + "}]}";
}

const std::string& songText()
{
    static const auto text = generatedSong();
    return text;
}

const juce::File& generatedProject()
{
    static const auto file = []
    {
        auto written = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 64 tracks.mdproject");
        // The text is plain ASCII without line breaks, so replaceWithText has no line endings to
        // convert and the file holds the same bytes as songText.
        written.replaceWithText (songText());
        return written;
    }();
    return file;
}

void label (benchmark::State& state)
{
    state.counters["bytes"] = static_cast<double> (songText().size());
}

void readJson (benchmark::State& state)
{
    const auto& text = songText();
    for (auto _ : state)
        benchmark::DoNotOptimize (tonvik::readJson (text.data(), text.size()));
    label (state);
}

void readAnyProjectFile (benchmark::State& state)
{
    // Fetching the file here writes it on first use, before the loop's timing starts.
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

/** Where the time of a read goes: the document, the conversion, the check and the model. */
void stage (benchmark::State& state)
{
    const auto& text = songText();
    // These three results are worked out for whichever stage is chosen, outside the loop, so case
    // 2 times the check without the reading and conversion it depends on.
    const auto document = *tonvik::readMorningDaw (text.data(), text.size()).document;
    const auto conversion = tonvik::convertMorningDaw (document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readMorningDaw (text.data(), text.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertMorningDaw (document)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // Indexed by the benchmark argument, so the entries keep the order of the switch cases and
    // DenseRange must stay within 0 to 3.
    static constexpr const char* labels[] { "document", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (readJson)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (5);
