/*
 * Exercises reading a sample's audio header from streams, files, zip entries in memory and entries
 * of project archives, and carrying the result into a project's sample analyses. The reading
 * functions share one contract: an empty string means the caller's header was filled, other text
 * is the reason it was not. Expected values mostly come from one constant that describes a
 * generated file of 100 stereo frames. Lookups by path have an order to keep: a path is probed
 * into a cache first, and later questions are answered from that cache alone.
 */
#include "Scan/Road/ProjectArchive.h"
#include "Scan/Samples/SampleHead.h"

#include "Core/ArchiveFixtures.h"
#include "Core/AudioFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

/** A memory stream that records the size of every read asked of it and may claim to be longer. */
class RecordingStream final : public juce::InputStream
{
public:
    explicit RecordingStream (Bytes content, std::optional<juce::int64> claimedLength = std::nullopt)
        : bytes (std::move (content)), claimed (claimedLength.value_or (static_cast<juce::int64> (bytes.size())))
    {
    }

    // Sizes as requested, not as delivered, in call order. Tests compare the whole list, so an
    // extra or oversized request fails even when the header comes out right.
    std::vector<int> reads;

    juce::int64 getTotalLength() override { return claimed; }
    bool isExhausted() override { return position >= bytes.size(); }
    juce::int64 getPosition() override { return static_cast<juce::int64> (position); }
    bool setPosition (juce::int64 p) override
    {
        position = static_cast<std::size_t> (p);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        reads.push_back (maxBytes);
        // Goes by the bytes really held, not by the claimed length. With 70000 bytes held and the
        // position at 65536, a request for 100000 delivers 4464, and the next one delivers 0.
        const auto n = std::min<std::size_t> (static_cast<std::size_t> (maxBytes), bytes.size() - position);
        std::memcpy (destination, bytes.data() + position, n);
        position += n;
        return static_cast<int> (n);
    }

private:
    Bytes bytes;
    juce::int64 claimed;
    std::size_t position = 0;
};

juce::File written (const std::string& name, const Bytes& content)
{
    const auto path = freshFolder ("samples") / name;
    writeBytes (path, content);
    return juce::File (path.string());
}

// What `pcmWav ({}, 100)` must yield: 100 frames of 2 channels at 16 bits, so 400 data bytes. It
// also serves as a header filled beforehand, to show that a failed read leaves the caller's value
// alone.
const tonvik::AudioHeader stereo16 { "wav", "pcm", 100, 2, 44100, 16 };

TEST (SampleHead, GrowingReadAsksForExactlyWhatTheHeaderNeeds)
{
    // A fmt chunk 70 KB into the file: beyond the first read of 64 KiB.
    const auto file = wavFile ({ riffChunk ("JUNK", zeros (70000)), riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (400)) });
    RecordingStream stream (file);
    tonvik::AudioHeader header;
    EXPECT_EQ (ProjectScan::readHeadFromStream (stream, "unreadable", header), "");
    EXPECT_EQ (header, stereo16);
    // RIFF header 12, JUNK header 8, its body 70000 and the fmt header 8 make 70028. The first
    // request ends at 65536, still inside JUNK, so the second covers just the 4492 bytes up to the
    // end of the fmt header.
    const int fmtHeaderEnd = 12 + 8 + 70000 + 8;
    // The final 24 are the 16 bytes of the fmt body and the 8 of the data chunk's header, whose
    // size of 400 gives 100 frames at 4 bytes each. The audio data itself is not requested.
    EXPECT_EQ (stream.reads, (std::vector<int> { 65536, fmtHeaderEnd - 65536, 24 }));

    // A header near the start costs one read of at most 64 KiB, however large the file.
    RecordingStream small (pcmWav ({}, 100));
    EXPECT_EQ (ProjectScan::readHeadFromStream (small, "unreadable", header), "");
    EXPECT_EQ (small.reads, (std::vector<int> { 444 }));
}

TEST (SampleHead, StreamShorterThanItSaysEndsInsteadOfLooping)
{
    // The JUNK chunk fits the claimed length, so the walk asks for bytes that never come.
    const auto file = wavFile ({ riffChunk ("JUNK", zeros (150000)), riffChunk ("fmt ", fmtBody ({})) });
    // 70000 bytes are held while 150044 are claimed (12 + 8 + 150000 + 8 + 16). The fmt chunk
    // seems to lie within reach, so only the short read can end the walk; waiting for the claimed
    // length would never finish.
    RecordingStream stream (Bytes (file.begin(), file.begin() + 70000), static_cast<juce::int64> (file.size()));
    tonvik::AudioHeader header = stereo16;
    EXPECT_EQ (ProjectScan::readHeadFromStream (stream, "Eintrag nicht lesbar: x", header), "Eintrag nicht lesbar: x");
    EXPECT_EQ (header, stereo16);
}

TEST (SampleHead, ReadsOnlyRegularFiles)
{
    tonvik::AudioHeader header;
    const auto good = written ("kick.wav", pcmWav ({}, 100));
    EXPECT_EQ (ProjectScan::readHeadFromFile (good, header), "");
    EXPECT_EQ (header, stereo16);

    const auto missing = good.getSiblingFile ("gone.wav");
    EXPECT_EQ (ProjectScan::readHeadFromFile (missing, header), "Datei nicht lesbar: " + ProjectScan::slashPath (missing));
    const auto empty = written ("empty.wav", {});
    EXPECT_EQ (ProjectScan::readHeadFromFile (empty, header), "Datei nicht lesbar: " + ProjectScan::slashPath (empty));

    EXPECT_EQ (ProjectScan::readHeadFromFile (juce::File ("/dev/zero"), header), "Keine gewoehnliche Datei: /dev/zero");
    EXPECT_EQ (ProjectScan::readHeadFromFile (good.getParentDirectory(), header),
               "Keine gewoehnliche Datei: " + ProjectScan::slashPath (good.getParentDirectory()));

    // A FIFO without a writer would block an ordinary open for ever.
    const auto fifo = freshFolder ("fifo") / "sample.wav";
    ASSERT_EQ (mkfifo (fifo.c_str(), 0600), 0);
    // The read runs on a second thread so that this one can keep the time. A future from
    // `std::async` waits for its task when it is destroyed, so leaving the test while the reader
    // still blocks would hang the whole program.
    auto answer = std::async (std::launch::async, [&]
    {
        tonvik::AudioHeader h;
        return ProjectScan::readHeadFromFile (juce::File (fifo.string()), h);
    });
    if (answer.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        // Give the blocked reader a writer so that the test can end, then fail.
        const int writer = ::open (fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // Opening a FIFO for writing with `O_NONBLOCK` fails while nobody has it open or is
        // opening it for reading, so a negative result means there is no reader to release.
        // Otherwise the reader's open returns, and closing this end lets it see the end of the
        // data.
        if (writer >= 0)
            ::close (writer);
        FAIL() << "reading the header of a FIFO blocked";
    }
    EXPECT_EQ (answer.get(), "Keine gewoehnliche Datei: " + fifo.string());
}

TEST (SampleHead, PathTextsNameTheSameFileWhateverTheWorkingDirectory)
{
    // A folder two levels down and the root itself are used as working directories: a path
    // resolved against the working directory would give different files in the two passes.
    const auto deep = freshFolder ("cwd") / "a" / "b";
    fs::create_directories (deep);
    const juce::File folder ("/srv/songs");
    for (const auto& cwd : { deep, fs::path ("/") })
    {
        const WorkingDirectory here (cwd);
        EXPECT_EQ (ProjectScan::fileAtPathText ("/srv/../../x.wav"), juce::File ("/x.wav")) << cwd;
        EXPECT_EQ (ProjectScan::fileAtPathText ("/srv/./a//b/../x.wav"), juce::File ("/srv/a/x.wav")) << cwd;
        EXPECT_EQ (ProjectScan::fileAtPathText ("x.wav"), juce::File()) << cwd;
        // From `/srv/songs/Audio` three steps up reach the root and the fourth stays there.
        // Surplus `..` parts are dropped, neither kept in the path nor treated as an error.
        EXPECT_EQ (ProjectScan::fileBelow (folder, "Audio/../../../../x.wav"), juce::File ("/x.wav")) << cwd;
        EXPECT_EQ (ProjectScan::fileBelow (folder, "../Samples/x.wav"), juce::File ("/srv/Samples/x.wav")) << cwd;
        EXPECT_EQ (ProjectScan::fileBelow (folder, "/elsewhere/x.wav"), juce::File ("/elsewhere/x.wav")) << cwd;
    }
}

TEST (SampleHead, ProbesEachPathOncePerRead)
{
    ProjectScan::ProbeCache cache;
    const auto file = written ("Snare.wav", pcmWav ({}, 100));
    const auto path = file.getFullPathName().toStdString();

    auto probe = ProjectScan::probeSample (path, cache);
    EXPECT_TRUE (probe.exists);
    EXPECT_EQ (probe.header, stereo16);

    // The second ask is answered from the cache: the file is not opened again.
    ASSERT_TRUE (file.deleteFile());
    EXPECT_EQ (ProjectScan::probeSample (path, cache), probe);

    // Paths are compared byte for byte: another spelling is another probe.
    const auto otherCase = file.getSiblingFile ("snare.wav").getFullPathName().toStdString();
    // The file is already deleted here, so the answer is the same on file systems that ignore
    // case: only a wrong match with the cached `Snare.wav` could make it true.
    EXPECT_FALSE (ProjectScan::probeSample (otherCase, cache).exists);

    // A relative path is missing without a look at the disk; a folder is not a file.
    EXPECT_FALSE (ProjectScan::probeSample ("Samples/Snare.wav", cache).exists);
    EXPECT_FALSE (ProjectScan::probeSample (file.getParentDirectory().getFullPathName().toStdString(), cache).exists);

    // A RIFF header of 12 bytes followed by 4 more, too few for a chunk header of 8. The file
    // exists yet has no readable header, and a probe keeps these two facts apart.
    const auto broken = written ("broken.wav", bytesOf ("RIFF0000WAVEjunk"));
    const auto brokenPath = broken.getFullPathName().toStdString();
    probe = ProjectScan::probeSample (brokenPath, cache);
    EXPECT_TRUE (probe.exists);
    EXPECT_FALSE (probe.header.has_value());

    tonvik::AudioHeader header;
    // `path` was deleted above and still yields its header. The failures that follow differ by
    // what the cache holds: a missing file, a file whose header could not be read, or no probe at
    // all, which tells the caller that `probeSample` was not run for that path.
    EXPECT_EQ (ProjectScan::headerFromProbe (cache, path, header), "");
    EXPECT_EQ (header, stereo16);
    EXPECT_EQ (ProjectScan::headerFromProbe (cache, otherCase, header), "Datei fehlt");
    EXPECT_EQ (ProjectScan::headerFromProbe (cache, "Samples/Snare.wav", header), "Datei fehlt");
    EXPECT_EQ (ProjectScan::headerFromProbe (cache, brokenPath, header), "WAV: fmt-Chunk fehlt");
    EXPECT_EQ (ProjectScan::headerFromProbe (cache, "/never/asked.wav", header), "nicht gefragt: /never/asked.wav");
    EXPECT_EQ (header, stereo16);
}

tonvik::Project projectWithSamples (std::initializer_list<std::string> paths)
{
    tonvik::Project project;
    for (const auto& path : paths)
        project.sampleAnalyses.emplace_back (path, tonvik::SampleAnalysis {});
    return project;
}

TEST (SampleHead, AddSampleHeadersWritesValuesOrTheReason)
{
    const auto kick = written ("kick.wav", pcmWav ({ .channels = 1, .rate = 48000 }, 24000)).getFullPathName().toStdString();
    const auto missing = fs::path (kick).parent_path() / "missing.wav";
    auto project = projectWithSamples ({ kick, missing.string(), "huge", "still" });

    ProjectScan::ProbeCache cache;
    ProjectScan::probeSample (kick, cache);
    ProjectScan::probeSample (missing.string(), cache);
    ProjectScan::addSampleHeaders (project, [&] (const std::string& path, tonvik::AudioHeader& header) -> std::string
    {
        // Both made-up headers are reported as read without error, so the refusal has to come from
        // `addSampleHeaders`. 3000000000 exceeds 2147483647, the most a 32-bit rate can hold, and
        // 10 frames at a rate of 0 have no duration.
        if (path == "huge")
            header = { "wav", "pcm", 10, 2, 3000000000ull, 16 };
        else if (path == "still")
            header = { "wav", "pcm", 10, 2, 0, 16 };
        else
            return ProjectScan::headerFromProbe (cache, path, header);
        return {};
    });

    const auto& found = project.sampleAnalyses[0].second;
    EXPECT_EQ (found.headerDuration, tonvik::Value<double>::of (0.5));
    EXPECT_EQ (found.headerChannels, tonvik::Value<std::int32_t>::of (1));
    EXPECT_EQ (found.headerSampleRate, tonvik::Value<std::int32_t>::of (48000));

    // One reason goes to all three values, although `huge` and `still` do name 2 channels: a
    // header is taken whole or not at all.
    const std::pair<std::size_t, std::string> absent[] = {
        { 1, "Datei fehlt" },
        { 2, "Abtastrate zu gross: 3000000000" },
        { 3, "Abtastrate 0" },
    };
    for (const auto& [index, reason] : absent)
    {
        const auto& analysis = project.sampleAnalyses[index].second;
        EXPECT_EQ (analysis.headerDuration, tonvik::Value<double>::none (reason)) << reason;
        EXPECT_EQ (analysis.headerChannels, tonvik::Value<std::int32_t>::none (reason)) << reason;
        EXPECT_EQ (analysis.headerSampleRate, tonvik::Value<std::int32_t>::none (reason)) << reason;
    }
}

TEST (SampleHead, HeaderCalculationIsRecordedOnce)
{
    const auto none = [] (const std::string&, tonvik::AudioHeader&) { return std::string ("Datei fehlt"); };
    const tonvik::CalcRun current { "audio-header", 4 };

    auto project = projectWithSamples ({ "/a.wav" });
    ProjectScan::addSampleHeaders (project, none);
    ProjectScan::addSampleHeaders (project, none);
    EXPECT_EQ (project.calcs, (std::vector<tonvik::CalcRun> { current }));

    // An older version stays beside the current one.
    project.calcs = { { "audio-header", 3 } };
    ProjectScan::addSampleHeaders (project, none);
    // Name and version are matched together, so version 3 does not stand in for 4, and the current
    // run is appended behind it.
    EXPECT_EQ (project.calcs, (std::vector<tonvik::CalcRun> { { "audio-header", 3 }, current }));
}

Bytes sampleArchive()
{
    ZipFixture fixture;
    fixture.entries = {
        { .name = "project.xml", .content = bytesOf ("<Project/>") },
        { .name = "audio/Kick.wav", .content = pcmWav ({}, 100), .method = 0 },
        // Deflated, with its fmt chunk behind 70 KB: read through the entry's stream in pieces.
        { .name = "audio/far.wav", .content = wavFile ({ riffChunk ("JUNK", zeros (70000)), riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (400)) }) },
        { .name = "audio/empty.wav", .content = {} },
    };
    return buildZip (fixture);
}

TEST (SampleHead, HeadersOfZipEntriesInMemory)
{
    const auto bytes = sampleArchive();
    const tonvik::ZipArchiveReader zip (bytes.data(), bytes.size());
    tonvik::AudioHeader header;
    EXPECT_EQ (ProjectScan::readHeadFromZipEntry (zip, "audio/Kick.wav", header), "");
    EXPECT_EQ (header, stereo16);
    EXPECT_EQ (ProjectScan::readHeadFromZipEntry (zip, "audio/far.wav", header), "");
    EXPECT_EQ (ProjectScan::readHeadFromZipEntry (zip, "audio/kick.wav", header),
               "Eintrag nicht im Archiv: audio/kick.wav");
    EXPECT_EQ (ProjectScan::readHeadFromZipEntry (zip, "audio/empty.wav", header), "Audio: zu kurz (0 Bytes)");
}

TEST (SampleHead, HeadersOfProjectArchiveEntries)
{
    const auto project = written ("song.dawproject", sampleArchive());
    tonvik::ProjectArchive archive (std::make_unique<juce::FileInputSource> (project));
    EXPECT_EQ (archive.error(), "");

    tonvik::AudioHeader header;
    EXPECT_EQ (ProjectScan::readHeadFromArchiveEntry (archive, "audio/Kick.wav", header), "");
    EXPECT_EQ (header, stereo16);
    // Cleared because both entries share the same expected header; otherwise the values left from
    // `Kick.wav` would satisfy the next comparison.
    header = {};
    EXPECT_EQ (ProjectScan::readHeadFromArchiveEntry (archive, "audio/far.wav", header), "");
    EXPECT_EQ (header, stereo16);
    EXPECT_EQ (ProjectScan::readHeadFromArchiveEntry (archive, "audio/kick.wav", header), "the archive does not contain this entry");
    EXPECT_EQ (ProjectScan::readHeadFromArchiveEntry (archive, "audio/empty.wav", header), "Eintrag nicht lesbar: audio/empty.wav");

    tonvik::ProjectArchive gone (std::make_unique<juce::FileInputSource> (project.getSiblingFile ("gone.dawproject")));
    EXPECT_EQ (gone.error(), "the project file is gone");
    EXPECT_EQ (ProjectScan::readHeadFromArchiveEntry (gone, "audio/Kick.wav", header), "the project file is gone");

    tonvik::ProjectArchive notZip (std::make_unique<juce::FileInputSource> (written ("plain.dawproject", bytesOf ("not a zip"))));
    // Content that is no zip is not an error of the archive, unlike a missing file. It behaves as
    // an archive without entries.
    EXPECT_EQ (notZip.error(), "");
    EXPECT_EQ (ProjectScan::readHeadFromArchiveEntry (notZip, "audio/Kick.wav", header), "the archive does not contain this entry");
}

TEST (SampleHead, EntryStreamOutlivesItsArchive)
{
    const auto project = written ("song.dawproject", sampleArchive());
    // Declared outside the block, because the archive is destroyed at the closing brace and the
    // stream has to go on reading without it.
    tonvik::SampleStream entry;
    {
        tonvik::ProjectArchive archive (std::make_unique<juce::FileInputSource> (project));
        entry = archive.entry ("audio/Kick.wav");
    }
    ASSERT_NE (entry.stream, nullptr);
    EXPECT_EQ (entry.error, "");
    EXPECT_EQ (entry.stream->getTotalLength(), static_cast<juce::int64> (pcmWav ({}, 100).size()));
    tonvik::AudioHeader header;
    EXPECT_EQ (ProjectScan::readHeadFromStream (*entry.stream, "unreadable", header), "");
    EXPECT_EQ (header, stereo16);
}

TEST (SampleHead, PathHelpers)
{
    EXPECT_EQ (ProjectScan::slashPath (juce::File ("/tmp/a b/c.wav")), "/tmp/a b/c.wav");
    EXPECT_TRUE (ProjectScan::storedPathHere ("/Users/me/kick.wav"));
    EXPECT_FALSE (ProjectScan::storedPathHere ("Samples/kick.wav"));
    EXPECT_FALSE (ProjectScan::storedPathHere ("C:\\Samples\\kick.wav"));
    // The literal is split because `c` is a hex digit: written in one piece, the escape would
    // swallow the start of `che`.
    EXPECT_EQ (ProjectScan::pathKey ("/Musik/K\xC3\xBC" "che.wav"), juce::String (juce::CharPointer_UTF8 ("/Musik/K\xC3\xBC" "che.wav")));
}

// A project file can name a path in bytes that are no UTF-8; its key must still be whole text
// that case changes and comparisons read safely.
TEST (SampleHead, APathOfBrokenUtf8GetsTheKeyOfItsEscapedForm)
{
    // The bytes break UTF-8 in different ways: a lead byte followed by a plain letter, a lead byte
    // at the very end, a continuation byte without a lead, and a two-byte lead before `c`. Only
    // the offending byte turns into a backslash, `x` and two hex digits; the text around it stays.
    const struct
    {
        std::string path;
        const char* key;
    } cases[] {
        { "/a.w\xE1v", "/a.w\\xE1v" },
        { "/a.wav\xE1", "/a.wav\\xE1" },
        { "/\x80kick.wav", "/\\x80kick.wav" },
        { "/K\xC3" "che.ogg", "/K\\xC3che.ogg" },
    };
    for (const auto& c : cases)
    {
        const auto key = ProjectScan::pathKey (c.path);
        EXPECT_EQ (key, juce::String (c.key)) << c.path;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (key.toRawUTF8(), (int) key.getNumBytesAsUTF8())) << c.path;
        // Changing case twice must end where changing it once does, so that keys compared without
        // regard to case cannot drift apart.
        EXPECT_EQ (key.toLowerCase().toUpperCase(), key.toUpperCase()) << c.path;
    }
}
} // namespace
