// A Bitwig object stream of 1,000,000 objects read into its document, against a bare walk over
// the same bytes that reads each type byte and length and skips the payload without storing
// anything. The reader should stay within 3 times the walk: its tables must cost little more
// than looking at the bytes.
//
// Then a generated project of 20,000 notes in 200 clips and 40 audio clips read 20 times as a
// scan reads it, against the same content as a DAWproject archive read the same way (the tree
// the Bitwig conversion gives, written as its project.xml): the Bitwig read should not be slower.
// "bytes_per_second" counts the project file.
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Bitwig/BitwigReader.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "../tests/Support/BitwigProjectFiles.h"
#include "../tests/Support/BwStreamWriter.h"

#include "BenchGoals.h"
#include "DawProjectCopy.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{
using tonvik::test::bitwig::Bytes;
using tonvik::test::bitwig::StreamWriter;
using W = StreamWriter;

// 999 groups, their 999,000 points and the root make 1,000,000 objects. readBitwig compares
// against a fixed count, so changing either constant means changing that number too.
constexpr int groups = 999;
constexpr int pointsPerGroup = 1000;

/** The root, 999 clip-like groups, and 1,000 automation-point-like objects in each. */
const Bytes& projectStream()
{
    static const Bytes file = []
    {
        const StreamWriter w;
        // 18 is the type byte of an object list. Objects are appended behind it until a null
        // object ends the list, as the walk's case 18 expects.
        Bytes list { 18 };

        for (int g = 0; g < groups; ++g)
        {
            Bytes points { 18 };

            for (int p = 0; p < pointsPerGroup; ++p)
            {
                std::vector<tonvik::test::bitwig::Field> fields { { 687, W::float64 (p * 0.25) },
                                                                  { 655, W::float64 ((p % 100) / 100.0) },
                                                                  { 13726, W::int8 (static_cast<std::uint8_t> (p % 2)) },
                                                                  { 2982, W::float32 (0.0f) } };
                // Twenty points of each group (0, 50, up to 950) carry a text as well, so the
                // objects are not all of one size and the stream holds strings of varying length.
                if (p % 50 == 0)
                    fields.push_back ({ 6, w.text ("Point " + std::to_string (p)) });
                tonvik::test::bitwig::append (points, W::obj (264, fields));
            }

            // Ends this group's list. Without it a reader would take the bytes that follow for
            // another point.
            tonvik::test::bitwig::append (points, W::nullObject());
            tonvik::test::bitwig::append (
                list, W::obj (3472, { { 687, W::float64 (g * 4.0) }, { 38, W::int32 (4) }, { 1, w.text ("Clip " + std::to_string (g)) },
                                      { 2, W::floats4 (0.2f, 0.4f, 0.6f, 1.0f) }, { 3, W::boolean (g % 3 == 0) },
                                      { 4, w.namedReference (1, "project") }, { 543, points } }));
        }

        tonvik::test::bitwig::append (list, W::nullObject());
        return w.file (W::obj (1000, { { 1, w.text ("Bench") }, { 2, list } }), w.meta ({ { "application_version_name", w.text ("5.0") } }));
    }();

    return file;
}

/** Follows the stream's structure without keeping anything of it. */
class BareWalk
{
public:
    // Keeps a pointer into the bytes and no copy, so they must outlive the walk. A walk serves one
    // run, since ok is not set back to true.
    explicit BareWalk (const Bytes& file) : bytes (file.data()), length (file.size()) {}

    bool run()
    {
        std::uint64_t start = 0;
        // Characters 16 to 23 of the header are eight hex digits giving the offset of the root
        // object. Setting bit 0x20 folds capitals to lower case: 0000002A gives 2, then 2 * 16 +
        // 10 = 42.
        for (int i = 16; i < 24; ++i)
            start = start * 16 + static_cast<std::uint64_t> (bytes[i] <= '9' ? bytes[i] - '0' : (bytes[i] | 0x20) - 'a' + 10);
        position = start;
        // Only ok tells whether the walk succeeded; the return value of object() merely separates
        // a null marker from an object. Bytes after the root are not looked at.
        object();
        return ok;
    }

private:
    const std::uint8_t* bytes;
    std::size_t length;
    std::size_t position = 0;
    bool ok = true;

    // Compares with the bytes left instead of adding first, so a huge length cannot overflow. With
    // 10 bytes left, a skip of 20 clears ok and parks position at the end. The subtraction relies
    // on position never being beyond length.
    void skip (std::uint64_t n)
    {
        if (n > length - position)
        {
            ok = false;
            position = length;
            return;
        }
        position += n;
    }

    // Reads a big-endian number and steps over it. When fewer than 4 bytes are left it returns 0,
    // which also ends the field loop in object().
    std::uint32_t u32()
    {
        if (4 > length - position)
        {
            ok = false;
            position = length;
            return 0;
        }
        position += 4;
        return tonvik::readBe32 (bytes + position - 4);
    }

    // Returns 0 at the end of the data. That is no known value type and not the entry marker 1, so
    // value() and its map loop both stop on it.
    std::uint8_t u8()
    {
        if (position >= length)
        {
            ok = false;
            return 0;
        }
        return bytes[position++];
    }

    // The top bit of the length marks text of two bytes per character: 0x80000005 skips 10 bytes,
    // 5 skips 5. The factor is 64-bit so that doubling cannot wrap.
    void string()
    {
        const auto n = u32();
        skip ((n & 0x80000000u) != 0 ? 2ull * (n & 0x7FFFFFFFu) : n);
    }

    /** False for the null marker. */
    bool object()
    {
        // The class id decides the shape. 3 is the null marker, 1 is a reference followed by a
        // 4-byte target, and any other id opens a run of fields, each a nonzero id and a value,
        // closed by id 0.
        const auto classId = u32();
        if (classId == 3 || ! ok)
            return false;
        if (classId == 1)
        {
            skip (4);
            return true;
        }
        // value() can call object() again, so the call depth follows the nesting of the stream. A
        // failure inside still returns true, which is why the loops around object() test ok too.
        while (u32() != 0 && ok)
            value();
        return true;
    }

    // Steps over one value according to its type byte. Fixed sizes are skipped directly, counted
    // arrays by count times element size, and containers by walking their contents.
    void value()
    {
        switch (u8())
        {
            case 1: case 5: skip (1); break;
            case 2: skip (2); break;
            case 3: case 6: case 11: skip (4); break;
            case 4: case 7: skip (8); break;
            case 8: string(); break;
            case 9: object(); break;
            case 10: break;
            case 13: skip (u32()); break;
            // The count is widened before multiplying, so a large one cannot wrap to a small skip.
            case 15: case 23: skip (4ull * u32()); break;
            case 24: skip (8ull * u32()); break;
            // The empty body is intended: object() does the work and returns false at the null
            // marker that ends the list.
            case 18: while (object() && ok) {} break;
            // A map: byte 1 announces an entry of a string key and an object, and any other byte
            // ends it.
            case 20: while (u8() == 1 && ok) { string(); object(); } break;
            case 21: case 22: skip (16); break;
            case 25: for (auto n = u32(); n > 0 && ok; --n) string(); break;
            case 26:
                // Looks ahead without moving. A reference is 8 bytes, class id and target, and is
                // skipped in one go; anything else, including data too short to look at, goes
                // through object(), which notes the failure. A string follows in both cases.
                if (position + 4 <= length && tonvik::readBe32 (bytes + position) == 1)
                    skip (8);
                else
                    object();
                string();
                break;
            // The length of an unknown type cannot be known, so the walk cannot find the next
            // field and gives up.
            default: ok = false; break;
        }
    }
};

void report (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (projectStream().size()));
}

// Wall time since started, divided by the iterations. It has to be called after the loop, with
// started taken after the input was built, or the generation would count as reading.
double secondsPerIteration (const benchmark::State& state, std::chrono::steady_clock::time_point started)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count() / (double) state.iterations();
}

void bareWalk (benchmark::State& state)
{
    const auto& file = projectStream();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        BareWalk walk (file);
        if (! walk.run())
            state.SkipWithError ("the walk lost its way");
        benchmark::ClobberMemory();
    }
    // Leaves the floor for readBitwig, which is registered after this benchmark and divides its
    // own time by it.
    tonvik::bench::remember ("walk", secondsPerIteration (state, started));
    report (state);
}

void readBitwig (benchmark::State& state)
{
    const auto& file = projectStream();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        auto result = tonvik::readBitwig (file.data(), file.size());
        // Checking the object count keeps a reader that stops early from passing as a fast one.
        if (! result.document || result.document->objects.size() != 1000001)
            state.SkipWithError (result.error.empty() ? "not all objects were read" : result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    // The ratio is reported only if the walk has left its time, so running this benchmark alone
    // gives a time but no verdict.
    if (const auto walk = tonvik::bench::recalled ("walk"))
        tonvik::bench::reportAtMost ("object stream of 1,000,000 objects", secondsPerIteration (state, started) / *walk, 3.0, "x",
                                     "the bare walk");
    report (state);
}
//==============================================================================
// A whole project through readAnyProjectFile.

constexpr int projectReads = 20;
// 5 tracks of 40 clips with 100 notes make 200 clips and 20,000 notes; the 2 audio tracks of 20
// clips add 40.
constexpr int noteTracks = 5;
constexpr int clipsPerNoteTrack = 40;
constexpr int notesPerClip = 100;
constexpr int audioTracks = 2;
constexpr int clipsPerAudioTrack = 20;

namespace bw = tonvik::test::bitwig;

// Spreads a clip's notes over ten pitch rows, so notesPerClip should be a multiple of 10 or the
// division drops the rest. The last note starts at 9 * 0.25 + 9 * 0.0625 = 2.8125 and ends inside
// the 4-beat clip.
Bytes noteClip (const StreamWriter& w, int index)
{
    std::vector<Bytes> rows;
    for (int pitch = 0; pitch < 10; ++pitch)
    {
        std::vector<Bytes> notes;
        for (int n = 0; n < notesPerClip / 10; ++n)
            notes.push_back (W::obj (bw::cls::note, { { bw::key::position, W::float64 (n * 0.25 + pitch * 0.0625) }, { bw::key::length, W::float64 (0.25) },
                                                      { bw::key::velocity, W::float64 (0.787402) }, { bw::key::releaseVelocity, W::float64 (0.5) } }));
        // The offsets pitch * 5 run from 0 to 45, below 48, so the ten rows of a clip get ten
        // different keys. Row 3 of clip 40 gives 36 + 55 % 48 = 43.
        rows.push_back (W::obj (bw::cls::pitchRow, { { bw::key::pitch, W::int32 (36 + (pitch * 5 + index) % 48) }, { bw::key::channel, W::int32 (0) },
                                                     { bw::key::items, W::objects (notes) } }));
    }
    const auto content = W::obj (bw::cls::noteContent, { { 1, W::object (W::obj (bw::cls::noteContainer, { { bw::key::lanes, W::objects (rows) } })) } });
    return W::obj (bw::cls::noteClip, { { bw::key::position, W::float64 (index * 4.0) }, { bw::key::length, W::float64 (4) },
                                        { bw::key::clipName, w.text ("Clip " + std::to_string (index)) }, { 1, W::object (content) } });
}

// Builds the clip from the inside out, since each object is embedded as bytes in the one around
// it: file location, sample, stretch, event, lane, clip.
Bytes audioClip (const StreamWriter& w, int index, const std::string& path)
{
    const auto location = W::obj (bw::cls::location, { { bw::key::absolutePath, w.text (path) } });
    // Rate, channel count and duration describe the kick.wav that BenchProjects writes: 4410
    // samples at 44100 Hz are 0.1 seconds.
    const auto sample = W::obj (bw::cls::sample, { { bw::key::sampleRate, W::int32 (44100) }, { bw::key::channels, W::int32 (1) },
                                                   { bw::key::duration, W::float64 (0.1) },
                                                   { 1, W::object (W::obj (bw::cls::fileReference, { { 1, W::object (location) } })) } });
    const auto stretch = W::obj (bw::cls::stretch, { { bw::key::stretchMode, W::int32 (0) },
                                                     { 1, W::object (W::obj (bw::cls::sampleHolder, { { 1, W::object (sample) } })) } });
    const auto event = W::obj (bw::cls::audioEvent, { { bw::key::position, W::float64 (0) }, { bw::key::length, W::float64 (4) },
                                                      { bw::key::audioOffset, W::float64 (0) }, { bw::key::audioPlayStop, W::float64 (0.1) },
                                                      { 1, W::object (stretch) } });
    const auto lane = W::obj (bw::cls::audioLane, { { bw::key::items, W::objects ({ event }) } });
    const auto lanes = W::obj (bw::cls::audioLanes, { { bw::key::lanes, W::objects ({ lane }) } });
    return W::obj (bw::cls::audioClip, { { bw::key::position, W::float64 (index * 4.0) }, { bw::key::length, W::float64 (4) },
                                         { 1, W::object (W::obj (bw::cls::audioContent, { { 1, W::object (lanes) } })) } });
}

Bytes benchProject (const std::string& samplePath)
{
    const StreamWriter w;
    std::vector<Bytes> tracks;
    const auto mixer = W::obj (300, { { bw::key::volume, W::object (W::obj (1217, { { bw::key::parameterValue, W::float64 (0.8) } })) } });

    for (int t = 0; t < noteTracks + audioTracks; ++t)
    {
        // Note tracks come first, so tracks 0 to 4 hold notes and 5 and 6 hold audio.
        const bool audio = t >= noteTracks;
        std::vector<Bytes> clips;
        for (int c = 0; c < (audio ? clipsPerAudioTrack : clipsPerNoteTrack); ++c)
            clips.push_back (audio ? audioClip (w, c, samplePath) : noteClip (w, c));
        tracks.push_back (bw::track (w, "Track " + std::to_string (t), audio ? 1 : 0,
                                     { { bw::key::mixer, W::object (mixer) },
                                       { 1, W::object (W::obj (bw::cls::arrangementClips, { { bw::key::items, W::objects (clips) } })) } }));
    }

    return bw::projectFile (bw::projectRoot (bw::transport(), bw::trackGroup (tracks)));
}

/** Both projects and the sample they play, written once into a temporary folder. */
struct BenchProjects
{
    // The order matters: the sample comes first because the project stores its path, then the
    // Bitwig file, and last the DAWproject made from reading that file.
    BenchProjects()
    {
        folder.createDirectory();
        const auto sample = folder.getChildFile ("kick.wav");
        {
            juce::WavAudioFormat wav;
            juce::AudioBuffer<float> sound (1, 4410);
            sound.clear();
            // The writer owns the stream and completes the file when it is destroyed at the end of
            // this block, before the project is read.
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (sample), 44100.0, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
        }

        const auto bytes = benchProject (sample.getFullPathName().toStdString());
        bitwig.replaceWithData (bytes.data(), bytes.size());

        const SampleChoiceTable noChoices;
        tonvik::XmlNode tree;
        // The last argument receives the converted tree. If the read fails there is nothing to
        // copy, and the DAWproject is not written.
        if (! ProjectScan::readAnyProjectFile (bitwig, nullptr, &noChoices, {}, &tree).error.empty())
            return;

        tonvik::bench::writeDawProjectCopy (tree, dawproject);
    }

    ~BenchProjects() { folder.deleteRecursively(); }

    // Supplies only an unused name, which serves as the folder's name. The members below are
    // initialised from one another, so their order of declaration must stay.
    juce::TemporaryFile temporary { "tonvik-bench-bitwig" };
    juce::File folder = temporary.getFile();
    juce::File bitwig = folder.getChildFile ("Bench.bwproject");
    juce::File dawproject = folder.getChildFile ("Bench.dawproject");
};

const BenchProjects& benchProjects()
{
    static const BenchProjects projects;
    return projects;
}

// Times the read of either project and returns seconds per read. Both must yield 240 clips, so the
// two times stand for the same content.
double readProject (benchmark::State& state, const juce::File& file)
{
    const SampleChoiceTable noChoices;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        if (result.project.clips.size() != noteTracks * clipsPerNoteTrack + audioTracks * clipsPerAudioTrack)
            state.SkipWithError ("the project lost clips");
        benchmark::DoNotOptimize (result);
    }
    // The two files differ in size, so this rate does not compare the formats; the returned time
    // does.
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * file.getSize());
    return secondsPerIteration (state, started);
}

void readBitwigProject (benchmark::State& state)
{
    tonvik::bench::remember ("bitwig project", readProject (state, benchProjects().bitwig));
}

void readSameAsDawProject (benchmark::State& state)
{
    const auto dawproject = readProject (state, benchProjects().dawproject);
    // The Bitwig time is divided by the DAWproject time: 30 ms against 40 ms gives 0.75, within
    // the limit of 1.
    if (const auto bitwig = tonvik::bench::recalled ("bitwig project"))
        tonvik::bench::reportAtMost ("project of 20,000 notes", *bitwig / dawproject, 1.0, "x", "the same as a DAWproject");
}
} // namespace

BENCHMARK (bareWalk)->Unit (benchmark::kMillisecond);
BENCHMARK (readBitwig)->Unit (benchmark::kMillisecond);
// Must stay before readSameAsDawProject, which needs the time remembered here. Both run the same
// fixed number of reads.
BENCHMARK (readBitwigProject)->Unit (benchmark::kMillisecond)->Iterations (projectReads);
BENCHMARK (readSameAsDawProject)->Unit (benchmark::kMillisecond)->Iterations (projectReads);
