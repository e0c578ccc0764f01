// Reading FL Studio projects as a scan does, against the floor of any reader of them: loading the
// file, its SHA-256 and splitting the event stream. Two projects: the real one of the shared
// fixtures with the most events, and a generated song of 2,000 patterns of 16 notes on 8
// channels, each placed once. Each runs 50 times; the time is per project. Goal: the scan's read
// takes at most three times the floor.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Formats/FlStudio/FlStudioConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/Sha256.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
constexpr int reads = 50;
// The file name in generatedProject and the text in label spell out 2,000, so a change here has to
// reach both. The playlist stores 20480 + p in two bytes, which limits p to 45055.
constexpr int patterns = 2000;
constexpr int channels = 8;
// Notes start 24 apart, so 16 of them fill 384. The playlist's spacing and item length repeat that
// 384 as literals and must change along with this count.
constexpr int notesPerPattern = 16;

using Bytes = std::vector<std::uint8_t>;

// Writes the low `size` bytes of the value, lowest byte first, and drops the rest: 384 in two
// bytes becomes 80 01.
void put (Bytes& out, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

// The id alone decides the width of the value: one byte below 64, two below 128, otherwise four.
// Ids from 192 up carry a length and go through data instead.
void event (Bytes& out, std::uint8_t id, std::uint32_t value)
{
    out.push_back (id);
    put (out, value, id < 64 ? 1 : id < 128 ? 2 : 4);
}

void data (Bytes& out, std::uint8_t id, const Bytes& bytes)
{
    out.push_back (id);
    // The length goes out seven bits at a time, lowest first, with the top bit set while more
    // follow. The 384 bytes of a pattern's notes give 80 03. The test sits at the end so that an
    // empty block still gets its single zero length byte.
    for (auto size = bytes.size();; size >>= 7)
    {
        out.push_back (static_cast<std::uint8_t> ((size & 0x7f) | (size >= 0x80 ? 0x80 : 0)));
        if (size < 0x80)
            break;
    }
    out.insert (out.end(), bytes.begin(), bytes.end());
}

Bytes utf16 (std::string_view text)
{
    Bytes out;
    for (const char c : text)
        put (out, static_cast<std::uint8_t> (c), 2);
    put (out, 0, 2);
    return out;
}

/** The generated song: 8 plugin channels, 2,000 patterns of 16 notes on two channels each,
    placed one after another. */
Bytes generatedSong()
{
    Bytes stream;
    const std::string_view version = "20.8.4.2576";
    data (stream, 199, Bytes (version.begin(), version.end()));
    event (stream, 156, 128000);
    // Order matters in the stream: event 64 selects the channel that the events after it describe,
    // and event 65 does the same for a pattern.
    for (int c = 0; c < channels; ++c)
    {
        event (stream, 64, static_cast<std::uint32_t> (c));
        event (stream, 21, 2);
        data (stream, 201, utf16 ("Sytrus"));
        data (stream, 203, utf16 ("Channel " + std::to_string (c)));
    }
    // Collected while the patterns are written, then added as one block after the last of them.
    Bytes playlist;
    for (int p = 1; p <= patterns; ++p)
    {
        event (stream, 65, static_cast<std::uint32_t> (p));
        data (stream, 193, utf16 ("Pattern " + std::to_string (p)));
        Bytes notes;
        for (int n = 0; n < notesPerPattern; ++n)
        {
            Bytes note (24, 0);
            const auto position = static_cast<std::uint32_t> (n * 24);
            for (int i = 0; i < 4; ++i)
                note[i] = static_cast<std::uint8_t> (position >> (8 * i));
            note[4] = 0x00, note[5] = 0x40;
            // Even notes use channel p % 8 and odd notes the next one, wrapping round: pattern 7
            // plays on channels 7 and 0.
            note[6] = static_cast<std::uint8_t> ((p + n % 2) % channels);
            note[8] = 24;
            // Keeps pitches within 48 to 83. Pattern 1 starts with 55, then 60.
            note[12] = static_cast<std::uint8_t> (48 + (p * 7 + n * 5) % 36);
            note[18] = 64;
            note[21] = 100;
            notes.insert (notes.end(), note.begin(), note.end());
        }
        data (stream, 224, notes);
        Bytes item (32, 0);
        // Pattern 1 sits at 0 and pattern 2 at 384, where the first ends, so no two items overlap.
        const auto position = static_cast<std::uint32_t> ((p - 1) * 384);
        for (int i = 0; i < 4; ++i)
            item[i] = static_cast<std::uint8_t> (position >> (8 * i));
        item[4] = 0x00, item[5] = 0x50;
        // The pattern number is stored on top of the 20480 held in bytes 4 and 5, low byte first:
        // pattern 2000 gives 22480, bytes D0 57.
        item[6] = static_cast<std::uint8_t> ((20480 + p) & 0xff), item[7] = static_cast<std::uint8_t> ((20480 + p) >> 8);
        item[8] = 0x80, item[9] = 0x01;
        playlist.insert (playlist.end(), item.begin(), item.end());
    }
    data (stream, 233, playlist);

    Bytes file { 'F', 'L', 'h', 'd' };
    // The header length, 6, covers the three two-byte fields that follow.
    put (file, 6, 4);
    put (file, 0, 2);
    put (file, channels, 2);
    put (file, 96, 2);
    file.insert (file.end(), { 'F', 'L', 'd', 't' });
    // The size of the event data comes before the data, which is why the stream is finished first.
    put (file, stream.size(), 4);
    file.insert (file.end(), stream.begin(), stream.end());
    return file;
}

juce::File realProject()
{
    const auto* override = std::getenv ("TONVIK_FIXTURES");
    const auto fixtures = juce::File (override != nullptr ? juce::String (override) : juce::String ("/work/shared/fixtures"));
    return fixtures.getChildFile ("flstudio-flp/pyflp-multi-channel.flp");
}

const juce::File& generatedProject()
{
    // The static makes the first call build and write the song, and later calls reuse that file. A
    // copy left by an earlier run is replaced.
    static const auto file = []
    {
        const auto song = generatedSong();
        auto written = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 2000 patterns.flp");
        written.replaceWithData (song.data(), song.size());
        return written;
    }();
    return file;
}

const juce::File& projectOf (benchmark::State& state)
{
    static const auto real = realProject();
    // The song is generated only when argument 1 asks for it. Both branches are static objects, so
    // the returned reference stays valid.
    return state.range (0) == 0 ? real : generatedProject();
}

// On true the benchmark is already marked as skipped, and the caller must return before its timing
// loop.
bool missing (benchmark::State& state, const juce::File& file)
{
    if (file.existsAsFile())
        return false;
    state.SkipWithError ("the FL Studio fixture is not on this machine (TONVIK_FIXTURES)");
    return true;
}

void label (benchmark::State& state, const juce::File& file)
{
    state.SetLabel (state.range (0) == 0 ? "pyflp-multi-channel.flp" : "2,000 patterns");
    state.counters["bytes"] = static_cast<double> (file.getSize());
}

void loadHashAndSplit (benchmark::State& state)
{
    const auto& file = projectOf (state);
    if (missing (state, file))
        return;
    for (auto _ : state)
    {
        // A new block for each pass, because loadFileAsData appends to what the block already
        // holds.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        benchmark::DoNotOptimize (tonvik::sha256Hex (bytes.getData(), bytes.getSize()));
        benchmark::DoNotOptimize (tonvik::readFlStudio (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()));
    }
    label (state, file);
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& file = projectOf (state);
    if (missing (state, file))
        return;
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        // A failed read is reported as an error, so its time does not stand as a result.
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    label (state, file);
}
/** Where the time of the generated song goes: splitting, conversion, check and model. */
void stage (benchmark::State& state)
{
    const auto song = generatedSong();
    // Each step runs once outside the timed loop, so a case measures its own work on the finished
    // output of the step before. The results are dereferenced directly, so the generated song must
    // stay readable by every step.
    const auto document = *tonvik::readFlStudio (song.data(), song.size()).document;
    const auto conversion = tonvik::convertFlStudio (document, song.data(), song.size(), "/bench", {}, {});
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readFlStudio (song.data(), song.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertFlStudio (document, song.data(), song.size(), "/bench", {}, {})); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // Indexed by the same argument as the switch. A new stage needs a case, a label here and a
    // wider DenseRange below.
    static constexpr const char* labels[] { "event stream", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

// DenseRange includes both ends: 0 is the real project, 1 the generated one. Both benchmarks use
// the same arguments and count, so their times compare pair by pair.
BENCHMARK (loadHashAndSplit)->Unit (benchmark::kMillisecond)->DenseRange (0, 1)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->DenseRange (0, 1)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (5);
