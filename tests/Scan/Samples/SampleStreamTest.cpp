/*
 * Exercises `sampleStream`, which opens a sample either as a file on disk or as an entry of a
 * project file and hands back a stream, an error text and a flag for an unknown length. Each test
 * writes its input into a fresh folder, opens it, and then compares the raw bytes or lets JUCE's
 * readers decode them. Whether the stream lives in memory tells a converted file from one handed
 * over as it is. Reading or decoding uses the stream up, so checks on the stream itself come
 * first.
 */
#include "Scan/Samples/SampleStream.h"

#include "Scan/SampleFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

std::string utf8 (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

/** The stream's audio as the readers see it: channels, frames and bits, or nothing. */
struct Decoded
{
    unsigned int channels = 0;
    juce::int64 frames = 0;
    unsigned int bits = 0;
};

// Takes the sample by value because the reader takes over its stream, so a caller has to move it
// in and cannot use that stream afterwards. An empty result means that no registered format
// recognised the data.
std::optional<Decoded> decode (SampleStream sample)
{
    juce::AudioFormatManager formats;
    registerSampleFormats (formats);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (sample.stream)));
    if (reader == nullptr)
        return std::nullopt;
    return Decoded { reader->numChannels, reader->lengthInSamples, reader->bitsPerSample };
}

/** Opens with a deadline, so that a stream that blocks fails the test instead of hanging it. */
SampleStream openWithin (const juce::File& project, const std::string& path, bool onDisk)
{
    // Captures by copy, so the task does not depend on the caller's arguments. The future would
    // wait for a blocked task on leaving the function, which is why a timeout has to end the
    // program instead of returning.
    auto opening = std::async (std::launch::async, [=] { return sampleStream (project, path, onDisk); });
    if (opening.wait_for (std::chrono::seconds (5)) != std::future_status::ready)
    {
        ADD_FAILURE() << "opening blocked: " << path;
        std::abort(); // the blocked thread cannot be joined
    }
    return opening.get();
}

TEST (SampleStream, PlainFilesOpenAsThemselves)
{
    const auto folder = freshFolder ("plain");
    // The last file is no usable WAV, but opening is not judging: it is handed over byte for byte
    // like the other two, and only a reader would reject it.
    const std::pair<std::string, Bytes> files[] = {
        { "pcm.wav", sineWav (2, 1000) },
        { "sound.aif", sineAiff (1, 500) },
        { "not audio.wav", bytesOf ("RIFF, but nothing after it") },
    };
    for (const auto& [name, content] : files)
    {
        const auto file = writtenFile (folder / name, content);
        auto sample = sampleStream ({}, utf8 (file), true);
        ASSERT_NE (sample.stream, nullptr) << name;
        EXPECT_EQ (sample.error, "");
        EXPECT_FALSE (sample.lengthUnknown);
        EXPECT_EQ (bytesOfStream (*sample.stream), content) << name;
    }
}

TEST (SampleStream, LegacyCodingsOpenAsSixteenBitPcm)
{
    const auto folder = freshFolder ("legacy");
    struct Case
    {
        std::string name;
        juce::File file;
        Decoded expected;
    };
    std::vector<Case> cases {
        { "mu-law mono", writtenFile (folder / "mono.wav", muLawWav (1, 777)), { 1, 777, 16 } },
        { "mu-law stereo", writtenFile (folder / "stereo.wav", muLawWav (2, 300)), { 2, 300, 16 } },
    };
    // The shared fixtures are optional. Without them the two generated mu-law files still run, but
    // MS-ADPCM is then not covered by this test.
    if (const auto shared = sharedFixtures ("audio-wav"); ! shared.empty())
    {
        cases.push_back ({ "MS-ADPCM fixture", fileOf (shared / "enigma-boing.wav"), { 1, 2861, 16 } });
        cases.push_back ({ "mu-law fixture", fileOf (shared / "enigma-drip.wav"), { 1, 719, 16 } });
    }

    for (auto& [name, file, expected] : cases)
    {
        auto sample = sampleStream ({}, utf8 (file), true);
        ASSERT_NE (sample.stream, nullptr) << name;
        EXPECT_FALSE (sample.lengthUnknown) << name;
        // A stream in memory proves that the file was converted rather than passed through. This
        // has to be checked before `decode`, which moves the stream away and leaves a null pointer
        // behind.
        EXPECT_NE (dynamic_cast<juce::MemoryInputStream*> (sample.stream.get()), nullptr) << name << " is not repaired in memory";
        const auto decoded = decode (std::move (sample));
        ASSERT_TRUE (decoded) << name;
        EXPECT_EQ (decoded->channels, expected.channels) << name;
        EXPECT_EQ (decoded->frames, expected.frames) << name;
        EXPECT_EQ (decoded->bits, expected.bits) << name;
    }
}

TEST (SampleStream, MpegInWavIsItsDataChunkOfUnknownLength)
{
    const Bytes mpeg = bytesOf ("\xff\xfb\x90\x64 pretend frames of MPEG audio");
    const auto file = writtenFile (freshFolder ("mp3") / "inside.wav", mp3InWav (mpeg));
    auto sample = sampleStream ({}, utf8 (file), true);
    ASSERT_NE (sample.stream, nullptr);
    // The frames are only pretended, so the data chunk is passed on without being decoded. What
    // comes out is the bare MPEG data, and its length in samples stays open.
    EXPECT_TRUE (sample.lengthUnknown);
    EXPECT_EQ (bytesOfStream (*sample.stream), mpeg);
}

TEST (SampleStream, OggInWavIsItsOggPages)
{
    const auto ogg = sineOgg (1, 22050, 22050.0);
    ASSERT_FALSE (ogg.empty());
    const auto file = writtenFile (freshFolder ("ogg") / "inside.wav", oggInWav (ogg, 1, 22050));
    auto sample = sampleStream ({}, utf8 (file), true);
    ASSERT_NE (sample.stream, nullptr);
    EXPECT_FALSE (sample.lengthUnknown);
    EXPECT_EQ (bytesOfStream (*sample.stream), ogg);

    // Opened a second time because the comparison above has read the first stream to its end.
    // 22050 frames are one second at the rate the file was made with.
    const auto decoded = decode (sampleStream ({}, utf8 (file), true));
    ASSERT_TRUE (decoded);
    EXPECT_EQ (decoded->channels, 1u);
    EXPECT_EQ (decoded->frames, 22050);
}

TEST (SampleStream, FilesBeyondTheRepairLimitAreGivenRaw)
{
    const auto folder = freshFolder ("large");
    // Neither file is read whole: the size alone refuses the repair.
    const auto muLawHead = muLawWav (1, 16);
    const auto oggHead = oggInWav (sineOgg (1, 4410, 44100.0), 1, 44100);
    for (const auto& [name, head] : { std::pair { "mu-law.wav", muLawHead }, std::pair { "ogg.wav", oggHead } })
    {
        // One byte over the limit is enough. The head alone would call for a repair, as the
        // smaller files in the tests above show, so only the size can make the difference; the
        // sparse tail spares the disk that much real data.
        const auto file = sparseFile (folder / name, head, static_cast<std::uint64_t> (sampleRepairLimitBytes) + 1);
        auto sample = sampleStream ({}, utf8 (file), true);
        ASSERT_NE (sample.stream, nullptr) << name;
        EXPECT_FALSE (sample.lengthUnknown);
        EXPECT_EQ (sample.stream->getTotalLength(), sampleRepairLimitBytes + 1) << name;
        // The stream has to start at its first byte, even if the head was looked at to find out
        // the coding.
        EXPECT_EQ (sample.stream->getPosition(), 0);
        EXPECT_EQ (dynamic_cast<juce::MemoryInputStream*> (sample.stream.get()), nullptr) << name;
    }
}

TEST (SampleStream, TooManyFramesToDecodeAreGivenRaw)
{
    // 128,000,001 mono frames decode to one byte pair more than the limit allows.
    auto head = muLawWav (1, 0);
    // Mu-law takes one byte per sample and PCM two, so these frames grow from 128,000,001 to
    // 256,000,002 bytes. The file is only half the size of its decoded form, so here the result
    // has to be measured, not the input.
    const std::uint64_t frames = 128'000'001;
    const std::uint64_t dataSizeField = 40;
    // The size is written low byte first, as RIFF demands: 128,000,001 is 0x07A12001 and becomes
    // 01 20 A1 07. The field has to agree with the sparse length below, which adds the same number
    // of bytes.
    head[dataSizeField + 0] = static_cast<std::uint8_t> (frames);
    head[dataSizeField + 1] = static_cast<std::uint8_t> (frames >> 8);
    head[dataSizeField + 2] = static_cast<std::uint8_t> (frames >> 16);
    head[dataSizeField + 3] = static_cast<std::uint8_t> (frames >> 24);
    const auto file = sparseFile (freshFolder ("frames") / "long.wav", head, head.size() + frames);
    auto sample = sampleStream ({}, utf8 (file), true);
    ASSERT_NE (sample.stream, nullptr);
    EXPECT_EQ (dynamic_cast<juce::MemoryInputStream*> (sample.stream.get()), nullptr);
    EXPECT_EQ (sample.stream->getTotalLength(), static_cast<juce::int64> (head.size() + frames));
}

TEST (SampleStream, EntriesOfZipArchivesMatchTheirExactName)
{
    const auto folder = freshFolder ("zip");
    const auto wav = sineWav (1, 100);
    const auto project = writtenFile (folder / "song.dawproject", zipOf ({ { .name = "audio/Kick.wav", .content = wav } }));

    auto found = sampleStream (project, "audio/Kick.wav", false);
    ASSERT_NE (found.stream, nullptr);
    EXPECT_EQ (bytesOfStream (*found.stream), wav);

    // Another case, the bare file name and an empty name all miss. There is no fallback to a
    // similar entry, so a wrong spelling cannot quietly open another sample.
    for (const std::string asked : { "audio/kick.wav", "Kick.wav", "" })
    {
        const auto missing = sampleStream (project, asked, false);
        EXPECT_EQ (missing.stream, nullptr);
        EXPECT_EQ (missing.error, "the archive does not contain this entry") << asked;
    }
}

TEST (SampleStream, WhereNothingCanBeOpenedTheReasonSaysWhy)
{
    const auto folder = freshFolder ("errors");
    const auto wav = writtenFile (folder / "here.wav", sineWav (1, 10));
    const auto notZip = writtenFile (folder / "plain.song", bytesOf ("no zip at all"));
    const auto module = writtenFile (folder / "tune.xm", bytesOf ("Extended Module: "));
    const auto song = writtenFile (folder / "SONG.REASONFREE", bytesOf ("FORM"));
    const auto fifo = fifoAt (folder / "pipe.wav");
    const auto fifoProject = fifoAt (folder / "pipe.dawproject");

    struct Case
    {
        const char* what;
        juce::File project;
        std::string path;
        bool onDisk;
        const char* error;
    };
    // On disk, whatever is not a regular file at an absolute path gets one and the same text. For
    // entries the project file comes first: if it is missing, a folder or a FIFO, it counts as
    // gone, whatever its extension. Only an existing file leads to the text about the entry, even
    // when its content is no archive.
    const Case cases[] = {
        { "missing file", {}, utf8 (fileOf (folder / "gone.wav")), true, "the file is not where the project says" },
        { "relative path", {}, "here.wav", true, "the file is not where the project says" },
        { "folder", {}, folder.string(), true, "the file is not where the project says" },
        { "FIFO", {}, utf8 (fifo), true, "the file is not where the project says" },
        { "device", {}, "/dev/zero", true, "the file is not where the project says" },
        { "missing project", fileOf (folder / "gone.dawproject"), "a.wav", false, "the project file is gone" },
        { "missing module", fileOf (folder / "gone.xm"), "sample/1 kick", false, "the project file is gone" },
        { "FIFO project", fifoProject, "a.wav", false, "the project file is gone" },
        { "folder project", fileOf (folder), "a.wav", false, "the project file is gone" },
        { "no zip", notZip, "a.wav", false, "the archive does not contain this entry" },
        { "tracker module", module, "sample/1 kick", false, "the archive does not contain this entry" },
        { "tracker entry without number", module, "sample/x kick", false, "the archive does not contain this entry" },
        { "Reason song", song, "audio/2 vocal", false, "the archive does not contain this entry" },
    };
    for (const auto& c : cases)
    {
        // The FIFOs have no writer, so an ordinary open would wait for ever; the deadline turns
        // that into a failure.
        const auto sample = openWithin (c.project, c.path, c.onDisk);
        EXPECT_EQ (sample.stream, nullptr) << c.what;
        EXPECT_EQ (sample.error, c.error) << c.what;
        EXPECT_FALSE (sample.lengthUnknown) << c.what;
    }
}

TEST (SampleStream, ProjectKindsByExtension)
{
    // Only the name is looked at, since none of these files exist. Case is ignored and just the
    // last extension counts: `a.reason.zip` is no match, nor is `reason` without a dot.
    for (const auto* name : { "a.reason", "b.reasonfree", "C.REASONFREE", "d.Reason" })
        EXPECT_TRUE (isReasonProject (juce::File ("/x").getChildFile (name))) << name;
    for (const auto* name : { "a.reason.zip", "reason", "a.rns" })
        EXPECT_FALSE (isReasonProject (juce::File ("/x").getChildFile (name))) << name;
    for (const auto* name : { "a.mod", "b.XM", "c.it", "d.s3m", "e.mmd3", "f.mt2" })
        EXPECT_TRUE (isTrackerProject (juce::File ("/x").getChildFile (name))) << name;
    for (const auto* name : { "a.mid", "b.xrns", "c.mmd4" })
        EXPECT_FALSE (isTrackerProject (juce::File ("/x").getChildFile (name))) << name;
}
} // namespace
