// Reading a Reason song as a scan does, against the floor of any reader of it: gathering the
// song stream from its blocks and walking its chunks, plus the shared check and model steps of
// the same converted tree. The generated song has 2,000 tracks, half of them with an audio
// lane, 20,000 clips (ten per track) and 200,000 notes (twenty per note clip); each track plays
// a device that feeds a mix channel of its own, and every audio clip plays one short recording
// kept inside the song. It is read 10 times; the time is per read. Goal: the scan's read takes
// at most three times the floor.
#include "../tests/Support/ReasonSongWriter.h"
#include "BenchGoals.h"
#include "ProjectReads.h"
#include "Core/Bytes/BigEndian.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Reason/ReasonContainer.h"
#include "Core/Formats/Reason/ReasonConversion.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
using namespace tonvik::test::reason;

constexpr int reads = 10;
constexpr std::uint32_t tracks = 2000;
constexpr std::uint32_t clipsPerTrack = 10;
constexpr std::uint32_t notesPerClip = 20;

Bytes generatedSong()
{
    std::vector<Bytes> rack, trackForms;
    for (std::uint32_t t = 0; t < tracks; ++t)
    {
        const auto deviceId = 1000 + t;
        const auto channelId = 5000 + t;
        rack.push_back (device (deviceId, "Track " + std::to_string (t), t % 2 == 0 ? "Subtractor" : "Sampler"));
        rack.push_back (device (channelId, "Channel " + std::to_string (t), "X15 Main Mixer Mix Channel",
                                { chunk ("PARM", numberedParameters ({ { 6, 600 }, { 7, 10 } })) }));
        rack.push_back (chunk ("CNCT", cable (channelId, 4, deviceId, 0)));
        rack.push_back (chunk ("CNCT", cable (channelId, 5, deviceId, 1)));

        std::vector<Bytes> clips;
        const bool audio = t % 2 == 1;
        for (std::uint32_t c = 0; c < clipsPerTrack; ++c)
        {
            const auto head = clipHead (c * 61440, 15360, "Clip " + std::to_string (c));
            if (audio)
            {
                clips.push_back (audioClipChunk (head, 0, "Take", 1));
                continue;
            }
            std::vector<NoteData> notes;
            for (std::uint32_t n = 0; n < notesPerClip; ++n)
                notes.push_back ({ n * 768, 700, 36 + (n * 7 + t) % 60, 64 + n % 60 });
            clips.push_back (noteClipChunk (head, notes));
        }
        std::vector<Bytes> children { chunk ("TRDC", trackDevice (deviceId)) };
        if (audio)
            children.push_back (recordingChunk (1, 2, "Take", 120000));
        children.push_back (lane (audio ? 0x5C : 0x59, clips));
        trackForms.push_back (form ("TRFM", children));
    }
    const auto body = join ({ bodyHead(), chunk ("SNGI", songInfo (120000, 4, 4)), form ("RACK", rack), form ("TTCT", trackForms) });
    return simpleSong (body, { { "PROGRAMVERSION", "12.0" } }, { Stream { 2, audioStream (2, 44100, 44100) } });
}

const Bytes& songBytes()
{
    static const auto bytes = generatedSong();
    return bytes;
}

const juce::File& generatedProject()
{
    static const auto file = []
    {
        auto written = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Tonvik bench 2000 tracks.reason");
        written.replaceWithData (songBytes().data(), songBytes().size());
        return written;
    }();
    return file;
}

void label (benchmark::State& state)
{
    state.counters["bytes"] = static_cast<double> (songBytes().size());
}

bool tagIs (const std::uint8_t* at, const char* tag)
{
    return std::memcmp (at, tag, 4) == 0;
}

/** The fewest steps any reader takes: the stream out of its blocks, the song's top level up to
    the body and one pass over the body's chunks, containers entered by stepping over their type. */
std::size_t bareWalk (const Bytes& file)
{
    const auto stream = tonvik::reason::songStream (file.data(), file.size(), 16);
    const auto* song = stream->bytes.data();
    const auto length = stream->bytes.size();
    std::size_t bodyStart = 0, bodyEnd = 0;
    bool embedded = false;
    for (std::size_t at = 12; at + 8 <= length;)
    {
        const auto size = tonvik::readBe32 (song + at + 4);
        if (tagIs (song + at, "FORM") && tagIs (song + at + 8, "REMB"))
            embedded = true;
        else if (tagIs (song + at, "BODY") && embedded)
        {
            bodyStart = at + 8 + 128;
            bodyEnd = at + 8 + size;
            break;
        }
        at += 8 + size + (size & 1);
    }
    std::size_t chunks = 0;
    for (auto at = bodyStart; at + 8 <= bodyEnd; ++chunks)
    {
        const auto size = tonvik::readBe32 (song + at + 4);
        const bool container = tagIs (song + at, "FORM") || tagIs (song + at, "CAT ") || tagIs (song + at, "LIST");
        at += container ? 12 : 8 + size + (size & 1);
    }
    return chunks;
}

const tonvik::XmlNode& convertedTree()
{
    static const auto tree = []
    {
        const auto& bytes = songBytes();
        auto read = tonvik::readReason (bytes.data(), bytes.size());
        return *tonvik::convertReason (*read.document).project;
    }();
    return tree;
}

void floorSteps (benchmark::State& state)
{
    const auto& bytes = songBytes();
    const auto& tree = convertedTree();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (bareWalk (bytes));
        const auto checked = tonvik::readDawProject (tree);
        benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {}));
    }
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
    label (state);
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& file = generatedProject();
    const auto read = tonvik::bench::msPerProjectRead (state, file);
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("song of 2,000 tracks and 200,000 notes", read / *floor, 3.0, "x",
                                     "the stream, the chunk walk, the check and the model");
    label (state);
}

/** Where the time of a read goes: the song's own steps (stream gathering and chunk walk, the
    document, the conversion) and the shared ones (check, model). */
void stage (benchmark::State& state)
{
    const auto& bytes = songBytes();
    auto read = tonvik::readReason (bytes.data(), bytes.size());
    const auto& document = *read.document;
    const auto& tree = convertedTree();
    const auto checked = tonvik::readDawProject (tree);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (bareWalk (bytes)); break;
            case 1: benchmark::DoNotOptimize (tonvik::readReason (bytes.data(), bytes.size())); break;
            case 2: benchmark::DoNotOptimize (tonvik::convertReason (document)); break;
            case 3: benchmark::DoNotOptimize (tonvik::readDawProject (tree)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    static constexpr const char* labels[] { "bare walk", "document", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
    tonvik::bench::reportFigure (std::string ("stage: ") + labels[state.range (0)], tonvik::bench::msPerIteration (started, state.iterations()), "ms");
}
} // namespace

BENCHMARK (floorSteps)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 4)->Iterations (5);
