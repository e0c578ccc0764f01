/*
 * Recognises the old WAV encodings, checks their fmt data and turns mu-law and MS-ADPCM into
 * 16-bit PCM. wavLegacyLayout holds the checks for both ways in: wavLegacyLayoutOf starts from a
 * whole file, audio::wavLegacy from chunks already listed while a header is read. A layout that
 * passed goes with the same bytes to wavLegacyToPcm, which relies on its offsets and limits
 * without checking them again. MP3 gets a layout without a length, and both the header path and
 * the conversion then refuse it.
 */
#include "Core/AudioFiles/OldWavDecoding.h"

#include "Core/AudioFiles/AudioHeaderParts.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace tonvik
{
namespace
{
using audio::Bytes;

std::string text (std::uint64_t n)
{
    return std::to_string (n);
}

std::int32_t readSigned16 (Bytes p)
{
    // The detour through 16 bits makes the sign count: 0xFFFF becomes -1, not 65535.
    return static_cast<std::int16_t> (readLe16 (p));
}

/** The standard MS-ADPCM step adaptation, indexed by the 4-bit code. */
constexpr std::int32_t adaptation[16] = { 230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230 };

// Keeps delta x adaptation within 32 bits.
constexpr std::int64_t largestDelta = 2796202;

// Mu-law bytes are stored inverted, and the top bit of the stored byte marks a positive value.
// Stored 0xFF gives 0, 0x80 gives 32124 and 0x00 gives -32124.
std::int16_t muLawSample (std::uint8_t stored)
{
    const std::uint8_t u = static_cast<std::uint8_t> (~stored);
    const std::int32_t exponent = (u >> 4) & 7;
    // The bias of 132 is added before the shift and taken off after it. For 0x80 the inverted byte
    // is 0x7F, so (120 + 132) << 7 is 32256, less 132.
    const std::int32_t magnitude = ((((u & 0x0F) << 3) + 132) << exponent) - 132;
    return static_cast<std::int16_t> ((stored & 0x80) != 0 ? magnitude : -magnitude);
}

/** Decodes the MS-ADPCM blocks until `n` samples are there (or the data ends). */
std::string decodeMsAdpcm (Bytes data, const WavLegacyLayout& layout, std::uint64_t n, std::vector<std::int16_t>& samples)
{
    const auto* fmt = data + layout.fmtOffset;
    const std::uint32_t coefficientCount = readLe16 (fmt + 20);
    const auto channels = static_cast<std::uint64_t> (layout.channels);
    const auto* body = data + layout.dataOffset;

    for (std::uint64_t blockStart = 0; blockStart < layout.dataSize && samples.size() < n; blockStart += layout.blockAlign)
    {
        const auto blockLength = std::min (layout.blockAlign, layout.dataSize - blockStart);
        // A remainder too short for a block header holds no samples; wavLegacyLayout leaves it out
        // of its count as well.
        if (blockLength < 7 * channels)
            break;
        const auto* block = body + blockStart;

        // Two entries suffice because wavLegacyLayout refuses three or more channels.
        std::int64_t coefficient1[2] {}, coefficient2[2] {}, delta[2] {}, sample1[2] {}, sample2[2] {};
        for (std::uint64_t c = 0; c < channels; ++c)
        {
            const std::uint32_t predictor = block[c];
            // The index comes from the sound data, so it is checked in every block before it
            // selects a pair in the fmt chunk.
            if (predictor >= coefficientCount)
                return "WAV MS-ADPCM: ein Block nennt einen Koeffizienten, den der fmt-Block nicht hat";
            coefficient1[c] = readSigned16 (fmt + 22 + 4 * predictor);
            coefficient2[c] = readSigned16 (fmt + 24 + 4 * predictor);
            // Each header field is stored for all channels before the next one. In stereo the
            // predictors are bytes 0-1, the deltas 2-5, sample1 6-9, sample2 10-13, and the codes
            // start at 14.
            delta[c] = readSigned16 (block + channels + 2 * c);
            sample1[c] = readSigned16 (block + 3 * channels + 2 * c);
            sample2[c] = readSigned16 (block + 5 * channels + 2 * c);
        }
        // sample2 is the older of the two starting samples, so it goes out first.
        for (std::uint64_t c = 0; c < channels; ++c)
            samples.push_back (static_cast<std::int16_t> (sample2[c]));
        for (std::uint64_t c = 0; c < channels; ++c)
            samples.push_back (static_cast<std::int16_t> (sample1[c]));

        std::uint64_t code = 0;
        // The count is tested once per byte, so the output can pass `n` slightly; the caller uses
        // only the first `n`.
        for (auto i = 7 * channels; i < blockLength && samples.size() < n; ++i)
        {
            for (const std::uint32_t nibble : { static_cast<std::uint32_t> (block[i] >> 4), static_cast<std::uint32_t> (block[i] & 0x0F) })
            {
                // Codes take the channels in turn: in stereo the high half of a byte is channel 0
                // and the low half channel 1, in mono both are channel 0.
                const auto c = code++ % channels;
                // Four-bit two's complement: 7 stays 7, 8 becomes -8 and 15 becomes -1.
                const std::int64_t signedCode = nibble >= 8 ? static_cast<std::int64_t> (nibble) - 16 : nibble;
                // Prediction from the two previous samples plus the scaled code. With coefficients
                // 256 and 0, sample1 100, delta 16 and code 3 the value is 100 + 48 = 148.
                auto value = (sample1[c] * coefficient1[c] + sample2[c] * coefficient2[c]) / 256 + signedCode * delta[c];
                value = std::clamp<std::int64_t> (value, -32768, 32767);
                samples.push_back (static_cast<std::int16_t> (value));
                // The old sample1 must move on before it is overwritten, and delta changes last
                // because the value above needs the old one. The clamped value is kept, so later
                // predictions build on what was output.
                sample2[c] = sample1[c];
                sample1[c] = value;
                // The floor of 16 keeps the step from shrinking to nothing: 16 * 230 >> 8 is 14
                // and is raised to 16.
                delta[c] = std::clamp<std::int64_t> ((delta[c] * adaptation[nibble]) >> 8, 16, largestDelta);
            }
        }
    }
    return {};
}

// Advances the caller's pointer and checks no bounds, so the buffer must be sized beforehand. Bits
// above the low 16 are dropped.
void putLe16 (std::uint8_t*& p, std::uint32_t v)
{
    *p++ = static_cast<std::uint8_t> (v);
    *p++ = static_cast<std::uint8_t> (v >> 8);
}

void putLe32 (std::uint8_t*& p, std::uint32_t v)
{
    putLe16 (p, v & 0xFFFF);
    putLe16 (p, v >> 16);
}

void putTag (std::uint8_t*& p, const char* tag)
{
    std::memcpy (p, tag, 4);
    p += 4;
}
} // namespace

std::uint32_t wavLegacyOf (std::uint16_t formatTag)
{
    switch (formatTag)
    {
        case 2: return wavLegacyMsAdpcm;
        case 7: return wavLegacyMuLaw;
        case 85: return wavLegacyMp3;
        default: return wavLegacyNone;
    }
}

std::uint32_t wavLegacyKind (const std::uint8_t* data, std::uint64_t size)
{
    const auto tag = audio::wavFormatTag (data, size);
    return tag ? wavLegacyOf (*tag) : wavLegacyNone;
}

std::string wavLegacyLayout (const std::uint8_t* data, std::uint64_t fmtOffset, std::uint64_t fmtSize,
                             std::uint64_t dataOffset, std::uint64_t dataSize, std::optional<std::uint32_t> factCount,
                             WavLegacyLayout& layout)
{
    // The common fields end at byte 16; this covers every read up to the bit count.
    if (fmtSize < 16)
        return "WAV: fmt-Block zu kurz";
    const auto* fmt = data + fmtOffset;
    const auto kind = wavLegacyOf (readLe16 (fmt));
    if (kind == wavLegacyNone)
        return "WAV: keine alte Kodierung";

    const std::uint64_t channels = readLe16 (fmt + 2);
    const std::uint64_t rate = readLe32 (fmt + 4);
    const std::uint64_t blockAlign = readLe16 (fmt + 12);
    if (channels == 0 || rate == 0 || blockAlign == 0)
        return "WAV: fmt-Block nennt 0 Kanaele, Rate oder blockAlign";
    const std::uint64_t bits = readLe16 (fmt + 14);

    // Filled separately so that `layout` stays unchanged when a check fails.
    WavLegacyLayout result;
    result.kind = kind;
    result.channels = static_cast<std::int32_t> (channels);
    result.sampleRate = rate;
    result.blockAlign = blockAlign;
    result.fmtOffset = fmtOffset;
    result.dataOffset = dataOffset;
    result.dataSize = dataSize;

    if (kind == wavLegacyMsAdpcm)
    {
        if (bits != 4)
            return "WAV MS-ADPCM: " + text (bits) + " Bits je Wert, erwartet 4";
        if (channels >= 3)
            return "WAV MS-ADPCM: " + text (channels) + " Kanaele, hoechstens 2";
        if (fmtSize <= 21)
            return "WAV MS-ADPCM: fmt-Block ohne Erweiterung";
        const std::uint64_t coefficients = readLe16 (fmt + 20);
        const std::uint64_t extension = readLe16 (fmt + 16);
        // The extension size counts what follows its own field: four bytes for block length and
        // pair count, then four per pair. Seven pairs need an extension of 32 and a fmt body of 50
        // bytes. decodeMsAdpcm depends on this when it reads the table.
        if (coefficients == 0 || extension < 4 + 4 * coefficients || fmtSize < 22 + 4 * coefficients)
            return "WAV MS-ADPCM: Koeffiziententabelle passt nicht in den fmt-Block";
        const std::uint64_t samplesPerBlock = readLe16 (fmt + 18);
        const auto headerBytes = 7 * channels;
        // A block holds two samples per channel in its header and one per half byte after it: 256
        // bytes in mono give (256 - 7) * 2 + 2 = 500. The first test keeps the subtraction from
        // wrapping.
        if (blockAlign < headerBytes || samplesPerBlock != (blockAlign - headerBytes) * 2 / channels + 2)
            return "WAV MS-ADPCM: blockAlign und Werte je Block passen nicht zusammen";

        const auto fullBlocks = dataSize / blockAlign;
        auto total = fullBlocks * samplesPerBlock;
        auto lastBlock = samplesPerBlock;
        const auto rest = dataSize % blockAlign;
        // A cut last block still counts if its header is whole. With mono blocks of 256 bytes, 600
        // data bytes are two blocks and a rest of 88, so 1000 + 164 = 1164 frames.
        if (rest >= headerBytes)
        {
            lastBlock = (rest - headerBytes) * 2 / channels + 2;
            total += lastBlock;
        }

        // Counting the blocks would include the encoder's fill at the end: only the fact chunk says.
        if (! factCount)
            return "WAV MS-ADPCM: fact-Block fehlt, Laenge nicht belegt";
        const std::uint64_t fact = *factCount;
        // The stated length must end inside the last block, in that example from 1001 to 1164.
        // Testing total for 0 first keeps total - lastBlock from wrapping when there is no block.
        if (total == 0 || fact <= total - lastBlock || fact > total)
            return "WAV MS-ADPCM: fact " + text (fact) + " passt nicht zu " + text (total) + " Werten in den Bloecken";

        result.samplesPerBlock = samplesPerBlock;
        result.frames = fact;
        result.lengthKnown = true;
    }
    else if (kind == wavLegacyMuLaw)
    {
        if (bits != 8 || blockAlign != channels)
            return "WAV \xC2\xB5-law: erwartet 8 Bits und ein Byte je Kanal";
        // Rounds down, so an incomplete last frame is dropped: 1001 bytes in stereo give 500
        // frames.
        result.frames = dataSize / blockAlign;
        result.lengthKnown = true;
    }

    // MP3 arrives here through neither branch and succeeds with frames 0 and lengthKnown false, so
    // callers must look at that flag.
    layout = result;
    return {};
}

std::string wavLegacyLayoutOf (const std::uint8_t* data, std::uint64_t size, WavLegacyLayout& layout)
{
    if (wavLegacyKind (data, size) == wavLegacyNone)
        return "WAV: keine alte Kodierung";

    audio::ChunkList list;
    std::uint64_t needed = 0;
    if (auto error = audio::chunks (data, size, size, true, "WAV", list, needed); ! error.empty())
        return error;

    // All three are looked up; the last failing lookup gives the text.
    const audio::Chunk* fmt = nullptr;
    const audio::Chunk* dataChunk = nullptr;
    const audio::Chunk* fact = nullptr;
    std::string error;
    for (auto lookup : { audio::exactlyOne (list, "fmt ", "WAV: fmt-Chunk", fmt),
                         audio::exactlyOne (list, "data", "WAV: data-Chunk", dataChunk),
                         audio::atMostOne (list, "fact", "WAV: fact-Chunk", fact) })
        if (! lookup.empty())
            error = std::move (lookup);
    // Must come before the return below, which dereferences fmt and dataChunk.
    if (! error.empty())
        return error;

    std::optional<std::uint32_t> factCount;
    // A missing or too short fact chunk leaves the count empty, which only MS-ADPCM treats as an
    // error.
    if (fact != nullptr && fact->size >= 4)
        factCount = readLe32 (data + fact->offset);
    return wavLegacyLayout (data, fmt->offset, fmt->size, dataChunk->offset, dataChunk->size, factCount, layout);
}

std::string wavLegacyToPcm (const std::uint8_t* data, const WavLegacyLayout& layout, std::vector<std::uint8_t>& out)
{
    if (! layout.lengthKnown || layout.kind == wavLegacyMp3)
        return "WAV: diese Kodierung wird nicht gewandelt";

    const auto channels = static_cast<std::uint64_t> (layout.channels);
    const auto n = layout.frames * channels;
    std::vector<std::int16_t> samples;
    // Room for the few samples decodeMsAdpcm may add beyond `n`, so the vector need not grow.
    samples.reserve (n + 2 * channels);

    if (layout.kind == wavLegacyMuLaw)
    {
        const auto* body = data + layout.dataOffset;
        for (std::uint64_t i = 0; i < n; ++i)
            samples.push_back (muLawSample (body[i]));
    }
    else if (auto error = decodeMsAdpcm (data, layout, n, samples); ! error.empty())
        return error;

    // decodeMsAdpcm stops without an error when the data runs out, so the shortfall is caught
    // here, before the loop below reads `n` samples.
    if (samples.size() < n)
        return "WAV MS-ADPCM: weniger Werte dekodiert als fact nennt";

    const auto dataBytes = static_cast<std::uint32_t> (2 * n);
    std::vector<std::uint8_t> image (44 + 2 * n);
    auto* p = image.data();
    putTag (p, "RIFF");
    // The RIFF size leaves out the first 8 of the 44 header bytes. 500 mono frames give 1000 data
    // bytes, a RIFF size of 1036 and an image of 1044.
    putLe32 (p, dataBytes + 36);
    putTag (p, "WAVE");
    putTag (p, "fmt ");
    putLe32 (p, 16);
    putLe16 (p, 1);
    putLe16 (p, static_cast<std::uint32_t> (channels));
    putLe32 (p, static_cast<std::uint32_t> (layout.sampleRate));
    putLe32 (p, static_cast<std::uint32_t> (channels * layout.sampleRate * 2));
    putLe16 (p, static_cast<std::uint32_t> (channels * 2));
    putLe16 (p, 16);
    putTag (p, "data");
    putLe32 (p, dataBytes);
    for (std::uint64_t i = 0; i < n; ++i)
        putLe16 (p, static_cast<std::uint16_t> (samples[i]));

    out = std::move (image);
    return {};
}

namespace audio
{
// Needs the fmt body and the fact count in memory, but not the sound itself, so a header can be
// read from the start of a file.
std::string wavLegacy (Bytes data, std::uint64_t have, const ChunkList& list, const Chunk& fmt,
                       const Chunk& dataChunk, AudioHeader& header, std::uint64_t& needed)
{
    const Chunk* fact = nullptr;
    if (auto error = atMostOne (list, "fact", "WAV: fact-Chunk", fact); ! error.empty())
        return error;

    std::optional<std::uint32_t> factCount;
    if (fact != nullptr && fact->size >= 4)
    {
        // Only the first four bytes of the fact body are used, so only these must be present.
        if (fact->offset + 4 > have)
            return tooShort (needed, fact->offset + 4, "WAV: fact-Chunk");
        factCount = readLe32 (data + fact->offset);
    }

    WavLegacyLayout layout;
    if (auto error = wavLegacyLayout (data, fmt.offset, fmt.size, dataChunk.offset, dataChunk.size, factCount, layout);
        ! error.empty())
        return error;
    if (! layout.lengthKnown)
        return "WAV: MP3 in der WAV-Huelle, Laenge nicht belegt";

    header.format = "wav";
    header.encoding = layout.kind == wavLegacyMuLaw ? "mu-law" : "ms-adpcm";
    header.frames = layout.frames;
    header.channels = layout.channels;
    header.sampleRate = layout.sampleRate;
    // The width as stored in the file, not the 16 bits wavLegacyToPcm produces.
    header.bitsPerSample = layout.kind == wavLegacyMuLaw ? 8 : 4;
    return {};
}
} // namespace audio
} // namespace tonvik
