// Reading a generated Studio One song of 100 tracks and 2,000 music parts with 100,000 notes
// (20 parts of 50 notes per track, each part's notes in a UBJSON entry of its own) as a scan
// does, against the floor of any reader of it: unzipping every entry once and parsing its XML
// with pugixml or its UBJSON alone. Goal: the read at most 3 times that floor. Each runs 10
// times; the time is per read. Stages show where the time goes.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/StudioOne/StudioOneConversion.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"
#include "Core/Formats/StudioOne/Ubjson.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int trackCount = 100, partsPerTrack = 20, notesPerPart = 50, reads = 10;

// Writes a UBJSON int32: the marker, then four bytes with the highest first, whatever the byte
// order of the machine. A length of 300 becomes 'l' 00 00 01 2C. The type is signed, so lengths
// must stay below 2^31.
void putLength (std::string& out, std::size_t length)
{
    out += 'l';
    for (int i = 3; i >= 0; --i)
        out += static_cast<char> ((length >> (8 * i)) & 0xFF);
}

// An object key in UBJSON has no string marker of its own, only length and characters; a marker
// put before it would break the object. "pitch" takes ten bytes: five for the length, five for the
// text.
void putKey (std::string& out, const std::string& key)
{
    putLength (out, key.size());
    out += key;
}

// Copies the bits into an integer, as the shifts below need one, and writes them highest byte
// first: 2.0 becomes 'D' 40 followed by seven zero bytes.
void putDouble (std::string& out, double value)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    out += 'D';
    for (int i = 7; i >= 0; --i)
        out += static_cast<char> ((bits >> (8 * i)) & 0xFF);
}

// One part's notes as an object with a time format and an array of events. The last note starts at
// 49 * 0.08 = 3.92 and ends at 3.9825, inside the part's length of 4. The array and the object
// have no counts, so the closing brackets at the end are what finishes them.
std::string noteFile (int seed)
{
    std::string out = "{";
    putKey (out, "timeFormat");
    putDouble (out, 2);
    putKey (out, "events");
    out += '[';
    for (int n = 0; n < notesPerPart; ++n)
    {
        out += '{';
        putKey (out, "start");
        putDouble (out, n * 0.08);
        putKey (out, "length");
        putDouble (out, 0.0625);
        putKey (out, "pitch");
        out += 'U';
        // Pitches stay between 36 and 83, which fits the single byte of 'U'. The seed shifts the
        // sequence, so neighbouring parts of a track differ.
        out += static_cast<char> (36 + (seed + n) % 48);
        putKey (out, "velocity");
        putDouble (out, (40 + n) / 127.0);
        out += '}';
    }
    return out + "]}";
}

// Holds the same song twice: as bytes in memory for the floor and the stages, and as a file on
// disk for the full read. The folder lives as long as the object and is deleted with it.
struct Generated
{
    Generated()
    {
        std::string tracks, pool, mixer;
        for (int t = 0; t < trackCount; ++t)
        {
            const auto channel = "{ch" + std::to_string (t) + "}";
            tracks += "<MediaTrack name=\"Track " + std::to_string (t) + "\" mediaType=\"Music\"><UID x:id=\"channelID\" uid=\"" + channel
                    + "\"/><List x:id=\"Events\">";
            for (int p = 0; p < partsPerTrack; ++p)
            {
                // One number ties three places together and must be the same in each. Track 2,
                // part 3 gives 43: the part names clip {m43}, the pool maps {m43} to part43.bin,
                // and the entry of that name holds the notes.
                const auto id = std::to_string (t * partsPerTrack + p);
                tracks += "<MusicPart name=\"Part " + id + "\" start=\"" + std::to_string (p * 4) + "\" length=\"4\" offset=\"0\" timeFormat=\"2\" clipID=\"{m"
                        + id + "}\"/>";
                pool += "<MusicClip mediaID=\"{m" + id + "}\"><Url x:id=\"dataPath\" url=\"media:///Performances/part" + id + ".bin\"/></MusicClip>";
                entries.emplace_back ("Performances/part" + id + ".bin", noteFile (t + p));
            }
            tracks += "</List></MediaTrack>";
            // The mixer channel carries the same uid as the track's channelID, which is the link
            // between the two.
            mixer += "<MusicTrackChannel label=\"Track " + std::to_string (t) + "\" gain=\"0.7\"><UID x:id=\"uniqueID\" uid=\"" + channel
                   + "\"/><Attributes x:id=\"Panner\" panX1=\"0.5\" panMode=\"1\"/></MusicTrackChannel>";
        }
        const std::string bom = "\xEF\xBB\xBF";
        entries.emplace_back ("metainfo.xml", bom + "<MetaInformation><Attribute id=\"Document:Generator\" value=\"Studio One/6.5.2\"/></MetaInformation>");
        entries.emplace_back ("Song/song.xml", bom + "<Song><Attributes x:id=\"Root\"><Attributes x:id=\"timeContext\"><TempoMap x:id=\"tempoMap\">"
                                                     "<TempoMapSegment tempo=\"0.5\" curveType=\"0\"/></TempoMap></Attributes><List x:id=\"Tracks\">"
                                                   + tracks + "</List></Attributes></Song>");
        entries.emplace_back ("Song/mediapool.xml", bom + "<MediaPool>" + pool + "</MediaPool>");
        entries.emplace_back ("Devices/audiomixer.xml", "<AudioMixer>" + mixer + "</AudioMixer>");

        juce::ZipFile::Builder builder;
        // The streams read the strings in place without a copy, so the entries must stay unchanged
        // until writeToStream is done. The builder takes ownership of each stream. The default
        // time keeps the current date out of the archive.
        for (const auto& [name, content] : entries)
            builder.addEntry (new juce::MemoryInputStream (content.data(), content.size(), false), 6, name, juce::Time());
        juce::MemoryOutputStream out (archive, false);
        builder.writeToStream (out, nullptr);
        // The output stream may grow its block beyond what was written; flush trims it to the real
        // size. Without this, getSize below could count surplus bytes into the file.
        out.flush();
        folder = juce::File::createTempFile ("studioone-bench");
        folder.createDirectory();
        file = folder.getChildFile ("Generated.song");
        file.replaceWithData (archive.getData(), archive.getSize());
    }

    ~Generated() { folder.deleteRecursively(); }

    std::vector<std::pair<std::string, std::string>> entries;
    juce::MemoryBlock archive;
    juce::File folder, file;
};

// Generated on the first call and shared by the benchmarks. The floor and the stages call it ahead
// of their loops, so that the building is not in their times.
const Generated& generated()
{
    static const Generated song;
    return song;
}

void unzipAndParse (benchmark::State& state)
{
    const auto& song = generated();
    for (auto _ : state)
    {
        // The archive is opened anew in each iteration, so reading the zip directory belongs to
        // the floor too.
        juce::MemoryInputStream in (song.archive, false);
        juce::ZipFile zip (in);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (i));
            juce::MemoryBlock bytes;
            entry->readIntoMemoryBlock (bytes);
            // Sends the four XML entries to pugixml and the 2,000 note entries to the UBJSON
            // reader.
            if (zip.getEntry (i)->filename.endsWith (".xml"))
            {
                pugi::xml_document document;
                benchmark::DoNotOptimize (document.load_buffer (bytes.getData(), bytes.getSize(), pugi::parse_full, pugi::encoding_utf8));
            }
            else
                benchmark::DoNotOptimize (tonvik::readUbjson (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()));
        }
    }
}

void readAnyProjectFile (benchmark::State& state)
{
    const SampleChoiceTable noChoices;
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (generated().file, nullptr, &noChoices, {});
        // A failed read may end early; marking the run as an error keeps its time from passing for
        // a fast read.
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
}

// Times one step of the read, chosen by the benchmark's argument. Each step needs the result of
// the one before, so all inputs are prepared once outside the loop and only the chosen step is
// repeated.
void stage (benchmark::State& state)
{
    const auto& archive = generated().archive;
    const auto* bytes = static_cast<const std::uint8_t*> (archive.getData());
    const auto read = tonvik::readStudioOne (bytes, archive.getSize());
    // The conversion below dereferences the document, so a failed read has to end here.
    if (! read.document)
    {
        state.SkipWithError (read.error.c_str());
        return;
    }
    const auto conversion = tonvik::convertStudioOne (*read.document);
    const auto checked = tonvik::readDawProject (*conversion.project);
    for (auto _ : state)
    {
        switch (state.range (0))
        {
            case 0: benchmark::DoNotOptimize (tonvik::readStudioOne (bytes, archive.getSize())); break;
            case 1: benchmark::DoNotOptimize (tonvik::convertStudioOne (*read.document)); break;
            case 2: benchmark::DoNotOptimize (tonvik::readDawProject (*conversion.project)); break;
            default: benchmark::DoNotOptimize (tonvik::toProjectModel (*checked.project, nullptr, {})); break;
        }
    }
    // Indexed by the argument, in the order of the cases above. A new stage needs a case, a label
    // and a wider DenseRange together, or the index would run past the array.
    static constexpr const char* labels[] { "song (read)", "conversion", "check", "model" };
    state.SetLabel (labels[state.range (0)]);
}
} // namespace

BENCHMARK (unzipAndParse)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAnyProjectFile)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (stage)->Unit (benchmark::kMillisecond)->DenseRange (0, 3)->Iterations (reads);
