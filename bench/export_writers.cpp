// The project writers on a generated 100-track plan (ten groups of eight MIDI tracks with 400
// notes each and one audio track with eight clips over four two-second samples, one VST3 state
// per track), against the floor of any writer of the same output:
//   - writeAbletonSet against gzip level 9 of the same set text into a file;
//   - writeDawProject (samples embedded) against a bare zip of the same entries at the same levels.
// Goal: each writer takes at most three times its floor; the "x_floor" counter is the ratio.
//   - writeZip64 of 60,001 tiny entries into a file: goal at most 50 MB above the memory at the
//     start ("rss_mb" counts the growth of the resident set while the archive is written; this
//     benchmark runs first so the peak is its own).
//   - writeLogicProject of a plan without tracks, the templates already parsed: goal under 1 s;
//   - writeLogicWav of 60 s of 44.1 kHz stereo to 48 kHz 24-bit: goal at least 20 times real
//     time ("x_realtime"), beside copying the same WAV bytes ("copy_ms").
//   - a REAPER export (plan and writer) of a Live set of 8,192 notes whose tempo is automated
//     with 1,000 points, each a ramp REAPER gets as 32 steps: goal at most three times reading
//     the set ("notes" counts what the writer wrote).
//   - every target's export road (library load, plan, writer, report, publish) of that set,
//     less the road of a one-clip set, against reading the set: goal at most three times.
//   - plan and writer of each target on a REAPER song of 8,192 notes whose tempo runs through
//     250 and 2,000 linear points (ramps over seconds, which the targets that ramp over beats
//     get as 32 steps each) against reading the song: goal at most three times at 2,000 points.
#include "BenchGoals.h"
#include "ProcessMemory.h"
#include "TempoCourses.h"
#include "WorkFolder.h"

#include "Core/PluginStates/VstPreset.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/DawProject/DawProjectArchive.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Export/Logic/LogicAudioConvert.h"
#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Reaper/ReaperProjectWriter.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Export/Run/DawExportOne.h"
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Writing/ProjectWriter.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace
{
constexpr int groupCount = 10;
constexpr int midiTracksPerGroup = 8;
constexpr int sectionsPerTrack = 4;
constexpr int notesPerSection = 100;
constexpr int audioClipsPerTrack = 8;
constexpr int sampleFiles = 4;
constexpr int zip64Entries = 60001;
constexpr int tempoPoints = 1000;
constexpr int liveTracks = 8;
constexpr int clipsPerLiveTrack = 32;
constexpr int notesPerLiveClip = 32;

const juce::File& workFolder()
{
    static const benchWork::WorkFolder work ("tonvik-export-writers");
    return work.folder;
}

juce::File sampleFile (int i)
{
    const auto file = workFolder().getChildFile ("Samples").getChildFile ("loop" + juce::String (i) + ".wav");

    if (! file.existsAsFile())
    {
        file.getParentDirectory().createDirectory();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 44100, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer (2, 88200);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    return file;
}

tonvik::ExportPluginState vst3State (const std::string& key)
{
    tonvik::VstPreset preset;
    preset.classId = "0123456789ABCDEF0123456789ABCDEF";
    preset.component.assign (1024, 0x5A);
    tonvik::ExportPluginState state;
    state.trackKey = key;
    state.format = "vst3";
    state.stateKind = "vstpreset";
    state.pluginId = "vst3:" + preset.classId;
    state.deviceName = "Effect";
    state.role = "audioFX";
    tonvik::writeVstPreset (preset, state.stateBytes);
    return state;
}

const tonvikExport::Plan& largePlan()
{
    static const auto plan = []
    {
        tonvikExport::Plan p;
        p.complete = true;
        p.baseTempo = 120;
        p.numerator = 4;
        p.denominator = 4;

        for (int g = 0; g < groupCount; ++g)
        {
            tonvikExport::Track group;
            group.name = "Group " + std::to_string (g);
            group.id = "g" + std::to_string (g);
            group.contentType = "tracks";
            p.tracks.push_back (group);

            for (int t = 0; t < midiTracksPerGroup; ++t)
            {
                tonvikExport::Track track;
                track.name = "Keys " + std::to_string (g) + "." + std::to_string (t);
                track.id = group.id + "m" + std::to_string (t);
                track.parent = group.id;
                track.contentType = "notes";

                for (int s = 0; s < sectionsPerTrack; ++s)
                {
                    tonvikExport::MidiSection section;
                    section.start = s * 32;
                    section.end = s * 32 + 32;
                    section.name = "Part " + std::to_string (s);
                    track.midiSections.push_back (section);

                    for (int n = 0; n < notesPerSection; ++n)
                    {
                        tonvikExport::Note note;
                        note.start = s * 32 + n * 0.25;
                        note.length = 0.25;
                        note.pitch = 36 + (n * 7) % 60;
                        note.velocity = 64 + n % 60;
                        note.section = s;
                        track.notes.push_back (note);
                    }
                }

                p.pluginStates.push_back (vst3State (track.id));
                p.tracks.push_back (std::move (track));
            }

            tonvikExport::Track audio;
            audio.name = "Loops " + std::to_string (g);
            audio.id = group.id + "a";
            audio.parent = group.id;
            audio.contentType = "audio";

            for (int c = 0; c < audioClipsPerTrack; ++c)
            {
                tonvikExport::AudioSection section;
                section.start = c * 4;
                section.end = c * 4 + 4;
                section.sampleStart = 0;
                section.sampleEnd = 2;
                section.samplePath = sampleFile ((g + c) % sampleFiles).getFullPathName().toStdString();
                audio.audioSections.push_back (section);
            }

            p.pluginStates.push_back (vst3State (audio.id));
            p.tracks.push_back (std::move (audio));
        }

        return p;
    }();
    return plan;
}

double millisecondsOf (const std::function<void()>& work, int runs = 5)
{
    return benchWork::medianMilliseconds (work, runs);
}

juce::File liveTarget()
{
    const auto file = workFolder().getChildFile ("Song.als");
    file.deleteFile();
    return file;
}

juce::File dawProjectTarget()
{
    const auto file = workFolder().getChildFile ("Song.dawproject");
    file.deleteFile();
    return file;
}

void gzipFloor (const juce::String& text, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::GZIPCompressorOutputStream packed (out, 9, juce::GZIPCompressorOutputStream::windowBitsGZIP);
    const auto utf8 = text.toUTF8();
    packed.write (utf8.getAddress(), std::strlen (utf8.getAddress()));
}

/** The entries of a written archive, in memory, with the level each was written at. */
struct ZipEntries
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
};

ZipEntries entriesOf (const juce::File& archive)
{
    ZipEntries out;
    juce::ZipFile zip (archive);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        juce::MemoryBlock bytes;
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        in->readIntoMemoryBlock (bytes);
        out.entries.emplace_back (zip.getEntry (i)->filename, std::move (bytes));
    }

    return out;
}

void zipFloor (const ZipEntries& zip, const juce::File& file)
{
    file.deleteFile();
    juce::ZipFile::Builder builder;

    for (const auto& [name, bytes] : zip.entries)
    {
        // Samples are stored, the documents and plugin states deflated at level 9, as the writer does.
        const auto level = name.startsWith ("audio/") ? 0 : 9;
        builder.addEntry (new juce::MemoryInputStream (bytes, false), level, name, juce::Time::getCurrentTime());
    }

    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
}

void zip64OfManyEntries (benchmark::State& state)
{
    const auto file = workFolder().getChildFile ("many.zip");
    double growth = 0;

    for (auto _ : state)
    {
        const auto before = statusKb ("VmRSS");
        DawProjectArchive archive (dawProjectZip64Threshold);
        const auto time = juce::Time::getCurrentTime();

        for (int i = 0; i < zip64Entries; ++i)
        {
            const auto text = "state " + std::to_string (i);
            archive.addEntry (std::make_unique<juce::MemoryInputStream> (text.data(), text.size(), true), 9,
                              "plugins/" + juce::String (i) + ".bin", time);
        }

        file.deleteFile();
        juce::FileOutputStream out (file);
        benchmark::DoNotOptimize (archive.writeToStream (out));
        growth = std::max (growth, (statusKb ("VmHWM") - before) / 1024.0);
    }

    state.counters["rss_mb"] = growth;
}

void liveSetAgainstGzip (benchmark::State& state)
{
    const auto& plan = largePlan();
    const auto templateText = abletonSetTemplateText();
    const auto probe = liveTarget();
    writeAbletonSet (plan, probe, templateText);
    juce::MemoryBlock packed;
    probe.loadFileAsData (packed);
    juce::MemoryInputStream packedIn (packed, false);
    juce::GZIPDecompressorInputStream unpacked (&packedIn, false, juce::GZIPDecompressorInputStream::gzipFormat);
    const auto text = unpacked.readEntireStreamAsString();
    const auto floor = millisecondsOf ([&] { gzipFloor (text, workFolder().getChildFile ("floor.gz")); });

    for (auto _ : state)
    {
        const auto result = writeAbletonSet (plan, liveTarget(), templateText);
        benchmark::DoNotOptimize (result);
    }

    const auto writer = millisecondsOf ([&] { writeAbletonSet (plan, liveTarget(), templateText); });
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = writer / floor;
    state.counters["set_mb"] = (double) text.getNumBytesAsUTF8() / 1048576.0;
}

void dawProjectAgainstZip (benchmark::State& state)
{
    const auto& plan = largePlan();
    const auto probe = dawProjectTarget();
    writeDawProject (plan, probe, DawProjectSampleMode::Embed);
    const auto entries = entriesOf (probe);
    const auto floor = millisecondsOf ([&] { zipFloor (entries, workFolder().getChildFile ("floor.zip")); });

    for (auto _ : state)
    {
        const auto result = writeDawProject (plan, dawProjectTarget(), DawProjectSampleMode::Embed);
        benchmark::DoNotOptimize (result);
    }

    const auto writer = millisecondsOf ([&] { writeDawProject (plan, dawProjectTarget(), DawProjectSampleMode::Embed); });
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = writer / floor;
    state.counters["entries"] = (double) entries.entries.size();
}

void logicEmptyPlan (benchmark::State& state)
{
    tonvikExport::Plan plan;
    plan.complete = true;
    plan.baseTempo = 120;
    plan.numerator = 4;
    plan.denominator = 4;
    benchmark::DoNotOptimize (tonvik::logicTemplates());
    int n = 0;

    for (auto _ : state)
    {
        const auto result = writeLogicProject (plan, "Empty", workFolder().getChildFile ("Empty " + juce::String (++n) + ".logicx"));
        benchmark::DoNotOptimize (result);
    }
}

void logicWavConversion (benchmark::State& state)
{
    constexpr double seconds = 60;
    const auto source = workFolder().getChildFile ("minute.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (source.createOutputStream().release(), 44100, 2, 16, {}, 0));
        juce::AudioBuffer<float> buffer (2, 44100);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) i * (float) (c + 1)));
        for (int s = 0; s < (int) seconds; ++s)
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto target = workFolder().getChildFile ("minute-48k.wav");
    const auto copy = workFolder().getChildFile ("minute-copy.wav");
    const auto copyMs = millisecondsOf ([&] { copy.deleteFile(); source.copyFileTo (copy); });

    for (auto _ : state)
        benchmark::DoNotOptimize (writeLogicWav (source, 48000, target, formats));

    const auto convertMs = millisecondsOf ([&] { writeLogicWav (source, 48000, target, formats); });
    state.counters["x_realtime"] = seconds * 1000.0 / convertMs;
    state.counters["copy_ms"] = copyMs;
}
/** A song as a Live set: `trackCount` MIDI tracks of `clipCount` clips with 32 notes each, under
    a tempo that moves through `points` automation points, one every bar, between 90 and 150 BPM. */
juce::File liveSet (int trackCount, int clipCount, int points, const juce::String& name)
{
    const auto file = workFolder().getChildFile (name);
    benchCourses::writeLiveSet (benchCourses::liveTempoSet (trackCount, clipCount, points, notesPerLiveClip), file);
    return file;
}

juce::File tempoMapSet()
{
    return liveSet (liveTracks, clipsPerLiveTrack, tempoPoints, "Tempo map.als");
}

void reaperTempoMapAgainstReading (benchmark::State& state)
{
    const auto source = tempoMapSet();
    const SampleChoiceTable noChoices;
    const auto read = [&] { return ProjectScan::readAnyProjectFile (source, nullptr, &noChoices, {}); };
    const auto probe = read();
    if (! probe.error.empty() || probe.project.tempoChanges.size() < (std::size_t) tempoPoints
        || probe.project.clips.size() != (std::size_t) (liveTracks * clipsPerLiveTrack))
    {
        state.SkipWithError ("the generated set does not read with its tempo points and clips");
        return;
    }
    const auto target = workFolder().getChildFile ("Tempo map.rpp");
    int notes = 0;
    const auto exportOnce = [&]
    {
        const auto plan = tonvikExport::buildArrangementPlan (probe.project, tonvikExport::exportRunSwitches (true));
        target.deleteFile();
        notes = writeReaperProject (plan, target).notesWritten;
    };

    for (auto _ : state)
        exportOnce();

    // Read and export taken in turns, so that a busy machine weighs on both alike; each is
    // timed the second time it runs in a turn, with its data in the caches.
    std::vector<double> readings, writings;
    for (int i = 0; i < 9; ++i)
    {
        benchmark::DoNotOptimize (read());
        readings.push_back (millisecondsOf ([&] { benchmark::DoNotOptimize (read()); }, 1));
        exportOnce();
        writings.push_back (millisecondsOf (exportOnce, 1));
    }
    std::sort (readings.begin(), readings.end());
    std::sort (writings.begin(), writings.end());
    const auto reading = readings[readings.size() / 2];
    const auto writing = writings[writings.size() / 2];
    state.counters["read_ms"] = reading;
    state.counters["export_ms"] = writing;
    state.counters["notes"] = notes;
    tonvik::bench::reportAtMost ("REAPER export of a 1,000-point tempo map", writing / reading, 3.0, "x", "reading the Live set");
}

using tonvikExportRun::Format;

const char* targetName (Format format)
{
    switch (format)
    {
        case Format::abletonLiveSet: return "Live";
        case Format::reaper: return "REAPER";
        case Format::dawProject: return "DAWproject";
        case Format::logicPro: return "Logic";
        case Format::flStudio: return "FL Studio";
    }
    return "?";
}

/** The target's writer on the plan, into a fresh file or package; the notes it wrote. */
int writeTarget (Format format, const tonvikExport::Plan& plan, const juce::File& file)
{
    file.deleteRecursively();
    switch (format)
    {
        case Format::abletonLiveSet: return writeAbletonSet (plan, file, abletonSetTemplateText()).notesWritten;
        case Format::reaper: return writeReaperProject (plan, file).notesWritten;
        case Format::dawProject: return writeDawProject (plan, file, DawProjectSampleMode::Reference).notesWritten;
        case Format::logicPro:
        {
            const auto written = writeLogicProject (plan, "Song", file);
            return written.itemCount - written.audioRegionCount;
        }
        case Format::flStudio: return writeFlStudioProject (plan, file, file.getParentDirectory()).notesWritten;
    }
    return 0;
}

/** Medians of `work` and `reading` taken in turns, so that a busy machine weighs on both alike;
    each is timed the second time it runs in a turn, with its data in the caches. */
std::pair<double, double> inTurns (const std::function<void()>& work, const std::function<void()>& reading, int turns = 9)
{
    std::vector<double> works, readings;
    for (int i = 0; i < turns; ++i)
    {
        reading();
        readings.push_back (millisecondsOf (reading, 1));
        work();
        works.push_back (millisecondsOf (work, 1));
    }
    std::sort (works.begin(), works.end());
    std::sort (readings.begin(), readings.end());
    return { works[works.size() / 2], readings[readings.size() / 2] };
}

/** A song as a REAPER project: `liveTracks` MIDI tracks of `clipsPerLiveTrack` items with
    `notesPerLiveClip` notes each, as the Live set has, under a tempo that runs through
    `points` linear points, one every two seconds, between 90 and 150 BPM. */
juce::File rampCourseProject (int points)
{
    const auto file = workFolder().getChildFile ("Ramps " + juce::String (points) + ".rpp");
    file.replaceWithText (benchCourses::reaperRampCourse (points, liveTracks, clipsPerLiveTrack, notesPerLiveClip));
    return file;
}

void rampCourseAgainstReading (benchmark::State& state, Format format)
{
    const auto points = (int) state.range (0);
    const auto source = rampCourseProject (points);
    const SampleChoiceTable noChoices;
    const auto read = [&] { return ProjectScan::readAnyProjectFile (source, nullptr, &noChoices, {}); };
    const auto probe = read();
    if (! probe.error.empty() || probe.project.tempoChanges.size() < (std::size_t) points)
    {
        state.SkipWithError ("the generated project does not read with its tempo points");
        return;
    }
    const auto target = workFolder().getChildFile (juce::String ("Ramps") + tonvikExportRun::formatExtension (format));
    int notes = 0;
    const auto exportOnce = [&]
    {
        const auto plan = tonvikExport::buildArrangementPlan (probe.project, tonvikExport::exportRunSwitches (true));
        notes = writeTarget (format, plan, target);
    };

    for (auto _ : state)
        exportOnce();

    const auto [writing, reading] = inTurns (exportOnce, [&] { benchmark::DoNotOptimize (read()); }, points > 1000 ? 5 : 9);
    state.counters["read_ms"] = reading;
    state.counters["export_ms"] = writing;
    state.counters["notes"] = notes;
    const auto name = juce::String (targetName (format)) + " export of a " + juce::String (points) + "-point linear tempo course";
    if (points >= 2000)
        tonvik::bench::reportAtMost (name.toStdString(), writing / reading, 3.0, "x", "reading the REAPER project");
    else
        tonvik::bench::reportFigure (name.toStdString() + " against reading it", writing / reading, "x");
}

/** A set stored in a library of its own, as a scan leaves it. */
struct StoredSet
{
    juce::File database;
    std::int64_t projectId = 0;
    TonvikDatabase reader;
};

StoredSet& storedSet (const juce::File& set, const juce::String& folder)
{
    static std::map<juce::String, std::unique_ptr<StoredSet>> stored;
    auto& entry = stored[folder];
    if (entry != nullptr)
        return *entry;
    entry = std::make_unique<StoredSet>();
    entry->database = workFolder().getChildFile (folder).getChildFile ("tonvik.db");
    const SampleChoiceTable noChoices;
    const auto read = ProjectScan::readAnyProjectFile (set, nullptr, &noChoices, {});
    TonvikDatabase writer;
    if (read.error.empty() && writer.open (entry->database, TonvikDatabase::Role::Writer))
    {
        writer.execute ("BEGIN IMMEDIATE");
        ProjectWriter::Result result;
        const auto error = ProjectWriter::write (writer, read.project, result);
        writer.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK");
        if (error.isEmpty())
            entry->projectId = result.projectId;
    }
    if (entry->projectId != 0 && ! entry->reader.open (entry->database, TonvikDatabase::Role::Reader))
        entry->projectId = 0;
    return *entry;
}

tonvikExportRun::Result exportRoad (StoredSet& set, Format format, const juce::File& target)
{
    tonvikExportRun::DawProjectRequest request;
    request.projectId = set.projectId;
    request.name = "Song";
    request.targetFolder = target;
    request.dataFolder = set.database.getParentDirectory();
    request.format = format;
    request.copySamples = false;
    target.deleteRecursively();
    target.createDirectory();
    return tonvikExportRun::exportDawProject (set.reader, request, [] { return false; }, {}, {});
}

void liveTempoMapRoadAgainstReading (benchmark::State& state, Format format)
{
    const auto source = tempoMapSet();
    auto& large = storedSet (source, "tempo map library");
    auto& tiny = storedSet (liveSet (1, 1, 0, "One clip.als"), "one clip library");
    if (large.projectId == 0 || tiny.projectId == 0)
    {
        state.SkipWithError ("the generated sets could not be stored");
        return;
    }
    const auto target = workFolder().getChildFile ("road");
    const auto probe = exportRoad (large, format, target);
    if (probe.error.isNotEmpty() || probe.notesWritten < liveTracks * clipsPerLiveTrack * notesPerLiveClip)
    {
        state.SkipWithError (("the set was not exported whole: " + probe.error).toRawUTF8());
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (exportRoad (large, format, target));

    const SampleChoiceTable noChoices;
    const auto read = [&] { benchmark::DoNotOptimize (ProjectScan::readAnyProjectFile (source, nullptr, &noChoices, {})); };
    const auto [road, reading] = inTurns ([&] { exportRoad (large, format, target); }, read);
    const auto fixed = millisecondsOf ([&] { exportRoad (tiny, format, target); }, 9);
    state.counters["read_ms"] = reading;
    state.counters["road_ms"] = road;
    state.counters["tiny_road_ms"] = fixed;
    state.counters["notes"] = probe.notesWritten;
    tonvik::bench::reportAtMost (std::string (targetName (format)) + " export road of the 1,001-point Live set, less a one-clip set's",
                                 (road - fixed) / reading, 3.0, "x", "reading the set");
}
} // namespace

BENCHMARK (zip64OfManyEntries)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (liveSetAgainstGzip)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (dawProjectAgainstZip)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (logicEmptyPlan)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (logicWavConversion)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (reaperTempoMapAgainstReading)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_CAPTURE (liveTempoMapRoadAgainstReading, reaper, Format::reaper)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (liveTempoMapRoadAgainstReading, live, Format::abletonLiveSet)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (liveTempoMapRoadAgainstReading, dawproject, Format::dawProject)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (liveTempoMapRoadAgainstReading, logic, Format::logicPro)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (liveTempoMapRoadAgainstReading, flstudio, Format::flStudio)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (rampCourseAgainstReading, reaper, Format::reaper)->Arg (250)->Arg (2000)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (rampCourseAgainstReading, live, Format::abletonLiveSet)->Arg (250)->Arg (2000)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (rampCourseAgainstReading, dawproject, Format::dawProject)->Arg (250)->Arg (2000)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (rampCourseAgainstReading, logic, Format::logicPro)->Arg (250)->Arg (2000)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK_CAPTURE (rampCourseAgainstReading, flstudio, Format::flStudio)->Arg (250)->Arg (2000)->Unit (benchmark::kMillisecond)->Iterations (1);
