/*
 * Exercises the export of one sample, which is either a file on disk or an entry packed in a
 * project archive, into an output folder. Formats that other programs read come back as their own
 * path; the rest is written to a subfolder named after a hash of the key, beside a .quelle stamp
 * holding the source's size and modification time. A later export compares that stamp to decide
 * whether to write again. Writes go through an injected move function, so the tests can count
 * moves or make them fail. The last test runs the unpacking over the clips of an arrangement.
 */
#include "Scan/Samples/SampleExport.h"

#include "Core/Bytes/Sha256.h"
#include "Scan/Samples/SampleStream.h"
#include "Scan/Road/SourceStamp.h"
#include "Scan/SampleFixtures.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

std::string utf8 (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// The folder name is the first 16 hex digits of the SHA-256 of the key. It depends on neither the
// project nor the content, so the same key leads to the same folder on each export. It is worked
// out here separately, so a changed layout in the exporter fails these tests.
juce::File subfolderFor (const juce::File& folder, const std::string& key)
{
    return folder.getChildFile (juce::String (sha256Hex (key.data(), key.size()).substr (0, 16)));
}

/** Counts the moves and can be told to fail them. */
struct Mover
{
    int moves = 0;
    bool fail = false;

    // The lambda keeps a pointer to this Mover, so the Mover must outlive each function it hands
    // out. A move is counted before it is tried, so failed ones count too. With fail set, the
    // source file is left where it is and the exporter has to clean it up.
    MoveInto function()
    {
        return [this] (const juce::File& from, const juce::File& to)
        {
            ++moves;
            return ! fail && replaceFileAtomically (from, to);
        };
    }
};

// Sorted, because the order in which a folder lists its files is not fixed. Folders themselves are
// not listed, so an empty subfolder does not show up.
std::vector<juce::String> namesBelow (const juce::File& folder)
{
    std::vector<juce::String> names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*"))
        names.push_back (file.getRelativePathFrom (folder));
    std::sort (names.begin(), names.end());
    return names;
}

// Stays all zero when the file does not open as a WAV, which no expected case equals.
struct Read
{
    unsigned int channels = 0;
    juce::int64 frames = 0;
    unsigned int bits = 0;
};

Read readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and the last argument has JUCE delete the stream
    // if no reader can be made, so it is freed either way.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    return { reader->numChannels, reader->lengthInSamples, reader->bitsPerSample };
}

// The out folder is only named here, not created. That lets a test tell from its absence that
// nothing was exported.
struct SampleExportTest : ::testing::Test
{
    std::filesystem::path root = freshFolder ("export");
    juce::File out = fileOf (root / "out");
    Mover mover;
};

TEST_F (SampleExportTest, FilesOtherProgramsReadAreGivenBackUnchanged)
{
    // The third file is MPEG data in a WAV container. It is handed back as it is, unlike the Ogg
    // data in a WAV container of the next test.
    const std::pair<std::string, Bytes> files[] = {
        { "pcm.wav", sineWav (2, 100) },
        { "sound.aiff", sineAiff (1, 100) },
        { "mpeg.wav", mp3InWav (bytesOf ("\xff\xfb MPEG")) },
    };
    for (const auto& [name, content] : files)
    {
        const auto sample = writtenFile (root / "in" / name, content);
        const auto exported = exportSample (out, {}, "ext:" + utf8 (sample), utf8 (sample), true, mover.function());
        EXPECT_EQ (exported.error, "") << name;
        EXPECT_EQ (exported.file, sample) << name;
    }
    // The paths alone would not show a needless copy, so the output folder and the move count are
    // checked as well.
    EXPECT_FALSE (out.exists());
    EXPECT_EQ (mover.moves, 0);
}

TEST_F (SampleExportTest, LegacyFilesAreWrittenOnceWhileTheirSourceKeepsItsStamp)
{
    struct Case
    {
        std::string name;
        Bytes content;
        unsigned int channels;
        juce::int64 frames;
        unsigned int bits;
    };
    // Ogg data is expected as 24 bit and mu-law as 16 bit. The frame counts must match the source
    // exactly, so a decoder that pads or cuts the end fails here.
    const Case cases[] = {
        { "ogg inside.wav", oggInWav (sineOgg (2, 4410, 44100.0), 2, 44100), 2, 4410, 24 },
        { "mu law.wav", muLawWav (1, 800), 1, 800, 16 },
    };
    for (const auto& c : cases)
    {
        const auto sample = writtenFile (root / "in" / c.name, c.content);
        // The half second shows that the stamp keeps milliseconds: a time rounded to whole seconds
        // would not give 1700000000500 below.
        touch (sample, 1'700'000'000'500);
        const auto key = "ext:" + utf8 (sample);
        const auto target = subfolderFor (out, key).getChildFile (c.name);

        // The mover is shared by both cases, so moves are counted from here and not from zero.
        const int movesBefore = mover.moves;
        const auto first = exportSample (out, {}, key, utf8 (sample), true, mover.function());
        ASSERT_EQ (first.error, "") << c.name;
        EXPECT_EQ (first.file, target) << c.name;
        const auto read = readWav (target);
        EXPECT_EQ (read.channels, c.channels) << c.name;
        EXPECT_EQ (read.frames, c.frames) << c.name;
        EXPECT_EQ (read.bits, c.bits) << c.name;
        EXPECT_EQ (target.getSiblingFile (c.name + ".quelle").loadFileAsString(),
                   juce::String (c.content.size()) + " 1700000000500") << c.name;
        EXPECT_EQ (mover.moves, movesBefore + 2) << "the sample, then its stamp";

        const auto again = exportSample (out, {}, key, utf8 (sample), true, mover.function());
        EXPECT_EQ (again.file, target);
        EXPECT_EQ (mover.moves, movesBefore + 2) << c.name << ": an unchanged source is written again";

        // One millisecond later with the same size: the time alone has to make the stamp stale.
        // Two more moves bring the total for this case to four.
        touch (sample, 1'700'000'000'501);
        EXPECT_EQ (exportSample (out, {}, key, utf8 (sample), true, mover.function()).file, target);
        EXPECT_EQ (mover.moves, movesBefore + 4) << c.name << ": a touched source is not written again";
        EXPECT_EQ (target.getSiblingFile (c.name + ".quelle").loadFileAsString(), juce::String (c.content.size()) + " 1700000000501");
    }
    // Temporary files end in .teil, and after successful moves none may remain in any subfolder.
    for (const auto& name : namesBelow (out))
        EXPECT_FALSE (name.endsWith (".teil")) << name;
}

TEST_F (SampleExportTest, EmbeddedSamplesAreUnpackedUnderTheirOwnLastName)
{
    const auto kick = sineWav (1, 300);
    // Four kinds of entry: a plain one, one stored uncompressed (method 0) whose name has
    // characters that Windows forbids, one whose last part is "..", and a folder entry that has no
    // file name at all.
    const auto project = writtenFile (root / "song.dawproject",
                                      zipOf ({ { .name = "audio/Drums/Kick.wav", .content = kick },
                                               { .name = "audio/a:b?.wav", .content = kick, .method = 0 },
                                               { .name = "audio/..", .content = kick },
                                               { .name = "audio/dir/", .content = {} } }));
    touch (project, 1'700'000'123'000);

    const auto exported = exportSample (out, project, "audio/Drums/Kick.wav", "audio/Drums/Kick.wav", false, mover.function());
    ASSERT_EQ (exported.error, "");
    EXPECT_EQ (exported.file, subfolderFor (out, "audio/Drums/Kick.wav").getChildFile ("Kick.wav"));
    EXPECT_EQ (readBytes (utf8 (exported.file)), kick);
    // For a packed sample the stamp describes the whole archive, not the entry, so saving the
    // project again makes the stamp of each of its samples stale.
    EXPECT_EQ (exported.file.getSiblingFile ("Kick.wav.quelle").loadFileAsString(),
               juce::String (project.getSize()) + " 1700000123000");

    // Key and entry differ here: the key k picks the subfolder, the entry picks what is unpacked
    // and names the file. The colon and the question mark each become an underscore, so a:b?.wav
    // turns into a_b_.wav.
    const auto unsafe = exportSample (out, project, "k", "audio/a:b?.wav", false, mover.function());
    EXPECT_EQ (unsafe.file.getFileName(), "a_b_.wav");

    // The first three have no usable last name and are refused for that. The empty one is not
    // reported as a missing entry although the archive has none like it. The fourth differs from a
    // real entry only in letter case, so entry names are compared exactly.
    const std::pair<std::string, std::string> refused[] = {
        { "audio/..", "the file could not be unpacked" },
        { "audio/dir/", "the file could not be unpacked" },
        { "", "the file could not be unpacked" },
        { "audio/drums/kick.wav", "the archive does not contain this entry" },
    };
    for (const auto& [entry, error] : refused)
    {
        const auto result = exportSample (out, project, entry, entry, false, mover.function());
        EXPECT_EQ (result.error, error) << entry;
        EXPECT_EQ (result.file, juce::File()) << entry;
    }
    // The two kinds of source report their absence differently. An external sample needs no
    // project file, so an empty one is passed for it.
    EXPECT_EQ (exportSample (out, fileOf (root / "gone.dawproject"), "k", "a.wav", false, mover.function()).error,
               "the project file is gone");
    EXPECT_EQ (exportSample (out, {}, "k", utf8 (fileOf (root / "gone.wav")), true, mover.function()).error,
               "the file is not where the project says");
}

TEST_F (SampleExportTest, EqualNamesFromDifferentKeysDoNotCollide)
{
    // The two loops have 10 and 20 frames, so the byte comparison at the end would notice if the
    // second export had overwritten the first.
    const auto a = writtenFile (root / "a.dawproject", zipOf ({ { .name = "loop.wav", .content = sineWav (1, 10) } }));
    const auto b = writtenFile (root / "b.dawproject", zipOf ({ { .name = "loop.wav", .content = sineWav (1, 20) } }));
    const auto first = exportSample (out, a, "emb:a/loop.wav", "loop.wav", false, mover.function());
    const auto second = exportSample (out, b, "emb:b/loop.wav", "loop.wav", false, mover.function());
    ASSERT_EQ (first.error, "");
    ASSERT_EQ (second.error, "");
    EXPECT_NE (first.file.getParentDirectory(), second.file.getParentDirectory());
    EXPECT_EQ (first.file.getFileName(), second.file.getFileName());
    EXPECT_NE (readBytes (utf8 (first.file)), readBytes (utf8 (second.file)));
}

TEST_F (SampleExportTest, EntrySizeLimit)
{
    // Zeros deflate to almost nothing, so entries at the limit cost no memory to build.
    const auto limit = static_cast<std::uint64_t> (sampleRepairLimitBytes);
    // The data is handed over already deflated, so size and checksum must be those of the unpacked
    // zeros, or the entry would contradict itself.
    const auto entryOf = [] (std::string name, std::uint64_t size)
    {
        return ZipFixtureEntry { .name = std::move (name), .rawData = deflateZeros (size), .size = size, .crc = crcOfZeros (size) };
    };
    const auto project = writtenFile (root / "big.dawproject", zipOf ({ entryOf ("at.wav", limit), entryOf ("over.wav", limit + 1) }));

    // One byte above the limit is refused with nothing moved into place. The entry of exactly the
    // limit, exported next, must still pass, so the limit itself is allowed.
    const auto over = exportSample (out, project, "over", "over.wav", false, mover.function());
    EXPECT_EQ (over.error, "the file is too large for Tonvik to unpack");
    EXPECT_EQ (mover.moves, 0);

    const auto at = exportSample (out, project, "at", "at.wav", false, mover.function());
    ASSERT_EQ (at.error, "");
    EXPECT_EQ (at.file.getSize(), static_cast<juce::int64> (limit));
}

TEST_F (SampleExportTest, FailedMovesLeaveNoTemporaryFileAndNoStampForAnOldFile)
{
    const auto project = writtenFile (root / "song.dawproject", zipOf ({ { .name = "x.wav", .content = sineWav (1, 50) } }));
    touch (project, 1'700'000'000'000);
    ASSERT_EQ (exportSample (out, project, "k", "x.wav", false, mover.function()).error, "");
    const auto target = subfolderFor (out, "k").getChildFile ("x.wav");
    const auto before = readBytes (utf8 (target));

    // The new time makes the stamp stale. Without it the second export would reuse the file and
    // never reach the failing move.
    touch (project, 1'700'000'001'000);
    mover.fail = true;
    tonvik::test::LogCapture log;
    const auto failed = exportSample (out, project, "k", "x.wav", false, mover.function());
    EXPECT_EQ (failed.error, "the file could not be unpacked");
    EXPECT_EQ (namesBelow (out), std::vector<juce::String> { subfolderFor (out, "k").getFileName() + "/x.wav" })
        << "the old stamp is gone, the old file stays, no temporary file is left";
    EXPECT_EQ (readBytes (utf8 (target)), before);
    // The log message would mean that the clean-up of the temporary file was tried and failed.
    EXPECT_FALSE (log.contains ("temporary file not deleted"));

    // No stamp is left beside the old file, so this call writes both again instead of taking the
    // old file for a current copy.
    mover.fail = false;
    EXPECT_EQ (exportSample (out, project, "k", "x.wav", false, mover.function()).file, target);
    EXPECT_TRUE (target.getSiblingFile ("x.wav.quelle").existsAsFile());
}

TEST_F (SampleExportTest, ArrangementClipsPointAtTheirUnpackedSamples)
{
    const auto project = writtenFile (root / "song.dawproject", zipOf ({ { .name = "a.wav", .content = sineWav (1, 10) },
                                                                        { .name = "b.wav", .content = sineWav (1, 20) } }));
    // An external value of nullopt or "false" stands for a sample packed in the project, "true"
    // for a file outside it.
    const auto audio = [] (std::string path, std::optional<std::string> external)
    {
        Content content;
        content.kind = ContentKind::audio;
        content.audioPath = std::move (path);
        content.audioExternal = std::move (external);
        return content;
    };
    Clip outer;
    // One content of each kind: packed, external, without audio, and packed but absent from the
    // archive. Only the first may change.
    outer.contents = { audio ("a.wav", std::nullopt), audio ("/elsewhere/c.wav", "true"), Content {}, audio ("missing.wav", "false") };
    Clip inner;
    inner.placement = Placement::inner;
    inner.contents = { audio ("b.wav", std::nullopt) };
    outer.innerClips = { inner };
    const std::vector<Clip> original { outer };

    auto untouched = original;
    // A stop function that answers true at once must leave the clips exactly as they were.
    unpackEmbeddedArrangementSamples (untouched, project, out, [] { return true; });
    EXPECT_EQ (untouched, original);

    auto clips = original;
    // An empty stop function is allowed and means that the work runs to its end.
    unpackEmbeddedArrangementSamples (clips, project, out, {});
    const auto& contents = clips[0].contents;
    EXPECT_EQ (contents[0].audioPath, utf8 (subfolderFor (out, "a.wav").getChildFile ("a.wav")));
    // The path now names a file on disk, so the flag has to change with it. Otherwise the path
    // would be taken for an entry name in the archive.
    EXPECT_EQ (contents[0].audioExternal, "true");
    EXPECT_EQ (contents[1], original[0].contents[1]);
    EXPECT_EQ (contents[2], original[0].contents[2]);
    EXPECT_EQ (contents[3], original[0].contents[3]) << "a sample that cannot be unpacked stays as it was";
    EXPECT_EQ (clips[0].innerClips[0].contents[0].audioPath, utf8 (subfolderFor (out, "b.wav").getChildFile ("b.wav")));

    // A stop asked after the outer clip's contents leaves the inner clip alone.
    auto partly = original;
    int asked = 0;
    // Answers false four times, as many as the outer clip has contents, and true from the fifth
    // question on.
    unpackEmbeddedArrangementSamples (partly, project, out, [&] { return ++asked > 4; });
    EXPECT_EQ (partly[0].contents[0].audioExternal, "true");
    EXPECT_EQ (partly[0].innerClips[0], original[0].innerClips[0]);
}
} // namespace
