// Whatever prefix a header reader is given, it either answers as it would for the whole file or
// asks for more, and then for more than it has and no more than the file holds.
#include "Core/AudioFixtures.h"
#include "Core/AudioProbe.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace test;

// The name labels failures and also steers the test: the sample called "a refusal" is the one
// expected to end in an error, so renaming it breaks that check.
struct Sample
{
    const char* name;
    Bytes file;
};

std::vector<Sample> corpus()
{
    const Mp3Frame frame {};
    Bytes muLawFmt = fmtBody ({ .tag = 7, .channels = 1, .rate = 8000, .bits = 8 });
    // One coefficient pair makes an extension of 4 + 4 = 8 bytes, and a 32-byte mono block holds
    // (32 - 7) * 2 + 2 = 52 frames. The 64 data bytes below are thus two blocks of 104 frames, and
    // the fact count of 60 ends inside the second.
    Bytes adpcmFmt = fmtBody ({ .tag = 2, .channels = 1, .rate = 8000, .bits = 4, .blockAlign = 32 });
    put16 (adpcmFmt, 8);
    put16 (adpcmFmt, 52);
    put16 (adpcmFmt, 1);
    put32 (adpcmFmt, 256);
    // AIFF stores its rate as a big-endian 80-bit extended float, hence ten bytes instead of an
    // integer.
    const Bytes rate { 0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 };

    return {
        { "PCM WAV", pcmWav ({}, 30) },
        { "WAV with odd chunks", wavFile ({ riffChunk ("note", bytesOf ("abc"), false), riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (9)),
                                            riffChunk ("LIST", zeros (7)) }) },
        { "extensible WAV", wavFile ({ riffChunk ("fmt ", extensibleFmtBody ({ .bits = 24 }, 20, pcmSubFormat())), riffChunk ("data", zeros (60)) }) },
        { "WAV with data cut short", wavFile ({ riffChunk ("fmt ", fmtBody ({})), riffChunkDeclared ("data", 4000, zeros (42)) }) },
        { "mu-law WAV", wavFile ({ riffChunk ("fmt ", muLawFmt), riffChunk ("fact", Bytes { 9, 0, 0, 0 }), riffChunk ("data", zeros (9)) }) },
        { "MS-ADPCM WAV", wavFile ({ riffChunk ("fmt ", adpcmFmt), riffChunk ("fact", Bytes { 60, 0, 0, 0 }), riffChunk ("data", zeros (64)) }) },
        { "Ogg in WAV", wavFile ({ riffChunk ("fmt ", fmtBody ({ .tag = 0x674F, .channels = 1, .rate = 22050 })), riffChunk ("data", vorbisStream (5, 1, 22050, 99)) }) },
        { "AIFF", aiffFile ("AIFF", { formChunk ("COMM", commBody (2, 10, 16, rate)), formChunk ("SSND", ssndBody (4, 40)) }) },
        { "AIFC", aiffFile ("AIFC", { formChunk ("FVER", zeros (4)), formChunk ("COMM", aifcCommBody (1, 7, 16, 8000, "sowt", "x")), formChunk ("SSND", ssndBody (0, 14)) }) },
        { "FLAC", flacFile (44100, 2, 16, 5000) },
        { "Ogg Vorbis", joined ({ vorbisStream (1, 2, 44100, 1000), vorbisStream (2, 2, 44100, 500) }) },
        { "MP3 with Info", joined ({ id3Tag (40), mp3InfoFrame (frame, 20, 576, 100), repeated (frame.bytes(), 2) }) },
        { "MP3 counted", joined ({ id3Tag (10), repeated (frame.bytes(), 4), bytesOf ("TAG"), zeros (125) }) },
        { "a refusal", pcmWav ({ .bits = 12, .blockAlign = 4 }, 3) },
    };
}

TEST (AudioHeaderPrefix, EveryPrefixAnswersAsTheWholeFileOrAsksForMore)
{
    for (const auto& sample : corpus())
    {
        const auto whole = probeHeader (sample.file);
        ASSERT_EQ (whole.needed, 0u) << sample.name;
        // Without this check a broken fixture could pass unnoticed, with prefix and whole file
        // agreeing on the same error.
        EXPECT_EQ (whole.error.empty(), std::string (sample.name) != "a refusal") << sample.name << ": " << whole.error;
        // Starts at the empty prefix and includes the full size, so each possible cut inside a
        // header field is tried.
        for (std::size_t have = 0; have <= sample.file.size(); ++have)
        {
            const auto probe = probeHeader (sample.file, have);
            // A needed count of 0 marks a final answer, which may also be a refusal; error and
            // header must then both match the whole file's.
            if (probe.needed == 0)
            {
                EXPECT_EQ (probe.error, whole.error) << sample.name << " with " << have << " bytes";
                EXPECT_EQ (probe.header, whole.header) << sample.name << " with " << have << " bytes";
            }
            else
            {
                // Asking for more than it has guarantees progress to a caller that reads on; the
                // upper bound below keeps that caller from waiting for bytes the file lacks, as
                // with the chunk that declares 4000 bytes and holds 42.
                EXPECT_GT (probe.needed, have) << sample.name;
                EXPECT_LE (probe.needed, sample.file.size()) << sample.name;
                // A request for more must not leak half-read fields, so the header still equals a
                // default one.
                EXPECT_EQ (probe.header, AudioHeader {}) << sample.name;
            }
            const auto grown = probeGrowing (sample.file, have);
            EXPECT_EQ (grown.error, whole.error) << sample.name << " grown from " << have << " bytes";
            EXPECT_EQ (grown.header, whole.header) << sample.name << " grown from " << have << " bytes";
        }
    }
}
} // namespace
} // namespace tonvik
