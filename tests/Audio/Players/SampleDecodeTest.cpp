/*
 * Checks the path of a sample from its file stream to a stereo buffer at the device's rate, and
 * from there into output blocks. Loading returns either a programme, perhaps with a note for the
 * user, or no programme and an error text; a cancelled load gives neither. The last test skips
 * decoding and fills a programme by hand, so that it can follow single frames through a span. Test
 * files are made in memory, and some get their headers patched to claim more than they hold.
 */
#include "Audio/SampleFixtures.h"

#include "Audio/Players/SampleBlock.h"
#include "Audio/Players/SampleDecode.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::test::streamOf;
using tonvik::test::wavBytes;
using tonvikAudio::loadSample;

// Loading reads this flag to learn whether it should stop, so loads that are meant to finish share
// one that stays false.
const std::atomic<bool> notCancelled { false };

// The block is taken by value, so the caller's bytes stay as they were. The values are written
// straight into its memory, so the range has to lie inside the block.
juce::MemoryBlock patched (juce::MemoryBlock bytes, size_t at, std::initializer_list<juce::uint8> values)
{
    for (auto v : values)
        static_cast<juce::uint8*> (bytes.getData())[at++] = v;
    return bytes;
}
} // namespace

TEST (SampleDecode, TheFileComesOutAtTheDeviceRate)
{
    struct Case
    {
        double fileRate;
        int frames;
        double deviceRate;
        int decoded;
    };
    // The length is frames * device rate / file rate, rounded up so that the last part of a frame
    // is not cut off: 1000 * 48000 / 44100 is 1088.4 and gives 1089, and 1001 / 2 gives 501. Even
    // a single frame at 8000 Hz becomes 6.
    const Case cases[] = {
        { 44100.0, 44100, 48000.0, 48000 }, { 44100.0, 1000, 48000.0, 1089 }, { 96000.0, 1001, 48000.0, 501 },
        { 48000.0, 1000, 48000.0, 1000 },   { 8000.0, 1, 48000.0, 6 },
    };
    for (const auto& c : cases)
    {
        const auto loaded = loadSample (streamOf (wavBytes (c.fileRate, 2, c.frames, [] (int, int) { return 0.25f; })), c.deviceRate,
                                        notCancelled);
        ASSERT_NE (loaded.programme, nullptr) << loaded.error;
        EXPECT_EQ (loaded.programme->buffer.getNumSamples(), c.decoded) << c.fileRate << " Hz, " << c.frames << " frames";
        EXPECT_EQ (loaded.programme->sampleRate, c.deviceRate);
        EXPECT_EQ (loaded.error, "");
    }
}

TEST (SampleDecode, AtTheDeviceRateTheFramesAreCopiedAndMonoFillsBothChannels)
{
    // Multiples of 1/128 are exact in a 32-bit file, so a difference would come from the decoder
    // and not from rounding in the file.
    const auto bytes = wavBytes (48000.0, 1, 300, [] (int, int i) { return (float) (i % 100) / 128.0f; }, 32);
    const auto loaded = loadSample (streamOf (bytes), 48000.0, notCancelled);
    ASSERT_NE (loaded.programme, nullptr);
    const auto& decoded = loaded.programme->buffer;
    ASSERT_EQ (decoded.getNumChannels(), 2);
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_FLOAT_EQ (decoded.getSample (0, i), (float) (i % 100) / 128.0f) << i;
        // Compared exactly, since the second channel is a copy of the first and not a second
        // decode.
        ASSERT_EQ (decoded.getSample (1, i), decoded.getSample (0, i)) << i;
    }
    EXPECT_EQ (loaded.note, "");
}

TEST (SampleDecode, AResampledSineKeepsItsPitch)
{
    const auto loaded = loadSample (streamOf (tonvik::test::sineWav (44100.0, 1000.0, 0.5)), 48000.0, notCancelled);
    ASSERT_NE (loaded.programme, nullptr);
    const auto& out = loaded.programme->buffer;
    // Every output frame equals the sine at its own time, two file frames late (the
    // interpolator's latency), up to the interpolator's and the 16-bit file's error.
    double worst = 0.0;
    // The first and last 100 frames are left out, because near the edges the interpolator lacks
    // neighbours on one side.
    for (int i = 100; i < out.getNumSamples() - 100; ++i)
    {
        // Output frame 4800 is at 0.1 s but holds the sine of two file frames earlier, about 0.045
        // ms. Without this shift the error would reach about 0.14 and hide a real fault.
        const double t = i / 48000.0 - 2.0 / 44100.0;
        worst = std::max (worst, std::abs (out.getSample (0, i) - 0.5 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t)));
    }
    // The limit is tight enough to catch a slip of one output frame, which at 1000 Hz and
    // amplitude 0.5 makes an error of up to about 0.065.
    EXPECT_LT (worst, 0.01);
}

TEST (SampleDecode, MoreThanTwoChannelsPlayTheirFirstTwo)
{
    // The channels hold 0.1, 0.2 and 0.3, so a second channel of 0.2 shows that the third is left
    // out and not mixed in.
    const auto loaded = loadSample (streamOf (wavBytes (48000.0, 3, 10, [] (int c, int) { return 0.1f * (float) (c + 1); })), 48000.0,
                                    notCancelled);
    ASSERT_NE (loaded.programme, nullptr);
    EXPECT_EQ (loaded.note, "more than two channels, you hear the first two");
    EXPECT_NEAR (loaded.programme->buffer.getSample (1, 5), 0.2f, 1e-4f);
}

TEST (SampleDecode, FailuresSayWhatWentWrong)
{
    // A stream that could not be opened brings its own reason, which has to reach the user
    // unchanged.
    tonvik::SampleStream missing;
    missing.error = "the file is not where the project says";
    EXPECT_EQ (loadSample (std::move (missing), 48000.0, notCancelled).error, "the file is not where the project says");

    juce::MemoryBlock garbage ("not audio at all, just some text", 32);
    EXPECT_EQ (loadSample (streamOf (garbage), 48000.0, notCancelled).error, "this audio format cannot be read");

    // A 16-bit stereo header whose data chunk would hold 2^31 bytes: 2 GB once decoded.
    const auto small = wavBytes (48000.0, 2, 4, [] (int, int) { return 0.1f; });
    const auto* data = static_cast<const char*> (small.getData());
    // The tag is searched for because other chunks may stand before it. The four bytes after it
    // are the chunk's size, lowest byte first.
    const auto dataChunk = (size_t) (std::search (data, data + small.getSize(), "data", "data" + 4) - data);
    auto liar = patched (small, dataChunk + 4, { 0xf0, 0xff, 0xff, 0x7f });
    const auto capped = loadSample (streamOf (liar), 48000.0, notCancelled);
    ASSERT_NE (capped.programme, nullptr) << "sized by what the file holds, not by its header: " << capped.error;
    // A frame takes 4 bytes, two channels of 16 bits, so a quarter of the whole file's size is
    // more than its audio can fill. The buffer must not be sized from the header.
    EXPECT_LE (capped.programme->buffer.getNumSamples(), (int) small.getSize() / 4);

    const std::atomic<bool> cancelled { true };
    // An empty error does not mean success here; a caller has to look at the programme as well.
    const auto stopped = loadSample (streamOf (tonvik::test::sineWav (44100.0, 440.0, 0.1)), 48000.0, cancelled);
    EXPECT_EQ (stopped.programme, nullptr);
    EXPECT_EQ (stopped.error, "") << "a cancelled load is no failure";
}

TEST (SampleDecode, ACompressedFileClaimingTooMuchIsRefusedBeforeDecoding)
{
    // The inner scope ends before the bytes are used. The writer owns the output stream, and only
    // when both are destroyed is the file complete and the block trimmed to its true size.
    juce::MemoryBlock bytes;
    {
        juce::AudioBuffer<float> buffer (2, 4096);
        buffer.clear();
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (new juce::MemoryOutputStream (bytes, false), 48000.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, 4096);
    }
    // STREAMINFO follows "fLaC" and its 4-byte block header; its total frame count is the
    // low 36 bits of bytes 13 to 17.
    auto claims = patched (bytes, 4 + 4 + 13, { 0x27, 0xff, 0xff, 0xff, 0xff });
    EXPECT_EQ (loadSample (streamOf (claims), 48000.0, notCancelled).error, "the file is too large for Tonvik to play");
}

TEST (SampleBlock, ASpanPlaysToItsEndAndLoopsWithoutAGap)
{
    tonvikAudio::SampleProgramme programme;
    programme.sampleRate = 48000.0;
    programme.buffer.setSize (2, 10);
    // Each frame holds its own index, negated on the right, so an output value tells both the
    // frame and the channel it came from.
    for (int i = 0; i < 10; ++i)
    {
        programme.buffer.setSample (0, i, (float) i);
        programme.buffer.setSample (1, i, (float) -i);
    }

    // The span is frames 2 to 4, with 5 as its exclusive end. Wanted and current gain are both 1,
    // so samples come out unscaled, and the frame is passed by reference because rendering moves
    // it on.
    auto render = [&] (int channels, std::int64_t& frame, bool loop) {
        juce::AudioBuffer<float> out (channels, 6);
        out.clear();
        float gain = 1.0f;
        tonvikAudio::renderSampleBlock (out, 6, &programme, frame, 2, 5, 1.0f, gain, loop);
        std::vector<float> left;
        for (int i = 0; i < 6; ++i)
            left.push_back (out.getSample (0, i));
        return std::pair { left, out };
    };

    std::int64_t frame = 3;
    // From frame 3 the block plays 3 and 4, wraps to 2, plays 2, 3, 4 and wraps again to 2. The
    // next block would go on at 3.
    EXPECT_EQ (render (2, frame, true).first, (std::vector<float> { 3, 4, 2, 3, 4, 2 }));
    EXPECT_EQ (frame, 3);

    frame = 3;
    // Without a loop the rest of the block stays silent and the position stops at 5, the span's
    // end, which is how a player can tell that it is done.
    const auto [once, stereo] = render (2, frame, false);
    EXPECT_EQ (once, (std::vector<float> { 3, 4, 0, 0, 0, 0 }));
    EXPECT_EQ (stereo.getSample (1, 1), -4.0f);
    EXPECT_EQ (frame, 5);

    frame = 5;
    EXPECT_EQ (render (1, frame, false).first, (std::vector<float> (6, 0.0f))) << "at the span's end nothing plays";
    frame = 2;
    // Mixing both channels would give zeros, since the right one is the negated left.
    const auto [mono, single] = render (1, frame, false);
    EXPECT_EQ (mono, (std::vector<float> { 2, 3, 4, 0, 0, 0 })) << "a one-channel device hears the first channel";
}
