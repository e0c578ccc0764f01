#pragma once

#include "Support/TestSupport.h"

#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Encoders/Plan/ExportPlan.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace juce
{
inline void PrintTo (const StringArray& lines, std::ostream* out)
{
    *out << "{ \"" << lines.joinIntoString ("\", \"") << "\" }";
}
} // namespace juce

/** Plans, sample files and independent read-backs for the tests of the export files. */
namespace tonvik::test
{
inline juce::File freshDirectory (const char* hint)
{
    return juce::File (freshFolder (hint).string());
}

/** A complete plan at `bpm` in 4/4 with the given tracks. */
inline tonvikExport::Plan planOf (std::vector<tonvikExport::Track> tracks, double bpm = 120)
{
    tonvikExport::Plan plan;
    plan.complete = true;
    plan.baseTempo = bpm;
    plan.numerator = 4;
    plan.denominator = 4;
    plan.tracks = std::move (tracks);
    return plan;
}

/** A note as a clip uses it, in ticks, with a velocity text. */
inline tonvik::UsedNote usedNote (std::int64_t time, std::int64_t duration, int key, std::optional<std::string> velocity = "0.5")
{
    tonvik::UsedNote n;
    n.time = time;
    n.duration = duration;
    n.key = key;
    n.vel = std::move (velocity);
    return n;
}

inline tonvikExport::Note stemNote (double start, double length, int pitch, int velocity = 100, int channel = 0)
{
    tonvikExport::Note note;
    note.start = start;
    note.length = length;
    note.pitch = pitch;
    note.velocity = velocity;
    note.channel = channel;
    return note;
}

inline tonvikExport::Track noteTrack (std::string name, std::vector<tonvikExport::Note> notes)
{
    tonvikExport::Track track;
    track.name = std::move (name);
    track.notes = std::move (notes);
    return track;
}

inline tonvikExport::AudioSection section (double startBeat, double endBeat, double sampleStart, double sampleEnd,
                                           const juce::File& sample)
{
    tonvikExport::AudioSection s;
    s.start = startBeat;
    s.end = endBeat;
    s.sampleStart = sampleStart;
    s.sampleEnd = sampleEnd;
    s.samplePath = sample.getFullPathName().toStdString();
    return s;
}

inline tonvikExport::Track audioTrack (std::string name, std::vector<tonvikExport::AudioSection> sections)
{
    tonvikExport::Track track;
    track.name = std::move (name);
    track.contentType = "audio";
    track.audioSections = std::move (sections);
    return track;
}

/** A 16-bit WAV file whose frame i holds value (i) in every channel. */
template <typename Value>
juce::File wavFile (const juce::File& file, double rate, int channels, int frames, Value&& value)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, (float) value (i));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(), rate, (unsigned int) channels, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    return file;
}

/** A project archive (a zip file, as a DAWproject is) holding one second of a WAV file under
    `entry`, for the samples an export unpacks from its source. */
inline juce::File archiveWithSample (const juce::File& archive, const juce::String& entry)
{
    const auto sample = wavFile (archive.getSiblingFile ("archived.wav"), 48000, 1, 48000, [] (int i) { return (i % 40) / 80.0; });
    juce::ZipFile::Builder builder;
    builder.addFile (sample, 0, entry);
    archive.deleteFile();
    archive.getParentDirectory().createDirectory();
    {
        juce::FileOutputStream out (archive);
        builder.writeToStream (out, nullptr);
    }
    sample.deleteFile();
    return archive;
}

/** A WAV file read whole through the framework: its rate and its frames. */
struct ReadWav
{
    double rate = 0;
    int channels = 0;
    juce::AudioBuffer<float> frames;
};

inline ReadWav readWav (const juce::File& file)
{
    ReadWav out;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return out;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return out;
    out.rate = reader->sampleRate;
    out.channels = (int) reader->numChannels;
    out.frames.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&out.frames, 0, (int) reader->lengthInSamples, 0, true, true);
    return out;
}

/** The events of every track of a Standard MIDI File in the order the file stores them, read
    from its bytes (the framework's reader puts note ends first itself, so it cannot show the
    order written): "on 60 v100 @0", "off 60 @960", "cc 1=64 @960", "meta 81 @0", "end @1920". */
inline std::vector<std::vector<std::string>> storedEvents (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    const std::size_t size = block.getSize();
    const auto word = [&] (std::size_t at) { return (std::uint32_t) bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]; };

    std::vector<std::vector<std::string>> tracks;
    std::size_t at = 14;
    while (at + 8 <= size)
    {
        const auto length = word (at + 4);
        const bool isTrack = std::string (reinterpret_cast<const char*> (bytes + at), 4) == "MTrk";
        std::size_t p = at + 8;
        const std::size_t end = std::min<std::size_t> (size, p + length);
        at = p + length;
        if (! isTrack)
            continue;
        auto& events = tracks.emplace_back();
        long long tick = 0;
        unsigned char status = 0;
        const auto number = [&] { long long v = 0; while (p < end) { const auto b = bytes[p++]; v = v << 7 | (b & 0x7F); if (! (b & 0x80)) break; } return v; };
        while (p < end)
        {
            tick += number();
            if (bytes[p] & 0x80)
                status = bytes[p++];
            const auto when = " @" + std::to_string (tick);
            if (status == 0xFF)
            {
                const int type = bytes[p++];
                const auto skip = number();
                events.push_back (type == 0x2F ? "end" + when : "meta " + std::to_string (type) + when);
                p += (std::size_t) skip;
                continue;
            }
            const int kind = status & 0xF0;
            const int d1 = bytes[p++];
            const int d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : bytes[p++];
            if (kind == 0x90 && d2 > 0)
                events.push_back ("on " + std::to_string (d1) + " v" + std::to_string (d2) + when);
            else if (kind == 0x80 || kind == 0x90)
                events.push_back ("off " + std::to_string (d1) + when);
            else if (kind == 0xB0)
                events.push_back ("cc " + std::to_string (d1) + "=" + std::to_string (d2) + when);
            else
                events.push_back ("status " + std::to_string (kind) + when);
        }
    }
    return tracks;
}

/** Runs the system's Python with a script; its standard output and exit code. */
inline std::pair<std::string, int> runPython (const std::string& script, const juce::StringArray& arguments = {})
{
    juce::StringArray command { "/usr/bin/python3", "-c", juce::String (script) };
    command.addArray (arguments);
    juce::ChildProcess child;
    if (! juce::File ("/usr/bin/python3").existsAsFile() || ! child.start (command, juce::ChildProcess::wantStdOut))
        return { "", -1 };
    const auto output = child.readAllProcessOutput().toStdString();
    child.waitForProcessToFinish (30000);
    return { output, (int) child.getExitCode() };
}

inline bool hasMido()
{
    return runPython ("import mido").second == 0;
}

/** The MIDI file as mido reads it: "type 1 ticks 960", then per track "track N" and one line
    per message with its absolute tick, for example "note_on 60 v100 c0 @960". */
inline std::string midoListing (const juce::File& file)
{
    static const std::string script = R"py(
import sys, mido
f = mido.MidiFile(sys.argv[1])
print("type", f.type, "ticks", f.ticks_per_beat)
for i, track in enumerate(f.tracks):
    print("track", i)
    t = 0
    for m in track:
        t += m.time
        if m.type in ("note_on", "note_off"):
            print(m.type, m.note, "v%d" % m.velocity, "c%d" % m.channel, "@%d" % t)
        elif m.type == "set_tempo":
            print("set_tempo", m.tempo, "@%d" % t)
        elif m.type == "time_signature":
            print("time_signature %d/%d" % (m.numerator, m.denominator), "@%d" % t)
        elif m.type == "control_change":
            print("control_change", m.control, m.value, "c%d" % m.channel, "@%d" % t)
        else:
            print(m.type, "@%d" % t)
)py";
    return runPython (script, { file.getFullPathName() }).first;
}

/** The format facts of a WAV file read by Python from its RIFF chunks, independent of the
    framework: "tag 3 rate 48000 channels 2 bits 32 frames N". */
inline std::string wavHeaderFacts (const juce::File& file)
{
    static const std::string script = R"py(
import sys, struct
data = open(sys.argv[1], "rb").read()
assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
at, fmt, size = 12, None, None
while at + 8 <= len(data):
    name, length = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    if name == b"fmt ":
        fmt = struct.unpack("<HHIIHH", data[at + 8:at + 24])
    elif name == b"data":
        size = length
    at += 8 + length + (length & 1)
tag, channels, rate, _, block, bits = fmt
print("tag", tag, "rate", rate, "channels", channels, "bits", bits, "frames", size // block)
)py";
    const auto [output, code] = runPython (script, { file.getFullPathName() });
    return code == 0 ? juce::String (output).trim().toStdString() : std::string();
}
} // namespace tonvik::test
