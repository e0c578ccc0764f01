/*
 * Checks how the playable length of an MP3 is found, with streams assembled from single generated
 * frames. With a Xing or Info frame the stated frame count is used, less the encoder's delay and
 * padding, and the start of the file is enough. Without one the frames are walked to the end of
 * the file, so the whole file is needed and anything unexpected on the way leads to a refusal. The
 * expected error texts are compared literally.
 */
#include "Core/AudioFixtures.h"
#include "Core/AudioProbe.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace test;

AudioHeader mp3 (std::uint64_t frames, std::int32_t channels, std::uint64_t rate)
{
    // The bit depth is 0 because MP3 frames state no sample width.
    return { "mp3", "mp3", frames, channels, rate, 0 };
}

const Mp3Frame cbr128 {};

TEST (Mp3Header, EncoderDelayAndPaddingComeOffTheFrameCount)
{
    struct Case
    {
        const char* name;
        Bytes file;
        AudioHeader expected;
    };
    // MPEG-2 and MPEG-2.5 Layer III frames carry 576 samples instead of 1152, so 100 frames less
    // 576 + 100 give 56924.
    const Mp3Frame mpeg2Mono { .version = 2, .bitrateIndex = 8, .mono = true };
    const Mp3Frame mpeg25 { .version = 0, .bitrateIndex = 4 };
    // The CRC puts two bytes between the frame header and the side information.
    const Mp3Frame withCrc { .crc = true };
    // The first file states 1000 frames but has three behind its Info frame; expecting 1000 * 1152
    // - 1576 = 1150424 shows that the stated count is taken and the frames are not walked. The
    // footer flag 0x10 adds ten bytes after the ID3v2 tag that its size field leaves out, and the
    // reader must skip them too.
    const Case cases[] = {
        { "ID3v2 and a LAME Info frame", joined ({ id3Tag (300), mp3InfoFrame (cbr128, 1000, 576, 1000), repeated (cbr128.bytes(), 3) }),
          mp3 (1000 * 1152 - 1576, 2, 44100) },
        { "Xing with every optional field", joined ({ mp3InfoFrame (cbr128, 40, 576, 1200, "LAME3.99r", 15, "Xing"), repeated (cbr128.bytes(), 2) }),
          mp3 (40 * 1152 - 1776, 2, 44100) },
        { "a Lavc tag", joined ({ mp3InfoFrame (cbr128, 10, 1105, 300, "Lavc59.37"), cbr128.bytes() }), mp3 (10 * 1152 - 1405, 2, 44100) },
        { "MPEG-2 mono", joined ({ mp3InfoFrame (mpeg2Mono, 100, 576, 100), mpeg2Mono.bytes() }), mp3 (100 * 576 - 676, 1, 22050) },
        { "MPEG-2.5", joined ({ mp3InfoFrame (mpeg25, 100, 576, 100), mpeg25.bytes() }), mp3 (100 * 576 - 676, 2, 11025) },
        { "a CRC before the side information", joined ({ mp3InfoFrame (withCrc, 10, 576, 0), withCrc.bytes() }), mp3 (10 * 1152 - 576, 2, 44100) },
        { "ID3v2 with a footer", joined ({ id3Tag (20, 0x10), mp3InfoFrame (cbr128, 10, 576, 0) }), mp3 (10 * 1152 - 576, 2, 44100) },
    };
    for (const auto& c : cases)
    {
        const auto probe = probeHeader (c.file);
        EXPECT_EQ (probe.error, "") << c.name;
        EXPECT_EQ (probe.header, c.expected) << c.name;
    }
}

TEST (Mp3Header, WithoutXingEveryFrameOfTheFileIsCounted)
{
    // These two differ in length from the plain frame, so the walk must work out each frame's
    // length from its own header.
    const Mp3Frame padded { .padded = true };
    const Mp3Frame other { .bitrateIndex = 5 };
    const auto id3v1 = joined ({ bytesOf ("TAG"), zeros (125) });
    auto cutLast = repeated (cbr128.bytes(), 20);
    // The twentieth frame loses 100 bytes and must not count, which leaves 19 * 1152 = 21888.
    cutLast.resize (cutLast.size() - 100);

    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
        std::uint64_t frames = 0;
    };
    // A trailer of 128 bytes passes when it begins with TAG and is refused when it is all zeros.
    // Bit rate indexes 0 and 15 give no frame length, so those frames get the 417 bytes of their
    // neighbours, and the refusal must come from the header itself. A CRC may come and go between
    // frames; version and rate may not change.
    const Case cases[] = {
        { "constant bit rate", repeated (cbr128.bytes(), 20), "", 20 * 1152 },
        { "changing bit rate and padding", joined ({ cbr128.bytes(), padded.bytes(), other.bytes(), cbr128.bytes() }), "", 4 * 1152 },
        { "after an ID3v2 tag", joined ({ id3Tag (50), repeated (cbr128.bytes(), 5) }), "", 5 * 1152 },
        { "last frame cut short", cutLast, "", 19 * 1152 },
        { "an ID3v1 tag at the end", joined ({ repeated (cbr128.bytes(), 5), id3v1 }), "", 5 * 1152 },
        { "other bytes at the end", joined ({ repeated (cbr128.bytes(), 5), zeros (128) }), "MP3: Laenge ohne Xing-Kopf nicht belegt" },
        { "a frame of another rate", joined ({ repeated (cbr128.bytes(), 5), Mp3Frame { .rateIndex = 1 }.bytes() }), "MP3: Laenge ohne Xing-Kopf nicht belegt" },
        { "frames with and without a CRC", joined ({ Mp3Frame { .crc = true }.bytes(), cbr128.bytes(), Mp3Frame { .crc = true }.bytes() }), "", 3 * 1152 },
        { "a frame of another version", joined ({ repeated (cbr128.bytes(), 5), Mp3Frame { .version = 2 }.bytes() }), "MP3: Laenge ohne Xing-Kopf nicht belegt" },
        { "a frame of the bit rate 15", joined ({ repeated (cbr128.bytes(), 5), Mp3Frame { .bitrateIndex = 15 }.startingWithHeader (417) }),
          "MP3: Laenge ohne Xing-Kopf nicht belegt" },
        { "a frame of bit rate 0", joined ({ repeated (cbr128.bytes(), 5), Mp3Frame { .bitrateIndex = 0 }.startingWithHeader (417) }),
          "MP3: Laenge ohne Xing-Kopf nicht belegt" },
        { "a Layer II frame", joined ({ repeated (cbr128.bytes(), 5), Bytes { 0xFF, 0xFD, 0x90, 0x00 }, zeros (413) }), "MP3: Laenge ohne Xing-Kopf nicht belegt" },
    };
    for (const auto& c : cases)
    {
        const auto probe = probeHeader (c.file);
        EXPECT_EQ (probe.error, c.error) << c.name;
        // Refused cases leave frames at 0, which is not an expected header, so the comparison is
        // limited to successes.
        if (c.error.empty())
        {
            EXPECT_EQ (probe.header, mp3 (c.frames, 2, 44100)) << c.name;
        }
    }
}

TEST (Mp3Header, RefusesRatherThanGuesses)
{
    const Mp3Frame freeFormat { .bitrateIndex = 0 };
    const Mp3Frame badBitrate { .bitrateIndex = 15 };
    // With flags 5 the frame count and the 100-byte seek table come before the encoder tag, which
    // would end at 36 + 8 + 4 + 100 + 24 = 172, far beyond these 96 bytes.
    const Mp3Frame small { .bitrateIndex = 1, .rateIndex = 1 }; // 96 bytes
    auto layerTwo = cbr128.bytes();
    // This changes the layer bits and keeps the frame sync, so the refusal is about the layer.
    layerTwo[1] = 0xFD;
    auto badId3 = joined ({ id3Tag (20), cbr128.bytes() });
    // Bytes 6 to 9 of an ID3v2 header hold the size with seven bits each, so a set high bit makes
    // the size invalid.
    badId3[8] = 0x80;
    auto tagPastTheEnd = id3Tag (20);
    tagPastTheEnd.resize (15);
    auto pastTheEnd = mp3InfoFrame (cbr128, 10, 576, 0);
    // The Info fields end at byte 72 and are all present; it is the frame itself that runs past
    // the end.
    pastTheEnd.resize (300);

    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
    };
    const Case cases[] = {
        { "Xing without an encoder tag", joined ({ mp3InfoFrame (cbr128, 10, 576, 0, "Fhg"), cbr128.bytes() }), "MP3: Laenge ohne LAME-Angabe nicht belegt" },
        { "Xing without a frame count", joined ({ mp3InfoFrame (cbr128, 10, 576, 0, "LAME", 6), cbr128.bytes() }), "MP3: Laenge ohne Xing-Rahmenzahl nicht belegt" },
        { "delay and padding eat everything", joined ({ mp3InfoFrame (cbr128, 1, 576, 576), cbr128.bytes() }),
          "MP3: Framezahl nach Vorlauf und Nachlauf ungueltig" },
        { "encoder tag beyond the first frame", joined ({ mp3InfoFrame (small, 10, 576, 0, "LAME", 5), small.bytes() }), "MP3: erster Rahmen ungueltig" },
        { "free format", repeated (freeFormat.header(), 100), "MP3: erster Rahmen ungueltig" },
        { "bit rate index 15", repeated (badBitrate.header(), 100), "MP3: erster Rahmen ungueltig" },
        { "first frame past the end", pastTheEnd, "MP3: erster Rahmen ungueltig" },
        { "layer II", repeated (layerTwo, 5), "MP3: kein unterstuetzter Layer-III-Rahmen" },
        { "ID3v2 followed by other bytes", joined ({ id3Tag (20), bytesOf ("junk"), cbr128.bytes() }), "MP3: kein unterstuetzter Layer-III-Rahmen" },
        { "ID3v2 size with a high bit", badId3, "MP3: ID3-Laenge ungueltig" },
        { "ID3v2 longer than the file", tagPastTheEnd, "Audio: Kopf reicht ueber das Dateiende" },
        // Without an ID3v2 tag, only a frame sync at the very start makes it an MP3.
        { "junk before the first frame", joined ({ bytesOf ("junk"), cbr128.bytes() }), "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (probeHeader (c.file).error, c.error) << c.name;

    const auto junk = joined ({ bytesOf ("junk"), cbr128.bytes() });
    AudioHeader header;
    std::uint64_t needed = 0;
    // Calling the compressed reader directly skips the container detection, whose own message
    // hides this one in the table above.
    EXPECT_EQ (readCompressedAudioHeader (junk.data(), junk.size(), junk.size(), header, needed), "MP3: kein unterstuetzter Layer-III-Rahmen");
}

TEST (Mp3Header, InfoFrameNeedsOnlyTheFileStartCountingNeedsAll)
{
    const auto withInfo = joined ({ id3Tag (3000), mp3InfoFrame (cbr128, 1000, 576, 1000), repeated (cbr128.bytes(), 50) });
    auto probe = probeHeader (withInfo, 4);
    EXPECT_EQ (probe.needed, 10u);
    probe = probeGrowing (withInfo, 4);
    EXPECT_EQ (probe.error, "");
    // The last byte needed is the end of delay and padding: 3000 bytes of tag plus its 10-byte
    // header, 36 to the Info mark, 8 for mark and flags, 4 for the count and 24 of the encoder tag
    // make 3082. One byte less must ask for exactly that.
    const auto infoEnd = 3010u + 36 + 8 + 4 + 24;
    EXPECT_EQ (probeHeader (withInfo, infoEnd).error, "");
    EXPECT_EQ (probeHeader (withInfo, infoEnd - 1).needed, infoEnd);

    const auto counted = repeated (cbr128.bytes(), 50);
    probe = probeHeader (counted, 4096);
    EXPECT_EQ (probe.error, "Audio: weiterer Dateianfang noetig");
    EXPECT_EQ (probe.needed, counted.size());
}
} // namespace
} // namespace tonvik
