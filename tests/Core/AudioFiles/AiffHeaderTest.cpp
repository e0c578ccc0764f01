/*
 * Checks what the header probe reads from AIFF and AIFC files built in memory, and the exact
 * German text it gives when it refuses one. Chunk bodies are assembled by fixture helpers, wrapped
 * into a file and handed to probeHeader, which gives either a header or an error. A last test
 * hands over only the beginning of a file and checks how many bytes the probe then asks for.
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

// An 80-bit extended float, highest byte first. The exponent 0x400E is 16398, which is 15 above
// the bias of 16383, and the top 16 mantissa bits 0xAC44 are 44100, so the value is exactly 44100.
const Bytes rate44100 { 0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0 };

// A file with one COMM and a matching SSND, so that a test can vary a single COMM field without
// the sound data contradicting it.
Bytes aiffWith (const Bytes& rate, std::uint32_t channels = 2, std::uint32_t bits = 16, std::uint32_t frames = 10)
{
    // A sample takes whole bytes, so its bits are rounded up: 10 frames of 2 channels at 16 bits
    // make 40 bytes, and 7 mono frames at 24 bits make 21.
    return aiffFile ("AIFF", { formChunk ("COMM", commBody (channels, frames, bits, rate)),
                               formChunk ("SSND", ssndBody (0, frames * channels * ((bits + 7) / 8))) });
}

TEST (AiffHeader, ReadsPlainAiffAndAifc)
{
    struct Case
    {
        const char* name;
        Bytes file;
        AudioHeader expected;
    };
    // The frame count is the smaller of what COMM says and what the sound data can hold. In the
    // cut-off file SSND declares 1008 bytes, but after its 8 leading bytes just 12 are there,
    // which is 6 frames of 2 bytes.
    const Case cases[] = {
        { "AIFF 16-bit", aiffWith (rate44100), { "aiff", "pcm", 10, 2, 44100, 16 } },
        { "AIFF 24-bit mono", aiffWith (extendedOf (96000), 1, 24, 7), { "aiff", "pcm", 7, 1, 96000, 24 } },
        // Without sound data the COMM count stands.
        { "no SSND", aiffFile ("AIFF", { formChunk ("COMM", commBody (1, 500, 16, rate44100)) }), { "aiff", "pcm", 500, 1, 44100, 16 } },
        // The count is limited by the bytes that are there: 1 mono frame of 16 bits each.
        { "SSND shorter than COMM says", aiffFile ("AIFF", { formChunk ("COMM", commBody (1, 500, 16, rate44100)), formChunk ("SSND", ssndBody (0, 20)) }),
          { "aiff", "pcm", 10, 1, 44100, 16 } },
        { "SSND cut off by the file end", aiffFile ("AIFF", { formChunk ("COMM", commBody (1, 500, 16, rate44100)),
                                                                formChunkDeclared ("SSND", 1008, joined ({ zeros (8), zeros (12) })) }),
          { "aiff", "pcm", 6, 1, 44100, 16 } },
        { "SSND with an offset", aiffFile ("AIFF", { formChunk ("COMM", commBody (1, 500, 16, rate44100)), formChunk ("SSND", ssndBody (6, 20)) }),
          { "aiff", "pcm", 10, 1, 44100, 16 } },
        { "AIFC NONE", aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (2, 5, 16, 44100, "NONE", "not compressed")), formChunk ("SSND", ssndBody (0, 20)) }),
          { "aifc", "pcm", 5, 2, 44100, 16 } },
        { "AIFC sowt", aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (2, 5, 16, 44100, "sowt")), formChunk ("SSND", ssndBody (0, 20)) }),
          { "aifc", "pcm", 5, 2, 44100, 16 } },
        { "AIFC fl32", aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (2, 5, 32, 44100, "fl32")), formChunk ("SSND", ssndBody (0, 40)) }),
          { "aifc", "ieee-float", 5, 2, 44100, 32 } },
        // A compression we do not know keeps the COMM count: its bytes per frame are unknown.
        { "AIFC ima4", aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (1, 640, 16, 22050, "ima4", "IMA 4:1")), formChunk ("SSND", ssndBody (0, 340)) }),
          { "aifc", "unknown", 640, 1, 22050, 16 } },
    };
    for (const auto& c : cases)
    {
        const auto probe = probeHeader (c.file);
        // The error is compared as well, so a failed probe shows its reason beside the wrong
        // header.
        EXPECT_EQ (probe.error, "") << c.name;
        EXPECT_EQ (probe.header, c.expected) << c.name;
    }
}

TEST (AiffHeader, SampleRateMustBeAnExactInteger)
{
    struct Case
    {
        const char* name;
        Bytes rate;
        std::string error;
        std::uint64_t expected = 0;
    };
    // The extended format stores its leading 1 bit explicitly; this mantissa with exponent 16383 +
    // n is 2^n.
    const std::uint64_t topBit = std::uint64_t { 1 } << 63;
    // The largest rate accepted. It fills 53 bits, so a shift by 11 brings it to the top of the
    // 64-bit mantissa, and its exponent is 16383 + 52.
    const std::uint64_t largest = (std::uint64_t { 1 } << 53) - 1;
    // The refused rows differ from good ones in one respect: 2^53 is one above the limit, 0xC00E
    // is 0x400E with the sign bit set, and 0x2C44 is 0xAC44 without its leading bit.
    const Case cases[] = {
        { "44100", rate44100, "", 44100 },
        { "1 Hz", extendedBytes (16383, topBit), "", 1 },
        { "2^53 - 1", extendedBytes (16383 + 52, largest << 11), "", largest },
        { "2^53", extendedBytes (16383 + 53, topBit), "AIFF: COMM-Abtastrate liegt ausserhalb sicherer Ganzzahlen" },
        { "2^63", extendedBytes (16446, topBit), "AIFF: COMM-Abtastrate liegt ausserhalb sicherer Ganzzahlen" },
        { "22050.5", extendedOf (22050.5), "AIFF: COMM-Abtastrate ist nicht ganzzahlig; keine Rundung" },
        { "0.5", extendedBytes (16382, topBit), "AIFF: COMM-Abtastrate ist nicht ganzzahlig; keine Rundung" },
        { "negative", extendedBytes (0xC00E, 0xAC44ull << 48), "AIFF: COMM-Abtastrate ist negativ" },
        { "zero exponent", extendedBytes (0, topBit), "AIFF: COMM-Abtastrate ist keine normalisierte endliche Zahl" },
        { "integer bit clear", extendedBytes (0x400E, 0x2C44ull << 48), "AIFF: COMM-Abtastrate ist keine normalisierte endliche Zahl" },
        { "infinity", extendedBytes (0x7FFF, topBit), "AIFF: COMM-Abtastrate ist unendlich oder NaN" },
    };
    for (const auto& c : cases)
    {
        const auto probe = probeHeader (aiffWith (c.rate));
        EXPECT_EQ (probe.error, c.error) << c.name;
        // A refused rate has no expected value to compare.
        if (c.error.empty())
        {
            EXPECT_EQ (probe.header.sampleRate, c.expected) << c.name;
        }
    }
}

TEST (AiffHeader, RefusalsNameWhatIsWrong)
{
    auto shortComm = commBody (2, 5, 16, rate44100);
    // Two bytes short of the 18 that a COMM body needs.
    shortComm.resize (16);
    auto nameless = commBody (2, 5, 16, rate44100);
    // An AIFC body goes on after the 18 common bytes with a compression type of 4 bytes and a
    // name. This one ends after the type, at 22 bytes.
    putTag (nameless, "NONE");
    auto overlongName = nameless;
    // The length byte promises 9 characters, more than the body holds after it.
    overlongName.push_back (9);
    putTag (overlongName, "abc");

    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
    };
    // The first row needs the sv suffix, because a plain C string would end at the first zero
    // byte. Its literal is split after \x03, as the A that follows would otherwise be read as
    // another hex digit. For the offset row, SSND holds 28 bytes, 8 of them its own fields, so 20
    // are left and an offset of 21 is past them.
    const Case cases[] = {
        { "eleven bytes", bytesOf ("FORM\0\0\0\x03" "AIF"sv), "AIFF: mindestens 12 Bytes erwartet, nur 11 vorhanden" },
        { "8SVX", aiffFile ("8SVX", { formChunk ("COMM", commBody (2, 5, 16, rate44100)) }), "AIFF: FORM-Typ 8SVX wird nicht unterstuetzt" },
        { "no COMM", aiffFile ("AIFF", { formChunk ("SSND", ssndBody (0, 4)) }), "AIFF: COMM-Chunk fehlt" },
        { "two COMM", aiffFile ("AIFF", { formChunk ("COMM", commBody (2, 5, 16, rate44100)), formChunk ("COMM", commBody (2, 5, 16, rate44100)) }),
          "AIFF: COMM-Chunk kommt 2-mal vor" },
        { "COMM of 16 bytes", aiffFile ("AIFF", { formChunk ("COMM", shortComm) }), "AIFF: COMM-Chunk ist 16 Bytes lang, mindestens 18 erwartet" },
        { "no channels", aiffWith (rate44100, 0), "AIFF: COMM-Chunk nennt 0 Kanaele" },
        { "0 bits", aiffWith (rate44100, 2, 0), "AIFF: COMM-Chunk nennt ungueltige Sample-Breite 0" },
        { "65 bits", aiffWith (rate44100, 2, 65), "AIFF: COMM-Chunk nennt ungueltige Sample-Breite 65" },
        { "AIFC without a name", aiffFile ("AIFC", { formChunk ("COMM", nameless) }), "AIFC: COMM-Chunk ist 22 Bytes lang, Kompressionsname fehlt" },
        { "AIFC name past the chunk", aiffFile ("AIFC", { formChunk ("COMM", overlongName) }),
          "AIFC: Pascal-Kompressionsname reicht ueber den COMM-Chunk hinaus" },
        { "two SSND", aiffFile ("AIFF", { formChunk ("COMM", commBody (2, 5, 16, rate44100)), formChunk ("SSND", ssndBody (0, 4)), formChunk ("SSND", ssndBody (0, 4)) }),
          "AIFF: SSND-Chunk kommt 2-mal vor" },
        { "SSND of 4 bytes", aiffFile ("AIFF", { formChunk ("COMM", commBody (2, 5, 16, rate44100)), formChunk ("SSND", zeros (4)) }),
          "AIFF: SSND-Chunk ist 4 Bytes lang, mindestens 8 erwartet" },
        { "SSND offset past the data", aiffFile ("AIFF", { formChunk ("COMM", commBody (2, 5, 16, rate44100)), formChunk ("SSND", joined ({ Bytes { 0, 0, 0, 21 }, zeros (24) })) }),
          "AIFF: SSND-Offset 21 liegt hinter den 20 Datenbytes" },
        // Cut off, a compression we cannot measure leaves no length at all.
        { "AIFC ima4 cut off", aiffFile ("AIFC", { formChunk ("COMM", aifcCommBody (1, 640, 16, 22050, "ima4", "IMA 4:1")),
                                                   formChunkDeclared ("SSND", 348, joined ({ zeros (8), zeros (100) })) }),
          "AIFC: Tondaten abgeschnitten, Kompression unbekannt, Laenge unbekannt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (probeHeader (c.file).error, c.error) << c.name;
}

TEST (AiffHeader, ShortPrefixAsksForCommBodyAndSsndOffset)
{
    // COMM last: the walk is done at once, the body is asked for up to its end.
    const auto commLast = aiffFile ("AIFF", { formChunk ("SSND", ssndBody (0, 40)), formChunk ("COMM", commBody (2, 10, 16, rate44100)) });
    // The second argument limits how much of the file the probe gets to see. One byte less than
    // the whole file cuts the COMM body, which ends with the file.
    auto probe = probeHeader (commLast, commLast.size() - 1);
    EXPECT_EQ (probe.error, "AIFF: COMM-Chunk: der gelesene Anfang reicht nicht, noetig sind " + std::to_string (commLast.size()) + " Bytes");

    // SSND last: only the 4 bytes of its offset field are asked for, never the sound.
    const auto file = aiffWith (rate44100);
    // The 12-byte FORM header, the COMM chunk with 8 bytes of header and 18 of body, and the
    // 8-byte SSND header: 46 bytes, the place where the SSND body begins.
    const std::uint64_t ssndBodyAt = 12 + 8 + 18 + 8;
    probe = probeHeader (file, ssndBodyAt);
    EXPECT_EQ (probe.error, "AIFF: SSND-Chunk: der gelesene Anfang reicht nicht, noetig sind 50 Bytes");
    // The number in the message is also given as a field, so a caller can read that far and try
    // again.
    EXPECT_EQ (probe.needed, ssndBodyAt + 4);
    // 50 bytes are enough for the full count of 10 frames: sound left out of the prefix is not
    // treated like sound missing from the file.
    EXPECT_EQ (probeHeader (file, ssndBodyAt + 4).header, (AudioHeader { "aiff", "pcm", 10, 2, 44100, 16 }));
}
} // namespace
} // namespace tonvik
