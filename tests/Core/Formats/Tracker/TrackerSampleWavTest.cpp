/*
 * Checks how one sample of a module is turned into a WAV file and how a reference such as
 * "sample/3 kick.wav" yields the sample's number. Small modules are built in memory, one sample is
 * exported by its number counted from 1, and the header fields are read back at fixed byte
 * offsets. A looped file is also opened with libsndfile, so that the loop is confirmed by a reader
 * other than these helpers.
 */
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>

namespace
{
using namespace tonvik::test;

// Reads a little-endian number; the caller makes sure that four bytes are there. The top byte is
// widened before the shift because a value of 128 or more, moved up 24 bits, does not fit the int
// it would otherwise be promoted to.
std::uint32_t le32At (const Bytes& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t> (bytes[at + 3]) << 24);
}

std::uint32_t le16At (const Bytes& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

std::string tagAt (const Bytes& bytes, std::size_t at) { return std::string (bytes.begin() + static_cast<std::ptrdiff_t> (at), bytes.begin() + static_cast<std::ptrdiff_t> (at + 4)); }

// If no file comes back, the failure is recorded here and the caller gets empty bytes.
Bytes wavOf (const Bytes& module, std::int32_t number = 1)
{
    const auto wav = tonvik::trackerSampleWav (module.data(), module.size(), number);
    EXPECT_TRUE (wav);
    return wav.value_or (Bytes {});
}

// The IT fixture suits these tests because it carries 16 bits, two channels, a loop and a rate of
// its own.
Bytes itWith (const SampleSpec& sample)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    spec.samples = { sample };
    return itFile (spec);
}

// The number must follow the prefix at once, in digits only, and be ended by a blank; leading
// zeros are fine and the name may be empty. 2147483647 is the largest value of the 32-bit result,
// so one more gives none.
TEST (TrackerSampleWav, ReferencesNameAPositiveSampleNumberBeforeABlank)
{
    const struct
    {
        const char* reference;
        std::optional<std::int32_t> number;
    } cases[] = {
        { "sample/3 kick.wav", 3 },
        { "sample/03 kick.wav", 3 },
        { "sample/12 ", 12 },
        { "sample/3", std::nullopt },
        { "sample/3kick", std::nullopt },
        { "sample/+3 kick", std::nullopt },
        { "sample/ 3 kick", std::nullopt },
        { "sample/0 kick", std::nullopt },
        { "sample/-2 kick", std::nullopt },
        { "Sample/3 kick", std::nullopt },
        { "sample/2147483648 kick", std::nullopt },
        { "sample/2147483647 kick", 2147483647 },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::trackerSampleSlot (c.reference), c.number) << '"' << c.reference << '"';
}

TEST (TrackerSampleWav, EightBitDataTurnsUnsignedInAPlainPcmFile)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    spec.samples = { SampleSpec { "four", { 0, 127, -128, -1 } } };
    const auto wav = wavOf (modFile (spec));

    // 12 bytes of RIFF header, 24 of format chunk, 8 of data header and 4 of audio. The size at
    // offset 4 leaves out the first 8 bytes, hence 40.
    ASSERT_EQ (wav.size(), 48u);
    EXPECT_EQ (tagAt (wav, 0), "RIFF");
    EXPECT_EQ (le32At (wav, 4), 40u);
    EXPECT_EQ (tagAt (wav, 8), "WAVE");
    EXPECT_EQ (tagAt (wav, 12), "fmt ");
    EXPECT_EQ (le32At (wav, 16), 16u);
    EXPECT_EQ (le16At (wav, 20), 1u);
    EXPECT_EQ (le16At (wav, 22), 1u);
    EXPECT_EQ (le32At (wav, 24), 8363u);
    EXPECT_EQ (le32At (wav, 28), 8363u) << "byte rate";
    EXPECT_EQ (le16At (wav, 32), 1u) << "block alignment";
    EXPECT_EQ (le16At (wav, 34), 8u);
    EXPECT_EQ (tagAt (wav, 36), "data") << "no loop, no sampler chunk";
    EXPECT_EQ (le32At (wav, 40), 4u);
    // WAV stores 8-bit audio unsigned, so each value moves up by 128: 0 becomes 128, 127 becomes
    // 255, -128 becomes 0 and -1 becomes 127.
    EXPECT_EQ (Bytes (wav.begin() + 44, wav.end()), (Bytes { 128, 255, 0, 127 }));
}

TEST (TrackerSampleWav, StereoSixteenBitSamplesAndOddDataAreWrittenWhole)
{
    // Six interleaved values are three frames of 2 * 2 = 4 bytes, so 12 bytes of data and 44100 *
    // 4 = 176400 bytes a second.
    SampleSpec stereo { "stereo", { 1000, -1000, 2000, -2000, 3000, -3000 }, 16, 2, 44100 };
    const auto wav = wavOf (itWith (stereo));
    EXPECT_EQ (le16At (wav, 22), 2u);
    EXPECT_EQ (le32At (wav, 24), 44100u);
    EXPECT_EQ (le32At (wav, 28), 176400u);
    EXPECT_EQ (le16At (wav, 32), 4u);
    EXPECT_EQ (le16At (wav, 34), 16u);
    EXPECT_EQ (le32At (wav, 40), 12u);
    EXPECT_EQ (le16At (wav, 44), 1000u);
    EXPECT_EQ (le16At (wav, 46), static_cast<std::uint16_t> (-1000));

    const auto odd = wavOf (itWith (SampleSpec { "odd", { 1, 2, 3, 4, 5 } }));
    // Chunks are padded to an even length: 44 + 5 + 1 = 50.
    ASSERT_EQ (odd.size(), 50u);
    EXPECT_EQ (le32At (odd, 40), 5u) << "the pad byte is not data";
    EXPECT_EQ (le32At (odd, 4), 42u) << "but it is part of the file";
    EXPECT_EQ (odd.back(), 0);
}

TEST (TrackerSampleWav, ALoopGetsASamplerChunkThatOtherReadersSee)
{
    auto looped = SampleSpec { "loop", rampValues (300) };
    looped.loopStart = 100;
    looped.loopEnd = 200;
    const auto wav = wavOf (itWith (looped));

    // The sampler chunk, 8 + 60 bytes, sits between format and data, so the data chunk starts at
    // 36 + 68 = 104.
    ASSERT_EQ (wav.size(), 104u + 8 + 300);
    EXPECT_EQ (tagAt (wav, 36), "smpl");
    EXPECT_EQ (le32At (wav, 40), 60u);
    EXPECT_EQ (le32At (wav, 52), 119574u) << "nanoseconds per frame at 8363 Hz";
    EXPECT_EQ (le32At (wav, 56), 60u) << "unity note";
    EXPECT_EQ (le32At (wav, 72), 1u) << "one loop";
    EXPECT_EQ (le32At (wav, 84), 0u) << "forward";
    EXPECT_EQ (le32At (wav, 88), 100u);
    // The module's loop end is the frame after the loop, while the sampler chunk names the last
    // frame inside it, so 200 is written as 199.
    EXPECT_EQ (le32At (wav, 92), 199u) << "the loop's last frame";
    EXPECT_EQ (le32At (wav, 100), 0u) << "endless";
    EXPECT_EQ (tagAt (wav, 104), "data");

    const auto path = freshFolder ("wav") / "loop.wav";
    writeBytes (path, wav);
    SF_INFO info {};
    SNDFILE* file = sf_open (path.c_str(), SFM_READ, &info);
    ASSERT_NE (file, nullptr) << sf_strerror (nullptr);
    SF_INSTRUMENT instrument {};
    EXPECT_EQ (sf_command (file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    // Closed before the next assertion, which could leave the test early; info and instrument are
    // already filled in.
    sf_close (file);
    EXPECT_EQ (info.frames, 300);
    EXPECT_EQ (info.samplerate, 8363);
    ASSERT_EQ (instrument.loop_count, 1);
    EXPECT_EQ (instrument.loops[0].mode, SF_LOOP_FORWARD);
    EXPECT_EQ (instrument.loops[0].start, 100u);
    EXPECT_EQ (instrument.loops[0].end, 200u) << "libsndfile gives the frame after the loop";

    auto backwards = looped;
    backwards.loopStart = 200;
    backwards.loopEnd = 100;
    EXPECT_EQ (tagAt (wavOf (itWith (backwards)), 36), "data") << "a loop that ends before it starts is none";
}

TEST (TrackerSampleWav, NumbersOutOfRangeAndSamplesWithoutAudioOrRateGiveNoFile)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    SampleSpec opl;
    opl.opl = true;
    auto silentRate = SampleSpec { "no rate", rampValues (50) };
    silentRate.rate = 0;
    // Slot 1 is the only one that can be exported: 2 is an OPL sound, 3 has no audio, 4 has rate
    // 0, and 5 lies past the end.
    spec.samples = { SampleSpec { "a", rampValues (50) }, opl, SampleSpec { "empty" }, silentRate };
    const auto module = s3mFile (spec);

    EXPECT_TRUE (tonvik::trackerSampleWav (module.data(), module.size(), 1));
    for (const auto number : { 0, -1, 2, 3, 4, 5 })
        EXPECT_FALSE (tonvik::trackerSampleWav (module.data(), module.size(), number)) << number;
    const auto noModule = bytesOf ("not a module at all");
    EXPECT_FALSE (tonvik::trackerSampleWav (noModule.data(), noModule.size(), 1));
    EXPECT_FALSE (tonvik::trackerSampleWav (nullptr, 0, 1));
}
} // namespace
