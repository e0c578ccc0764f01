// Reading an MPC 2 project as a scan does, against the floor of any reader of it: loading its
// files, a bare pugixml parse of the ".xpj", the list and the program, and a bare walk of the
// events of every sequence file. The generated project has 64 sequences of 16 tracks with 200
// notes each (204,800 notes) and one song that plays every sequence once, so the arrangement
// holds them all again. Goal: the scan's read at most three times the floor. Each runs 20 times.
// The sequences are copies of one file, as projects copy sequences whole; a figure of its own
// reads a project whose sequences all differ, each converted on its own.
#include "../tests/Core/Formats/Mpc/MpcWriter.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Mpc/MpcConvert.h"
#include "Core/Formats/Mpc/MpcSequenceFile.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"
#include "ProjectReads.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

namespace
{
namespace w = tonvik::test::mpc;

constexpr int reads = 20;
constexpr int sequences = 64;
constexpr int tracksPerSequence = 16;
constexpr int notesPerTrack = 200;

/** `differing`: each sequence's notes last a pulse longer than those of the one before. */
w::Project generated (bool differing = false)
{
    w::Project p;
    p.list.sequences.clear();
    p.list.songs = { { "Song 1", "False", {} } };
    for (int s = 1; s <= sequences; ++s)
    {
        w::TrackBody head;
        head.tempo (0, 500000).signature (0, 4, 2).bars (0, 8).end();
        std::vector<w::Bytes> bodies { head.bytes };
        for (int t = 0; t < tracksPerSequence; ++t)
        {
            w::TrackBody body;
            body.name (0, "Track " + std::to_string (t)).midiTrack (0, static_cast<std::uint8_t> (t + 1), "Kit");
            for (int n = 0; n < notesPerTrack; ++n)
                body.note (n == 0 ? 0 : 12, static_cast<std::uint8_t> (36 + n % 48), 100, differing ? 10 + s : 10);
            bodies.push_back (body.end().bytes);
        }
        p.data[std::to_string (s) + ".sxq"] = w::smf (96, bodies);
        p.list.sequences.push_back ({ std::to_string (s), "Sequence " + std::to_string (s) });
        p.list.songs[0].steps.push_back ({ std::to_string (s - 1), "1" });
    }
    p.data["Kit.xpm"] = w::bytesOf (w::kitXml());
    return p;
}

/** The project written into the temporary folder. */
juce::File writtenProject (bool differing)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile (differing ? "Tonvik bench MPC differing" : "Tonvik bench MPC");
    folder.deleteRecursively();
    const auto data = folder.getChildFile ("Song_[ProjectData]");
    data.createDirectory();
    const auto p = generated (differing);
    for (const auto& [name, bytes] : p.data)
        data.getChildFile (name).replaceWithData (bytes.data(), bytes.size());
    const auto xal = p.xal();
    data.getChildFile ("All Sequences & Songs.xal").replaceWithData (xal.data(), xal.size());
    const auto xpj = p.xpj();
    auto written = folder.getChildFile ("Song.xpj");
    written.replaceWithData (xpj.data(), xpj.size());
    return written;
}

const juce::File& projectFile()
{
    static const auto file = writtenProject (false);
    return file;
}

bool parsed (const juce::MemoryBlock& bytes)
{
    pugi::xml_document document;
    return document.load_buffer (bytes.getData(), bytes.getSize(), pugi::parse_default, pugi::encoding_utf8);
}

/** Walks every event of a Standard MIDI File without keeping any: delta, status, length. */
std::size_t walkEvents (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    const auto size = block.getSize();
    const auto number = [&] (std::size_t& p)
    {
        std::uint32_t value = 0;
        while (p < size)
        {
            const auto byte = bytes[p++];
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80u) == 0)
                break;
        }
        return value;
    };
    std::size_t events = 0;
    std::size_t p = 14;
    while (p + 8 <= size)
    {
        const std::size_t length = (std::size_t (bytes[p + 4]) << 24) | (std::size_t (bytes[p + 5]) << 16) | (std::size_t (bytes[p + 6]) << 8) | bytes[p + 7];
        auto q = p + 8;
        const auto end = std::min (size, q + length);
        std::uint8_t status = 0;
        while (q < end)
        {
            number (q);
            const auto lead = bytes[q];
            if (lead == 0xFF)
            {
                q += 2;
                q += number (q);
            }
            else if (lead == 0xF0 || lead == 0xF7)
            {
                ++q;
                q += number (q);
            }
            else
            {
                if (lead >= 0x80)
                    status = bytes[q++];
                q += (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
            }
            ++events;
        }
        p = end;
    }
    return events;
}

void loadAndBareParse (benchmark::State& state)
{
    const auto& file = projectFile();
    const auto data = file.getParentDirectory().getChildFile ("Song_[ProjectData]");
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        juce::MemoryBlock xpj, xal, xpm;
        file.loadFileAsData (xpj);
        data.getChildFile ("All Sequences & Songs.xal").loadFileAsData (xal);
        data.getChildFile ("Kit.xpm").loadFileAsData (xpm);
        benchmark::DoNotOptimize (parsed (xpj) && parsed (xal) && parsed (xpm));
        std::size_t events = 0;
        for (int s = 1; s <= sequences; ++s)
        {
            juce::MemoryBlock sequence;
            data.getChildFile (std::to_string (s) + ".sxq").loadFileAsData (sequence);
            events += walkEvents (sequence);
        }
        benchmark::DoNotOptimize (events);
    }
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
}

tonvik::MpcInput benchInput()
{
    const auto p = generated();
    const auto xpj = p.xpj();
    const auto xal = p.xal();
    tonvik::MpcInput input;
    input.project = *tonvik::readMpcProject (xpj.data(), xpj.size()).file;
    input.list = *tonvik::readMpcSequencesAndSongs (xal.data(), xal.size()).file;
    input.folder = "/bench";
    for (const auto& [name, bytes] : p.data)
        if (const auto number = tonvik::mpcSequenceFileNumber (name))
            input.sequences[*number] = bytes;
        else
            input.programs[name] = bytes;
    return input;
}

/** The check and model that every reader shares, over the same converted tree: not part of the
    goal's floor, but it shows how much of a read they are. */
void sharedSteps (benchmark::State& state)
{
    const auto conversion = tonvik::convertMpc (benchInput(), {});
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto checked = tonvik::readDawProject (*conversion.project);
        benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {}));
    }
    tonvik::bench::remember ("shared", tonvik::bench::msPerIteration (started, state.iterations()));
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& file = projectFile();
    const auto read = tonvik::bench::msPerProjectRead (state, file);
    const auto floor = tonvik::bench::recalled ("floor");
    if (floor)
        tonvik::bench::reportAtMost ("MPC project of 204,800 notes", read / *floor, 3.0, "x", "loading, bare parse and event walk");
    if (const auto shared = tonvik::bench::recalled ("shared"); floor && shared)
        tonvik::bench::report ({ "MPC project of 204,800 notes", "against the floor with the shared check and model",
                                 tonvik::bench::figure (read / (*floor + *shared), 2, "x"), std::nullopt });
}

/** Each sequence file converted on its own; the floor is the same, as is every event count. */
void readDifferingSequences (benchmark::State& state)
{
    static const auto file = writtenProject (true);
    const auto read = tonvik::bench::msPerProjectRead (state, file);
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::report ({ "MPC project of 64 differing sequences", "against the floor",
                                 tonvik::bench::figure (read / *floor, 2, "x"), std::nullopt });
}

/** Where the time of a read goes. */
void stage (benchmark::State& state)
{
    const auto input = benchInput();
    const auto conversion = tonvik::convertMpc (input, {});
    const auto checked = tonvik::readDawProject (*conversion.project);
    const auto& first = input.sequences.begin()->second;
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::mpc::readSequenceWithNotes (first.data(), first.size())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertMpc (input, {})); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "one sequence file", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (loadAndBareParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (sharedSteps)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readDifferingSequences)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (3);
