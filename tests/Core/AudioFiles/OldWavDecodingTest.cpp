/*
 * Checks the reading and decoding of WAV files with old encodings: mu-law and MS-ADPCM are
 * converted to 16-bit PCM, and MP3 inside WAV is recognised but not converted. Decoding takes two
 * steps: a layout is derived from the chunks, then it is applied to the same file bytes to build a
 * PCM image. Hand-made blocks pin down exact samples and error texts, and files written by
 * libsndfile check the same path against an independent encoder. For MS-ADPCM the fact chunk
 * decides the length, because whole blocks may end in fill.
 */
#include "Core/AudioFiles/OldWavDecoding.h"

#include "Core/AudioFixtures.h"
#include "Core/AudioProbe.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

namespace tonvik
{
namespace
{
using namespace test;

struct Coefficient
{
    std::int32_t first, second;
};

// The pairs are weights in 1/256 for the previous sample and the one before it: { 256, 0 } repeats
// the last sample and { 512, -256 } continues a straight line. A block picks a pair by its index,
// so the order matters.
const std::vector<Coefficient> standardCoefficients { { 256, 0 }, { 512, -256 }, { 0, 0 }, { 192, 64 }, { 240, 0 }, { 460, -208 }, { 392, -232 } };

// The defaults describe a valid mono format. Each refusal test changes the few fields it is about,
// and the optional ones allow values that contradict the rest.
struct AdpcmFmt
{
    std::uint32_t channels = 1;
    std::uint32_t blockAlign = 256;
    std::optional<std::uint32_t> samplesPerBlock = std::nullopt; ///< default: what the block holds
    std::uint32_t bits = 4;
    std::vector<Coefficient> coefficients = standardCoefficients;
    std::optional<std::uint32_t> extension = std::nullopt;
};

// Each channel spends 7 header bytes, which already hold two samples, and each further byte holds
// two codes: 256 bytes mono give 249 * 2 + 2 = 500 frames, 16 bytes stereo give 4. Below 7 bytes
// per channel the unsigned subtraction wraps, so such a case must state its own samplesPerBlock.
std::uint32_t framesPerBlock (std::uint32_t blockAlign, std::uint32_t channels) { return (blockAlign - 7 * channels) * 2 / channels + 2; }

Bytes adpcmFmtBody (const AdpcmFmt& f)
{
    auto out = fmtBody ({ .tag = 2, .channels = f.channels, .rate = 22050, .bits = f.bits, .blockAlign = f.blockAlign, .byteRate = 11000 });
    // The extension counts two 16-bit fields and 4 bytes per pair, so the seven standard pairs
    // make 32.
    put16 (out, f.extension.value_or (4 + 4 * static_cast<std::uint32_t> (f.coefficients.size())));
    put16 (out, f.samplesPerBlock.value_or (framesPerBlock (f.blockAlign, f.channels)));
    put16 (out, static_cast<std::uint32_t> (f.coefficients.size()));
    for (const auto& c : f.coefficients)
    {
        // The cast keeps the two's complement bits of negative weights, so -256 is written as
        // 0xFF00.
        put16 (out, static_cast<std::uint16_t> (c.first));
        put16 (out, static_cast<std::uint16_t> (c.second));
    }
    return out;
}

Bytes adpcmWav (const AdpcmFmt& f, const Bytes& data, std::optional<std::uint32_t> fact)
{
    // Leaving out the count drops the chunk altogether, which differs from a fact of 0.
    if (fact)
    {
        Bytes factBody;
        put32 (factBody, *fact);
        return wavFile ({ riffChunk ("fmt ", adpcmFmtBody (f)), riffChunk ("fact", factBody), riffChunk ("data", data) });
    }
    return wavFile ({ riffChunk ("fmt ", adpcmFmtBody (f)), riffChunk ("data", data) });
}

/** One block header: per channel the predictor, then delta, sample1 and sample2 of each channel. */
Bytes blockHeader (std::initializer_list<std::uint8_t> predictors, std::initializer_list<std::int16_t> deltas,
                   std::initializer_list<std::int16_t> sample1, std::initializer_list<std::int16_t> sample2)
{
    Bytes out (predictors);
    // Values are grouped by kind and not by channel: both deltas, then both first samples, then
    // both second ones. A stereo header comes to 2 + 3 * 4 = 14 bytes.
    for (const auto& list : { deltas, sample1, sample2 })
        for (const auto v : list)
            put16 (out, static_cast<std::uint16_t> (v));
    return out;
}

Bytes muLawWav (std::uint32_t channels, const Bytes& data, std::optional<std::uint32_t> blockAlign = std::nullopt)
{
    // Mu-law takes one byte per channel, so the channel count is the valid blockAlign; the
    // parameter exists to state a wrong one.
    return wavFile ({ riffChunk ("fmt ", fmtBody ({ .tag = 7, .channels = channels, .rate = 8000, .bits = 8, .blockAlign = blockAlign.value_or (channels) })),
                      riffChunk ("data", data) });
}

/** The 16-bit samples of a PCM image after its 44-byte header. */
std::vector<std::int16_t> samplesOf (const Bytes& image)
{
    std::vector<std::int16_t> out;
    // The bound keeps a trailing odd byte from being read as half a sample.
    for (std::size_t i = 44; i + 1 < image.size(); i += 2)
        out.push_back (static_cast<std::int16_t> (image[i] | (image[i + 1] << 8)));
    return out;
}

struct Decoded
{
    std::string error;
    Bytes image;
};

Decoded decode (const Bytes& file)
{
    Decoded result;
    WavLegacyLayout layout;
    // The layout has to succeed before it may be used; if it fails, its error is returned and the
    // image stays empty.
    result.error = wavLegacyLayoutOf (file.data(), file.size(), layout);
    if (result.error.empty())
        result.error = wavLegacyToPcm (file.data(), layout, result.image);
    return result;
}

TEST (OldWavDecoding, KindsByFormatTag)
{
    EXPECT_EQ (wavLegacyOf (2), wavLegacyMsAdpcm);
    EXPECT_EQ (wavLegacyOf (7), wavLegacyMuLaw);
    EXPECT_EQ (wavLegacyOf (85), wavLegacyMp3);
    for (const std::uint16_t other : { 0, 1, 3, 6, 17, 0xFFFE })
        EXPECT_EQ (wavLegacyOf (other), wavLegacyNone) << other;

    const auto mulaw = muLawWav (1, zeros (4));
    EXPECT_EQ (wavLegacyKind (mulaw.data(), mulaw.size()), wavLegacyMuLaw);
    const auto pcm = pcmWav ({}, 2);
    EXPECT_EQ (wavLegacyKind (pcm.data(), pcm.size()), wavLegacyNone);
    EXPECT_EQ (wavLegacyKind (pcm.data(), 11), wavLegacyNone);
}

TEST (OldWavDecoding, HeaderOfMuLawAndMsAdpcm)
{
    // 500 frames per 256-byte mono block; a fact count that ends exactly with the last block.
    const auto adpcm = adpcmWav ({}, zeros (3 * 256), 1500);
    // The depth reported is that of the stored codes, 4 bits here and 8 for mu-law, not the 16
    // bits they decode to.
    EXPECT_EQ (probeHeader (adpcm).header, (AudioHeader { "wav", "ms-adpcm", 1500, 1, 22050, 4 }));
    // Mu-law gets by without a fact chunk, since 10 bytes at 2 per frame can only be 5 frames.
    EXPECT_EQ (probeHeader (muLawWav (2, zeros (10))).header, (AudioHeader { "wav", "mu-law", 5, 2, 8000, 8 }));

    // A short last block counts the frames its bytes hold: 7 header bytes and 3 code bytes make 8.
    EXPECT_EQ (probeHeader (adpcmWav ({}, zeros (256 + 10), 508)).header.frames, 508u);
}

TEST (OldWavDecoding, RefusalsSayWhy)
{
    auto mp3Fmt = fmtBody ({ .tag = 85, .channels = 2, .bits = 0, .blockAlign = 1 });
    auto noExtension = adpcmFmtBody ({});
    // 16 bytes of basic fmt, the extension size and the frames per block make 20, so the
    // coefficient count and table are gone.
    noExtension.resize (20);
    auto tableCut = adpcmFmtBody ({});
    // This cuts the last weight off while the extension size still promises the full table.
    tableCut.resize (tableCut.size() - 2);

    struct Case
    {
        const char* name;
        Bytes file;
        std::string error;
    };
    // The fact count has to end inside the last block: with two blocks of 500 frames, 1001 is too
    // many and 500 would leave the second unused. In the cut file 300 bytes hold one full block
    // and 44 bytes more, so 500 + (44 - 7) * 2 + 2 = 576 frames. A stereo block of 13 bytes cannot
    // hold its 14-byte header.
    const Case cases[] = {
        { "MP3 inside WAV", wavFile ({ riffChunk ("fmt ", mp3Fmt), riffChunk ("data", zeros (100)) }), "WAV: MP3 in der WAV-Huelle, Laenge nicht belegt" },
        { "3 bits", adpcmWav ({ .bits = 3 }, zeros (256), 500), "WAV MS-ADPCM: 3 Bits je Wert, erwartet 4" },
        { "3 channels", adpcmWav ({ .channels = 3 }, zeros (256), 10), "WAV MS-ADPCM: 3 Kanaele, hoechstens 2" },
        { "no extension", wavFile ({ riffChunk ("fmt ", noExtension), riffChunk ("data", zeros (256)) }), "WAV MS-ADPCM: fmt-Block ohne Erweiterung" },
        { "no coefficients", adpcmWav ({ .coefficients = {} }, zeros (256), 500), "WAV MS-ADPCM: Koeffiziententabelle passt nicht in den fmt-Block" },
        { "extension too small", adpcmWav ({ .extension = 31 }, zeros (256), 500), "WAV MS-ADPCM: Koeffiziententabelle passt nicht in den fmt-Block" },
        { "table cut off", wavFile ({ riffChunk ("fmt ", tableCut), riffChunk ("data", zeros (256)) }),
          "WAV MS-ADPCM: Koeffiziententabelle passt nicht in den fmt-Block" },
        { "499 frames in a 256-byte block", adpcmWav ({ .samplesPerBlock = 499 }, zeros (256), 499),
          "WAV MS-ADPCM: blockAlign und Werte je Block passen nicht zusammen" },
        { "block smaller than its header", adpcmWav ({ .channels = 2, .blockAlign = 13, .samplesPerBlock = 2 }, zeros (26), 4),
          "WAV MS-ADPCM: blockAlign und Werte je Block passen nicht zusammen" },
        // The blocks could be counted, but their last one may hold the encoder's fill.
        { "no fact chunk", adpcmWav ({}, zeros (512), std::nullopt), "WAV MS-ADPCM: fact-Block fehlt, Laenge nicht belegt" },
        { "fact one past the blocks", adpcmWav ({}, zeros (512), 1001), "WAV MS-ADPCM: fact 1001 passt nicht zu 1000 Werten in den Bloecken" },
        { "fact ends before the last block", adpcmWav ({}, zeros (512), 500), "WAV MS-ADPCM: fact 500 passt nicht zu 1000 Werten in den Bloecken" },
        { "no whole block", adpcmWav ({}, zeros (6), 1), "WAV MS-ADPCM: fact 1 passt nicht zu 0 Werten in den Bloecken" },
        { "data cut off by the file end", wavFile ({ riffChunk ("fmt ", adpcmFmtBody ({})), riffChunk ("fact", Bytes { 0xE8, 0x03, 0, 0 }),
                                                     riffChunkDeclared ("data", 512, zeros (300)) }),
          "WAV MS-ADPCM: fact 1000 passt nicht zu 576 Werten in den Bloecken" },
        { "mu-law with 2 bytes a frame", muLawWav (1, zeros (10), 2), "WAV \xC2\xB5-law: erwartet 8 Bits und ein Byte je Kanal" },
        { "two fact chunks", wavFile ({ riffChunk ("fmt ", adpcmFmtBody ({})), riffChunk ("fact", zeros (4)), riffChunk ("fact", zeros (4)), riffChunk ("data", zeros (256)) }),
          "WAV: fact-Chunk kommt 2-mal vor" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (probeHeader (c.file).error, c.error) << c.name;

    // The layout of MP3 inside WAV is known, its length is not, and it is not converted.
    const auto mp3InWav = wavFile ({ riffChunk ("fmt ", mp3Fmt), riffChunk ("data", zeros (100)) });
    WavLegacyLayout layout;
    ASSERT_EQ (wavLegacyLayoutOf (mp3InWav.data(), mp3InWav.size(), layout), "");
    // Reading the layout succeeds although the header probe refuses the file, so callers have to
    // look at this flag before using the length.
    EXPECT_FALSE (layout.lengthKnown);
    EXPECT_EQ (layout.kind, wavLegacyMp3);
    EXPECT_EQ (layout.dataSize, 100u);
    // Filled beforehand to show that a refused conversion leaves the caller's buffer as it was.
    Bytes image { 1, 2, 3 };
    EXPECT_EQ (wavLegacyToPcm (mp3InWav.data(), layout, image), "WAV: diese Kodierung wird nicht gewandelt");
    EXPECT_EQ (image, (Bytes { 1, 2, 3 }));
}

TEST (OldWavDecoding, LayoutLookupsReportTheLastFailure)
{
    // Both the fmt and the fact chunk occur twice and there is no data chunk; of these problems
    // the one about fact must be reported.
    const auto noFmtTwoFacts = wavFile ({ riffChunk ("fmt ", adpcmFmtBody ({})), riffChunk ("fmt ", adpcmFmtBody ({})),
                                          riffChunk ("fact", zeros (4)), riffChunk ("fact", zeros (4)) });
    WavLegacyLayout layout;
    EXPECT_EQ (wavLegacyLayoutOf (noFmtTwoFacts.data(), noFmtTwoFacts.size(), layout), "WAV: fact-Chunk kommt 2-mal vor");
    const auto pcm = pcmWav ({}, 2);
    EXPECT_EQ (wavLegacyLayoutOf (pcm.data(), pcm.size(), layout), "WAV: keine alte Kodierung");

    const auto fmt = fmtBody ({ .tag = 7, .channels = 0, .bits = 8, .blockAlign = 1 });
    // The same bytes serve twice: a stated size of 14 is refused as too short, and at full size
    // the 0 channels are what is refused.
    EXPECT_EQ (wavLegacyLayout (fmt.data(), 0, 14, 0, 0, std::nullopt, layout), "WAV: fmt-Block zu kurz");
    EXPECT_EQ (wavLegacyLayout (fmt.data(), 0, fmt.size(), 0, 0, std::nullopt, layout), "WAV: fmt-Block nennt 0 Kanaele, Rate oder blockAlign");
}

TEST (OldWavDecoding, MuLawFollowsG711)
{
    const auto file = muLawWav (1, Bytes { 0xFF, 0x00, 0x80, 0x7F, 0xFE, 0x01 });
    const auto decoded = decode (file);
    ASSERT_EQ (decoded.error, "");
    // G.711 stores the bits inverted. 0xFE becomes 0x01, step 1 of the lowest segment: 1 * 8 + 132
    // - 132 = 8. 0x01 becomes 0xFE, negative, segment 7, step 14: (14 * 8 + 132) * 128 - 132 =
    // 31100. Both 0xFF and 0x7F stand for zero.
    EXPECT_EQ (samplesOf (decoded.image), (std::vector<std::int16_t> { 0, -32124, 32124, 0, 8, -31100 }));
}

TEST (OldWavDecoding, PcmImageHasTheCanonicalHeader)
{
    const auto decoded = decode (muLawWav (2, zeros (6)));
    ASSERT_EQ (decoded.error, "");
    // Six stereo bytes are three frames, and each byte grows to a 16-bit sample, which gives 12
    // bytes of data.
    ASSERT_EQ (decoded.image.size(), 44u + 12);
    Bytes expected;
    putTag (expected, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 56 - 8 = 48. The byte rate further down is 8000
    // frames of 4 bytes.
    put32 (expected, 48);
    putTag (expected, "WAVE");
    putTag (expected, "fmt ");
    put32 (expected, 16);
    put16 (expected, 1);
    put16 (expected, 2);
    put32 (expected, 8000);
    put32 (expected, 32000);
    put16 (expected, 4);
    put16 (expected, 16);
    putTag (expected, "data");
    put32 (expected, 12);
    EXPECT_TRUE (std::equal (expected.begin(), expected.end(), decoded.image.begin()));
}

TEST (OldWavDecoding, MsAdpcmBlocksDecodeByTheStandardRule)
{
    // Stereo: the header samples come first, sample2 of each channel, then sample1; then the
    // codes alternate left and right, high nibble first.
    const auto stereo = joined ({ blockHeader ({ 0, 1 }, { 16, 32 }, { 100, -100 }, { 50, -50 }), Bytes { 0x1F, 0x72 } });
    auto decoded = decode (adpcmWav ({ .channels = 2, .blockAlign = 16 }, stereo, 4));
    ASSERT_EQ (decoded.error, "");
    // Left: code 1 gives 100 + 1 * 16 = 116, its delta stays at the minimum of 16, and code 7
    // gives 116 + 7 * 16 = 228. Right: the prediction is 2 * -100 + 50 = -150 and code F means -1,
    // so -150 - 32 = -182; the delta shrinks to 28 and code 2 gives -264 + 2 * 28 = -208.
    EXPECT_EQ (samplesOf (decoded.image), (std::vector<std::int16_t> { 50, -50, 100, -100, 116, -182, 228, -208 }));

    // The prediction divides with truncation toward zero: -460 / 256 is -1, -252 / 256 is 0.
    const auto mono = joined ({ blockHeader ({ 5 }, { 16 }, { -1 }, { 0 }), Bytes { 0x00 } });
    decoded = decode (adpcmWav ({ .blockAlign = 8 }, mono, 4));
    ASSERT_EQ (decoded.error, "");
    // Code 0 adds nothing, so these are the bare predictions. An arithmetic right shift by 8 would
    // round down and give -2 in place of the first -1.
    EXPECT_EQ (samplesOf (decoded.image), (std::vector<std::int16_t> { 0, -1, -1, 0 }));

    // Values beyond 16 bits are clamped.
    const auto loud = joined ({ blockHeader ({ 1 }, { 30000 }, { 32767 }, { 32767 }), Bytes { 0x78 } });
    decoded = decode (adpcmWav ({ .blockAlign = 8 }, loud, 4));
    ASSERT_EQ (decoded.error, "");
    // The prediction is 32767 and code 7 adds 210000, which clamps at the top. The delta then
    // grows to 71953, and code 8, meaning -8, drives the next value below -32768.
    EXPECT_EQ (samplesOf (decoded.image), (std::vector<std::int16_t> { 32767, 32767, 32767, -32768 }));

    // Samples decoded beyond the fact count are dropped.
    decoded = decode (adpcmWav ({ .channels = 2, .blockAlign = 16 }, stereo, 3));
    ASSERT_EQ (decoded.error, "");
    EXPECT_EQ (samplesOf (decoded.image), (std::vector<std::int16_t> { 50, -50, 100, -100, 116, -182 }));
}

TEST (OldWavDecoding, MsAdpcmDecodingFailures)
{
    // The table has seven pairs with indexes 0 to 6, so 7 is the first one beyond it.
    const auto badPredictor = joined ({ blockHeader ({ 7 }, { 16 }, { 0 }, { 0 }), Bytes { 0x00 } });
    EXPECT_EQ (decode (adpcmWav ({ .blockAlign = 8 }, badPredictor, 4)).error,
               "WAV MS-ADPCM: ein Block nennt einen Koeffizienten, den der fmt-Block nicht hat");

    // A layout that promises more than the data holds.
    const auto file = adpcmWav ({ .blockAlign = 8 }, joined ({ blockHeader ({ 0 }, { 16 }, { 0 }, { 0 }), Bytes { 0x00 } }), 4);
    WavLegacyLayout layout;
    ASSERT_EQ (wavLegacyLayoutOf (file.data(), file.size(), layout), "");
    // The block holds 4 frames. The layout reader would refuse a fact of 5, so the field is
    // changed afterwards to reach the decoder's own check.
    layout.frames = 5;
    Bytes image;
    EXPECT_EQ (wavLegacyToPcm (file.data(), layout, image), "WAV MS-ADPCM: weniger Werte dekodiert als fact nennt");
    EXPECT_TRUE (image.empty());
}

/** Writes a sine through libsndfile in an old encoding and reads the file back as bytes. */
Bytes writtenBySndfile (int subFormat, int channels, int frames, std::vector<double>& signal)
{
    const auto path = freshFolder ("sndfile") / "written.wav";
    SF_INFO info {};
    info.samplerate = 22050;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subFormat;
    SNDFILE* file = sf_open (path.c_str(), SFM_WRITE, &info);
    // An empty result stands for a failed open; the caller asserts on it before probing.
    if (file == nullptr)
        return {};
    signal.resize (static_cast<std::size_t> (frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            signal[static_cast<std::size_t> (i * channels + c)] = 0.6 * std::sin (i * (0.03 + 0.02 * c));
    sf_writef_double (file, signal.data(), frames);
    // Closing flushes the data and completes the header, so it must come before the file is read
    // back.
    sf_close (file);
    return readBytes (path);
}

TEST (OldWavDecoding, FilesOfAnotherWriterDecodeToExactlyTheirFrames)
{
    for (const int subFormat : { SF_FORMAT_MS_ADPCM, SF_FORMAT_ULAW })
    {
        for (const int channels : { 1, 2 })
        {
            // A mono MS-ADPCM block holds an even number of frames, so 7777 cannot fill whole
            // blocks and the encoder has to add fill, which must not appear in the result.
            const int frames = 7777;
            std::vector<double> signal;
            const auto file = writtenBySndfile (subFormat, channels, frames, signal);
            ASSERT_FALSE (file.empty());
            const auto what = std::to_string (subFormat) + " with " + std::to_string (channels) + " channels";

            const auto probe = probeHeader (file);
            ASSERT_EQ (probe.error, "") << what;
            EXPECT_EQ (probe.header.frames, static_cast<std::uint64_t> (frames)) << what;
            EXPECT_EQ (probe.header.channels, channels) << what;

            const auto decoded = decode (file);
            ASSERT_EQ (decoded.error, "") << what;
            const auto samples = samplesOf (decoded.image);
            // This has to stop the test on failure, because the loop below indexes the signal by
            // sample number.
            ASSERT_EQ (samples.size(), signal.size()) << what;

            // Both encodings keep a gentle sine well above 25 dB; a decoding error would not.
            double signalPower = 0, noisePower = 0;
            for (std::size_t i = 0; i < samples.size(); ++i)
            {
                // The signal was written as values between -1 and 1 and is scaled to the 16-bit
                // range before comparing.
                const double original = signal[i] * 32767.0;
                signalPower += original * original;
                noisePower += (samples[i] - original) * (samples[i] - original);
            }
            // 25 dB means the signal carries about 316 times the power of the error.
            EXPECT_GT (10 * std::log10 (signalPower / noisePower), 25.0) << what;
        }
    }
}
} // namespace
} // namespace tonvik
