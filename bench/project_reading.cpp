// Reading DAWproject archives as a scan does, against the floor of any reader: loading the
// file, unpacking its project.xml and a bare pugixml parse of it. Both run over the same 1,000
// generated archives of 10 tracks, 100 clips and 5,000 notes each.
#include "Core/DawTree/DawProjectArchive.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/ZipReader.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace
{
// These counts multiply to 10 x 10 x 50 = 5,000 notes per archive. The report labels spell out
// 1,000 archives and 5,000 notes, so they have to follow a change here.
constexpr int archives = 1000;
constexpr int tracks = 10;
constexpr int clipsPerTrack = 10;
constexpr int notesPerClip = 50;

// Writes the XML as text, without the program's own model or writer. The variant goes into the
// application version and shifts the note keys, so no two archives have the same content.
std::string projectXml (int variant)
{
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project version=\"1.0\">\n"
                    "  <Application name=\"Bench\" version=\"" + std::to_string (variant) + "\"/>\n"
                    "  <Transport><Tempo id=\"tempo\" unit=\"bpm\" value=\"120\"/>"
                    "<TimeSignature id=\"sig\" numerator=\"4\" denominator=\"4\"/></Transport>\n  <Structure>\n";
    for (int track = 0; track < tracks; ++track)
        t += "    <Track contentType=\"notes\" id=\"t" + std::to_string (track) + "\" name=\"Track " + std::to_string (track)
           + "\"><Channel id=\"c" + std::to_string (track) + "\" role=\"regular\"><Volume id=\"v" + std::to_string (track)
           + "\" unit=\"linear\" value=\"0.8\"/></Channel></Track>\n";
    t += "  </Structure>\n  <Arrangement id=\"a\">\n    <Lanes timeUnit=\"beats\" id=\"l\">\n";
    for (int track = 0; track < tracks; ++track)
    {
        t += "      <Lanes track=\"t" + std::to_string (track) + "\">\n        <Clips>\n";
        for (int clip = 0; clip < clipsPerTrack; ++clip)
        {
            // Clips of a lane follow one another without a gap, at 0, 4, 8 and on to 36 beats.
            t += "          <Clip time=\"" + std::to_string (clip * 4) + "\" duration=\"4\" name=\"Clip " + std::to_string (clip)
               + "\">\n            <Notes>\n";
            // Times run from 0.25 to 15.25 and start again every 16 notes, so they are not in
            // rising order. Keys stay within 36 to 83: note 49 of variant 999 gives 36 + 1048 % 48
            // = 76. Notes 48 and 49 repeat notes 0 and 1 in both time and key.
            for (int note = 0; note < notesPerClip; ++note)
                t += "              <Note time=\"" + std::to_string (note % 16) + ".25\" duration=\"0.25\" channel=\"0\" key=\""
                   + std::to_string (36 + (note + variant) % 48) + "\" vel=\"0.787402\" rel=\"0.5\"/>\n";
            t += "            </Notes>\n          </Clip>\n";
        }
        t += "        </Clips>\n      </Lanes>\n";
    }
    return t + "    </Lanes>\n  </Arrangement>\n</Project>\n";
}

/** The generated archives, written once per run into a temporary folder that is removed at exit. */
class BenchArchives
{
public:
    BenchArchives()
    {
        folder.createDirectory();
        const std::string metadata = "<MetaData><Title>Bench</Title></MetaData>";
        for (int i = 0; i < archives; ++i)
        {
            const auto xml = projectXml (i);
            juce::ZipFile::Builder builder;
            // The builder takes ownership of the stream, and the flag true makes the stream copy
            // the text, so nothing depends on how long xml lives. The 6 is the compression level.
            builder.addEntry (new juce::MemoryInputStream (xml.data(), xml.size(), true), 6, "project.xml", {});
            builder.addEntry (new juce::MemoryInputStream (metadata.data(), metadata.size(), true), 6, "metadata.xml", {});
            const auto file = folder.getChildFile ("Bench " + juce::String (i) + ".dawproject");
            // The stream is closed at the end of each pass, so the archive is complete on disk
            // before a benchmark opens it.
            juce::FileOutputStream out (file);
            builder.writeToStream (out, nullptr);
            files.push_back (file);
        }
    }

    // The folder holds files, so it must be removed recursively here; a plain delete of the path,
    // as the TemporaryFile member does afterwards, cannot remove a filled directory.
    ~BenchArchives() { folder.deleteRecursively(); }

    // Must stay above folder, whose initialiser reads the path from it; members are initialised in
    // the order they are declared.
    juce::TemporaryFile temporary { "tonvik-bench-archives" };
    juce::File folder = temporary.getFile();
    std::vector<juce::File> files;
};

// Generated on the first call and shared by the benchmarks. They call it before they take their
// start time, so the writing is not measured.
const BenchArchives& benchArchives()
{
    static const BenchArchives generated;
    return generated;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Gives the time that readAnyProjectFile is compared with. Loading from disk is part of both, so
// the ratio compares whole reads and not parsing alone.
void unzipAndBareParse (benchmark::State& state)
{
    const auto& files = benchArchives().files;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (const auto& file : files)
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            const auto entry = tonvik::readZipEntry (bytes.getData(), bytes.getSize(), "project.xml");
            if (! entry.bytes)
                state.SkipWithError ("a generated archive did not unpack");
            // A new document for each file, so allocating and freeing the tree is part of the
            // floor. parse_full also keeps comments, declarations and the like, which the default
            // flags drop.
            pugi::xml_document document;
            auto parsed = document.load_buffer (entry.bytes->data(), entry.bytes->size(), pugi::parse_full, pugi::encoding_utf8);
            benchmark::DoNotOptimize (parsed);
        }
    }
    // Counted in files and not in passes: three iterations are 3,000 files, which the rate flag
    // divides by the elapsed time.
    state.counters["files/s"] = benchmark::Counter (static_cast<double> (state.iterations() * files.size()), benchmark::Counter::kIsRate);
    // Seconds for one pass over the 1,000 archives, stored under the name that readAnyProjectFile
    // recalls.
    tonvik::bench::remember ("floor", secondsSince (started) / (double) state.iterations());
}

void readAnyProjectFile (benchmark::State& state)
{
    const auto& files = benchArchives().files;
    const SampleChoiceTable noChoices;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (const auto& file : files)
        {
            auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
            if (! result.error.empty())
                state.SkipWithError (result.error.c_str());
            benchmark::DoNotOptimize (result);
        }
    }
    state.counters["files/s"] = benchmark::Counter (static_cast<double> (state.iterations() * files.size()), benchmark::Counter::kIsRate);
    const auto seconds = secondsSince (started) / (double) state.iterations();
    // The floor is missing when the bare parse did not run before this, for instance because a
    // filter left it out. The ratio is then skipped and the plain figure below still reported. A
    // floor of 2 s and a read of 7 s give 3.5 against the limit of 5.
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("1,000 archives of 5,000 notes", seconds / *floor, 5.0, "x", "unzip and bare parse");
    tonvik::bench::reportFigure ("1,000 archives of 5,000 notes, read", seconds, "s");
}
/** The stages of one read over the first archive, to show where the time goes. */
void stage (benchmark::State& state)
{
    juce::MemoryBlock bytes;
    benchArchives().files.front().loadFileAsData (bytes);
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    // The inputs of the later stages are made once, before the loop, so a stage times its own step
    // and not the ones before it. data points into bytes, which must stay alive as long as it is
    // used.
    const auto archive = tonvik::readDawProjectArchive (data, bytes.getSize());
    const auto checked = tonvik::readDawProject (*archive.project, &*archive.metadata);
    for (auto _ : state)
    {
        if (state.range (0) == 0)
            benchmark::DoNotOptimize (tonvik::readDawProjectArchive (data, bytes.getSize()));
        else if (state.range (0) == 1)
            benchmark::DoNotOptimize (tonvik::readDawProject (*archive.project, &*archive.metadata));
        else if (state.range (0) == 2)
            benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, &*checked.metadata, {}));
        else
        {
            // The road hands its tree over; each pass needs a tree of its own to take.
            state.PauseTiming();
            // The copy is made with the clock stopped, since the real read has no such copy.
            auto tree = *archive.project;
            state.ResumeTiming();
            benchmark::DoNotOptimize (tonvik::readDawProject (std::move (tree), &*archive.metadata));
            state.PauseTiming();
            // Frees whatever the call left in the tree while the clock is still stopped; otherwise
            // the end of the scope would do it in measured time.
            tree = {};
            state.ResumeTiming();
        }
    }
    // Indexed by the same argument as the branches above. A further stage needs a branch, a label
    // in the same position and a wider DenseRange.
    const char* labels[] = { "archive and XML", "check", "model", "check of a tree handed over" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (stage)->Unit (benchmark::kMicrosecond)->DenseRange (0, 3);
// Has to stay registered before readAnyProjectFile, which needs the floor it stores.
BENCHMARK (unzipAndBareParse)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (3);
