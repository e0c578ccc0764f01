/*
 * Checks what ReaperMp3Start::parse learns from the first bytes of an MP3 and the start offset it
 * derives from that. Byte streams are put together from tags, frames and stray bytes, parsed, and
 * compared by known, sampleRate, hasInfoFrame and the encoder delay. offsetSeconds then turns
 * these fields into seconds.
 */
#include "Core/Encoders/Plan/ReaperMp3Start.h"

#include "Support/Mp3FrameBytes.h"

#include <gtest/gtest.h>

using tonvikExport::ReaperMp3Start;
using namespace tonvik::test::mp3;

namespace
{
ReaperMp3Start parsed (const Bytes& bytes)
{
    return ReaperMp3Start::parse (bytes);
}

/** An ID3v2 header announcing `size` bytes of tag, with or without a footer. */
Bytes id3Tag (std::uint32_t size, bool footer)
{
    Bytes out (10 + size + (footer ? 10 : 0), 0);
    out[0] = 'I';
    out[1] = 'D';
    out[2] = '3';
    out[3] = 4;
    out[5] = footer ? 0x10 : 0;
    // The size is stored with 7 bits per byte, highest first: 1000 = 7 * 128 + 104 gives the bytes
    // 0, 0, 7, 104.
    for (int i = 0; i < 4; ++i)
        out[(std::size_t) (6 + i)] = (std::uint8_t) (size >> (21 - 7 * i) & 0x7F);
    return out;
}
} // namespace

TEST (ReaperMp3Start, AnId3TagIsSkippedWithItsFooter)
{
    // An MPEG-2 sync inside the tag's last bytes would be taken if the scan started too early,
    // and the 48000 Hz frame behind the first one if it started too late.
    for (const bool footer : { true, false })
    {
        // Always built with the footer's 10 bytes, 1020 in all, so that only the flag differs
        // between the two rounds. With the flag the scan starts at 1020, on the 44100 Hz frame.
        // Without it the scan starts at 1010 and meets the FF F3 at 1016, which leaves the start
        // unknown with a rate of 0.
        auto tag = id3Tag (1000, true);
        tag[1016] = 0xFF;
        tag[1017] = 0xF3;
        if (! footer)
            tag[5] = 0;
        const auto start = parsed (joined ({ tag, frameBytes (plain (0xFB, 0)), frameBytes (plain (0xFB, 1)) }));
        EXPECT_EQ (start.known, footer) << "footer " << footer;
        EXPECT_EQ (start.sampleRate, footer ? 44100 : 0) << "footer " << footer;
    }
}

TEST (ReaperMp3Start, AStraySyncIsPassedAndOnlyMpeg1Layer3IsKnown)
{
    // A lone FF FB whose frame length leads to no second sync, then the real 48000 Hz stream.
    Bytes stray { 0x00, 0xFF, 0xFB, 0x90, 0x00, 0x00, 0x00 };
    const auto start = parsed (joined ({ stray, frameBytes (plain (0xFB, 1)), frameBytes (plain (0xFB, 1)), Bytes (500, 0) }));
    EXPECT_TRUE (start.known);
    EXPECT_EQ (start.sampleRate, 48000);
    EXPECT_FALSE (start.hasInfoFrame);

    EXPECT_FALSE (parsed (joined ({ frameBytes (plain (0xF3, 0)), frameBytes (plain (0xF3, 0)) })).known) << "MPEG-2 Layer III";

    // Sets both sample-rate bits, giving index 3, which stands for no rate.
    auto badRate = frameBytes (plain (0xFB, 0));
    badRate[2] |= 0x0C;
    EXPECT_FALSE (parsed (badRate).known) << "sample-rate index 3";

    EXPECT_FALSE (parsed ({}).known);
    EXPECT_FALSE (parsed (joined ({ id3Tag (20, false), Bytes { 0xFF, 0xFB, 0x90 } })).known) << "fewer than 4 bytes after the tag";

    // Offset 36 is the 4 header bytes plus 32. The header itself is readable, but the VBRI mark
    // alone makes the start unknown.
    auto vbri = frameBytes (plain (0xFB, 0));
    std::memcpy (vbri.data() + 36, "VBRI", 4);
    EXPECT_FALSE (parsed (joined ({ vbri, frameBytes (plain (0xFB, 0)) })).known) << "a VBRI header";

    const auto headerOnly = parsed ({ 0xFF, 0xFB, 0x90, 0x00, 0, 0 });
    EXPECT_TRUE (headerOnly.known) << "a frame cut short after its header still gives its rate";
    EXPECT_FALSE (headerOnly.hasInfoFrame);
}

TEST (ReaperMp3Start, InfoFramesAndLameDelays)
{
    struct Case
    {
        const char* what;
        Frame frame;
        bool info;
        bool delay;
        int samples;
    };

    // Info and Xing both mark an info frame. The delay is taken only from a LAME part whose CRC
    // matches; otherwise it stays 0 and hasEncoderDelay false. 4095 is the largest value the
    // 12-bit delay field can hold.
    const Case cases[] = {
        { "44100 Info with LAME", { 0xFB, 0, 9, false, "Info", 576, true }, true, true, 576 },
        { "48000 Xing, CRC wrong", { 0xFB, 1, 9, false, "Xing", 576, false }, true, false, 0 },
        { "mono tag 21 bytes in", { 0xFB, 0, 9, true, "Info", 1105, true }, true, true, 1105 },
        { "frame with CRC, tag 2 bytes later", { 0xFA, 0, 9, false, "Info", 576, true }, true, true, 576 },
        { "mono frame with CRC", { 0xFA, 2, 9, true, "Xing", 4095, true }, true, true, 4095 },
        { "Info without LAME", { 0xFB, 0, 9, false, "Info", -1, true }, true, false, 0 },
        { "plain frame", { 0xFB, 0, 9, false, "", -1, true }, false, false, 0 },
    };

    for (const auto& c : cases)
    {
        // A second frame of the same version and rate follows, so the first sync is confirmed by
        // the next one.
        const auto start = parsed (joined ({ frameBytes (c.frame), frameBytes (plain (c.frame.version, c.frame.rateIndex)) }));
        EXPECT_TRUE (start.known) << c.what;
        EXPECT_EQ (start.hasInfoFrame, c.info) << c.what;
        EXPECT_EQ (start.hasEncoderDelay, c.delay) << c.what;
        EXPECT_EQ (start.encoderDelay, c.samples) << c.what;
    }

    // A mono tag sits at 4 + 17, a stereo one at 4 + 32: the other place finds nothing.
    auto misplaced = frameBytes ({ 0xFB, 0, 9, true, "", -1, true });
    std::memcpy (misplaced.data() + 36, "Info", 4);
    EXPECT_FALSE (parsed (joined ({ misplaced, frameBytes (plain (0xFB, 0)) })).hasInfoFrame);
}

// With an info frame, two frames of 1152 samples count, plus the 529 of decoder delay and the
// encoder delay: 3409 / 44100, about 0.077 s. Without one, a single frame and no encoder delay
// count: 1681 / 48000, about 0.035 s. A start that was never parsed gives 0.
TEST (ReaperMp3Start, TheOffsetCountsDecoderDelayEncoderDelayAndFrames)
{
    EXPECT_DOUBLE_EQ (parsed (lameStream (0, 576)).offsetSeconds(), (576 + 529 + 2304) / 44100.0);
    EXPECT_DOUBLE_EQ (parsed (joined ({ frameBytes (plain (0xFB, 1)), frameBytes (plain (0xFB, 1)) })).offsetSeconds(), (529 + 1152) / 48000.0);
    EXPECT_EQ (ReaperMp3Start().offsetSeconds(), 0);
}

TEST (ReaperMp3Start, OnlyTheFirstBytesAreRead)
{
    // A sync beyond the read limit is not looked for.
    Bytes late (ReaperMp3Start::maxReadBytes, 0);
    const auto frames = joined ({ frameBytes (plain (0xFB, 0)), frameBytes (plain (0xFB, 0)) });
    late.insert (late.end(), frames.begin(), frames.end());
    EXPECT_FALSE (parsed (late).known);
}
