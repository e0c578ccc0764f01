/*
 * Feeds WAV files built in memory to the header reader and compares the header, the error text and
 * the number of bytes it asks for. The fixtures make each chunk by hand, so one field can be wrong
 * while the rest stays valid. Good files come first, then odd chunk layouts, then refusals. The
 * last tests pass only the beginning of a file: the reader answers with the prefix length it
 * needs, and the caller tries again with that many bytes. Error texts are compared word for word.
 */
#include "Core/AudioFixtures.h"
#include "Core/AudioProbe.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace test;
using namespace std::string_view_literals;

AudioHeader wavHeader (std::string encoding, std::uint64_t frames, std::int32_t channels, std::uint64_t rate, std::int32_t bits)
{
    return { "wav", std::move (encoding), frames, channels, rate, bits };
}

struct GoodWav
{
    const char* name;
    Bytes file;
    AudioHeader expected;
};

TEST (WavHeader, ReadsPcmFloatAndExtensible)
{
    // Frames are the data bytes present divided by the bytes per frame. Two channels of 24 bits
    // take 6 bytes, so 60 bytes give 10 frames; two of 32 bits take 8, so 80 bytes also give 10.
    // In the cut file 42 bytes at 4 per frame give 10, and the 2 bytes left over are dropped.
    const GoodWav cases[] = {
        { "16-bit stereo", pcmWav ({}, 10), wavHeader ("pcm", 10, 2, 44100, 16) },
        { "8-bit mono", pcmWav ({ .channels = 1, .rate = 8000, .bits = 8 }, 7), wavHeader ("pcm", 7, 1, 8000, 8) },
        { "24-bit", pcmWav ({ .channels = 3, .rate = 48000, .bits = 24 }, 5), wavHeader ("pcm", 5, 3, 48000, 24) },
        { "64-bit integer", pcmWav ({ .channels = 1, .bits = 64 }, 3), wavHeader ("pcm", 3, 1, 44100, 64) },
        { "32-bit float", pcmWav ({ .tag = 3, .bits = 32 }, 4), wavHeader ("ieee-float", 4, 2, 44100, 32) },
        { "64-bit float", pcmWav ({ .tag = 3, .channels = 1, .bits = 64 }, 4), wavHeader ("ieee-float", 4, 1, 44100, 64) },
        // The container width counts, not the valid bits.
        { "extensible 24 in 24", wavFile ({ riffChunk ("fmt ", extensibleFmtBody ({ .bits = 24 }, 24, pcmSubFormat())), riffChunk ("data", zeros (60)) }),
          wavHeader ("pcm", 10, 2, 44100, 24) },
        { "extensible 20 in 24", wavFile ({ riffChunk ("fmt ", extensibleFmtBody ({ .bits = 24 }, 20, pcmSubFormat())), riffChunk ("data", zeros (60)) }),
          wavHeader ("pcm", 10, 2, 44100, 24) },
        { "extensible float", wavFile ({ riffChunk ("fmt ", extensibleFmtBody ({ .bits = 32 }, 32, floatSubFormat())), riffChunk ("data", zeros (80)) }),
          wavHeader ("ieee-float", 10, 2, 44100, 32) },
        // Only the real file length bounds the walk.
        { "wrong RIFF size", wavFile ({ riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (40)) }, 4),
          wavHeader ("pcm", 10, 2, 44100, 16) },
        { "chunks before and after data", wavFile ({ riffChunk ("LIST", bytesOf ("INFOabc")), riffChunk ("fmt ", fmtBody ({})),
                                                      riffChunk ("data", zeros (8)), riffChunk ("id3 ", zeros (9)) }),
          wavHeader ("pcm", 2, 2, 44100, 16) },
        // A data chunk that declares more than the file holds counts the frames present.
        { "data cut short", wavFile ({ riffChunk ("fmt ", fmtBody ({})), riffChunkDeclared ("data", 4000, zeros (42)) }),
          wavHeader ("pcm", 10, 2, 44100, 16) },
    };
    for (const auto& c : cases)
    {
        const auto probe = probeHeader (c.file);
        EXPECT_EQ (probe.error, "") << c.name;
        EXPECT_EQ (probe.header, c.expected) << c.name;
        // Stays 0 when the bytes at hand were enough.
        EXPECT_EQ (probe.needed, 0u) << c.name;
    }
}

TEST (WavHeader, OddChunkWithoutItsPadByteIsFollowed)
{
    // One 16-bit channel makes 2 bytes per frame, so the 6 data bytes are 3 frames in both files
    // below.
    const auto fmt = riffChunk ("fmt ", fmtBody ({ .channels = 1 }));
    const auto data = riffChunk ("data", zeros (6));
    const auto oddNote = bytesOf ("abc");

    // The pad byte is there: the padded position holds the next header.
    const auto padded = wavFile ({ riffChunk ("note", oddNote), fmt, data });
    EXPECT_EQ (probeHeader (padded).header.frames, 3u);

    // Left out: only the unpadded position holds a valid header, and it is taken.
    const auto unpadded = wavFile ({ riffChunk ("note", oddNote, false), fmt, data });
    // The note chunk starts at 12 and its 3 body bytes end at 23, where "fmt " begins. The padded
    // position 24 would read "mt " and the size byte 16, which is not a printable chunk id.
    const auto probe = probeHeader (unpadded);
    EXPECT_EQ (probe.error, "");
    EXPECT_EQ (probe.header, wavHeader ("pcm", 3, 1, 44100, 16));
}

TEST (WavHeader, ChunkIdOutsidePrintableEndsTheWalkSilently)
{
    // The fmt chunk is present but lies behind the bad id, so it is reported as missing and the id
    // itself is not mentioned.
    const auto file = wavFile ({ riffChunk ("LI\x01T", zeros (4)), riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (4)) });
    EXPECT_EQ (probeHeader (file).error, "WAV: fmt-Chunk fehlt");
}

struct Refusal
{
    const char* name;
    Bytes file;
    std::string error;
};

// The surrounding file is valid, so a refusal can only come from the fmt body passed in.
Bytes withFmt (const Bytes& fmt) { return wavFile ({ riffChunk ("fmt ", fmt), riffChunk ("data", zeros (16)) }); }

// Overwrites the start of a 60-byte valid file in place; the magic must not be longer than that.
Bytes startingWith (std::string_view magic)
{
    auto file = pcmWav ({}, 4);
    std::copy (magic.begin(), magic.end(), file.begin());
    return file;
}

TEST (WavHeader, RefusalsNameWhatIsWrong)
{
    auto twoChannelsShortBody = fmtBody ({});
    // Cuts off the last field, the bits per sample, which fills bytes 14 and 15.
    twoChannelsShortBody.resize (14);
    // The sv suffix keeps the zero bytes; a plain literal turned into a string view would end at
    // the first one.
    const auto wavHead = bytesOf ("RIFF\x04\x00\x00\x00WAVE"sv);

    // Some cases set blockAlign or byteRate by hand so that the field under test is the one named.
    // Three channels of 24 bits need 9 bytes, hence byteRate 9 * 44100 beside the wrong blockAlign
    // 4. The extension starts at byte 18 of a 40-byte body, so exactly 22 bytes fit: 21 is too few
    // and 23 runs past the end. In "AVI " the literal is split because A is a hex digit and would
    // be taken into the escape before it.
    const Refusal cases[] = {
        { "RIFX", startingWith ("RIFX"), "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
        { "RF64", startingWith ("RF64"), "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
        { "BW64", startingWith ("BW64"), "Audio: weder RIFF/WAVE noch FORM/AIFF(AIFC)" },
        { "three bytes", bytesOf ("RIF"), "Audio: zu kurz (3 Bytes)" },
        { "eleven bytes", bytesOf ("RIFF\x03\x00\x00\x00WAV"sv), "WAV: mindestens 12 Bytes erwartet, nur 11 vorhanden" },
        { "not WAVE", bytesOf ("RIFF\x04\x00\x00\x00" "AVI "sv), "WAV: WAVE-Kennung fehlt" },
        { "nothing but the head", wavHead, "WAV: fmt-Chunk fehlt" },
        { "two fmt chunks", wavFile ({ riffChunk ("fmt ", fmtBody ({})), riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (4)) }),
          "WAV: fmt-Chunk kommt 2-mal vor" },
        { "no data", wavFile ({ riffChunk ("fmt ", fmtBody ({})) }), "WAV: data-Chunk fehlt" },
        { "two data chunks", wavFile ({ riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (4)), riffChunk ("data", zeros (4)) }),
          "WAV: data-Chunk kommt 2-mal vor" },
        { "fmt of 14 bytes", withFmt (twoChannelsShortBody), "WAV: fmt-Chunk ist 14 Bytes lang, mindestens 16 erwartet" },
        { "no channels", withFmt (fmtBody ({ .channels = 0, .blockAlign = 4 })), "WAV: fmt-Chunk nennt 0 Kanaele" },
        { "rate 0", withFmt (fmtBody ({ .rate = 0 })), "WAV: fmt-Chunk nennt eine Abtastrate von 0" },
        { "blockAlign 0", withFmt (fmtBody ({ .blockAlign = 0 })), "WAV: fmt-Chunk nennt blockAlign 0" },
        { "format 4", withFmt (fmtBody ({ .tag = 4 })), "WAV: Format 4 wird nicht unterstuetzt (nur PCM 1 und IEEE float 3)" },
        { "12-bit PCM", withFmt (fmtBody ({ .bits = 12, .blockAlign = 4 })), "WAV: PCM mit 12 Bits pro Sample wird nicht unterstuetzt" },
        { "24-bit float", withFmt (fmtBody ({ .tag = 3, .bits = 24 })), "WAV: IEEE float mit 24 Bits pro Sample wird nicht unterstuetzt" },
        { "wrong blockAlign", withFmt (fmtBody ({ .channels = 3, .bits = 24, .blockAlign = 4, .byteRate = 9 * 44100 })),
          "WAV: blockAlign 4, erwartet 9 fuer 3 Kanaele und 24 Bits" },
        { "byteRate off by one", withFmt (fmtBody ({ .byteRate = 4 * 44100 + 1 })), "WAV: byteRate 176401, erwartet 176400" },
        { "extensible of 18 bytes", withFmt (bytesOf ("\xFE\xFF\x02\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x10\x00\x00\x00"sv)),
          "WAV: extensible fmt-Chunk ist 18 Bytes lang, mindestens 40 erwartet" },
        { "extension size 21", withFmt (extensibleFmtBody ({}, 16, pcmSubFormat(), 21)),
          "WAV: extensible fmt-Erweiterung hat ungueltige Groesse 21" },
        { "extension past the body", withFmt (extensibleFmtBody ({}, 16, pcmSubFormat(), 23)),
          "WAV: extensible fmt-Erweiterung hat ungueltige Groesse 23" },
        { "valid bits 0", withFmt (extensibleFmtBody ({ .bits = 24 }, 0, pcmSubFormat())), "WAV: extensible validBitsPerSample 0 passt nicht zu 24" },
        { "valid bits 25", withFmt (extensibleFmtBody ({ .bits = 24 }, 25, pcmSubFormat())), "WAV: extensible validBitsPerSample 25 passt nicht zu 24" },
        { "unknown sub-format", withFmt (extensibleFmtBody ({}, 16, bytesOf ("0123456789abcdef"))),
          "WAV: extensible SubFormat-GUID ist weder PCM noch IEEE float" },
    };
    for (const auto& c : cases)
    {
        // Filled with marker values to prove that a refusal leaves the caller's header as it was.
        AudioHeader header { "untouched", "", 1, 2, 3, 4 };
        // Must be overwritten with 0: more bytes would not cure these files, so a caller must not
        // be sent to read on.
        std::uint64_t needed = 99;
        EXPECT_EQ (readAudioHeader (c.file.data(), c.file.size(), c.file.size(), header, needed), c.error) << c.name;
        EXPECT_EQ (header, (AudioHeader { "untouched", "", 1, 2, 3, 4 })) << c.name;
        EXPECT_EQ (needed, 0u) << c.name;
    }
}

TEST (WavHeader, CallerMistakesAreTexts)
{
    const auto file = pcmWav ({}, 4);
    AudioHeader header;
    std::uint64_t needed = 0;
    EXPECT_EQ (readAudioHeader (nullptr, 0, 10, header, needed), "Audio: Eingabe ist null");
    // The buffer really holds 60 bytes; only the stated file length of 10 contradicts the 20 bytes
    // read.
    EXPECT_EQ (readAudioHeader (file.data(), 20, 10, header, needed), "Audio: mehr gelesene Bytes (20) als Dateilaenge (10)");
}

TEST (WavHeader, ShortPrefixAsksForExactlyTheBytesNeeded)
{
    // 12 bytes of file head, 24 of fmt chunk, 8 of data header and 239 frames of 4 bytes.
    auto file = pcmWav ({}, 239); // 1000 bytes
    ASSERT_EQ (file.size(), 1000u);

    auto probe = probeHeader (file, 2);
    EXPECT_EQ (probe.error, "Audio: der gelesene Anfang reicht nicht, noetig sind 4 Bytes");
    EXPECT_EQ (probe.needed, 4u);

    probe = probeHeader (file, 4);
    EXPECT_EQ (probe.error, "WAV: der gelesene Anfang reicht nicht, noetig sind 12 Bytes");
    EXPECT_EQ (probe.needed, 12u);

    // The walk asks for each chunk header, then the fmt body up to its end; never the data.
    probe = probeHeader (file, 12);
    // The first chunk header ends at 12 + 8.
    EXPECT_EQ (probe.needed, 20u);
    probe = probeHeader (file, 20);
    // The fmt body ends at 36 and the next chunk header at 44. Both are asked for in one request,
    // which saves the caller a round.
    EXPECT_EQ (probe.needed, 44u);
    probe = probeHeader (file, 43);
    EXPECT_EQ (probe.error, "WAV: der gelesene Anfang reicht nicht, noetig sind 44 Bytes");
    EXPECT_EQ (probe.needed, 44u);
    probe = probeHeader (file, 44);
    EXPECT_EQ (probe.error, "");
    // Found without a single data byte: the declared 956 bytes fit the file length, and 956 / 4 is
    // 239.
    EXPECT_EQ (probe.header.frames, 239u);

    // A fmt chunk that is the last chunk: the walk is done, but its body ends past the prefix.
    const auto fmtLast = wavFile ({ riffChunk ("data", zeros (8)), riffChunk ("fmt ", fmtBody ({})) });
    // All chunk headers lie within these 49 bytes, but the fmt body runs from 36 to 52. The
    // separate check on the body therefore reports the shortage, with its own wording.
    probe = probeHeader (fmtLast, fmtLast.size() - 3);
    EXPECT_EQ (probe.error, "WAV: fmt-Chunk: der gelesene Anfang reicht nicht, noetig sind 52 Bytes");
    EXPECT_EQ (probe.needed, fmtLast.size());
}

TEST (WavHeader, FmtChunkFarIntoTheFileIsReachedByExactRequests)
{
    const auto file = wavFile ({ riffChunk ("JUNK", zeros (70000)), riffChunk ("fmt ", fmtBody ({})), riffChunk ("data", zeros (400)) });
    // File head, JUNK header and JUNK body; 70000 is even, so there is no pad byte.
    const std::uint64_t fmtAt = 12 + 8 + 70000;
    auto probe = probeHeader (file, 65536);
    // The 65536 bytes read end inside JUNK. Its size is known from its header, so the walk jumps
    // straight to the next header, which ends at 70028.
    EXPECT_EQ (probe.needed, fmtAt + 8);
    probe = probeHeader (file, probe.needed);
    // The needed value counts from the start of the file, not from what was read before: fmt
    // header, fmt body and data header end at 70052.
    EXPECT_EQ (probe.needed, fmtAt + 8 + 16 + 8);
    probe = probeHeader (file, probe.needed);
    EXPECT_EQ (probe.error, "");
    EXPECT_EQ (probe.header.frames, 100u);
}
} // namespace
} // namespace tonvik
