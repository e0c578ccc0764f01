/*
 * Works out the length, channels and rate of Ogg Vorbis sound, in a plain file or inside a WAV
 * data chunk. readOgg checks the first page, then walks page by page to the end, with a
 * StreamState holding the current stream while finished ones go into a running sum. wavOgg runs
 * the same walk over the data chunk and compares the result with the fmt chunk. oggInWavRange is a
 * separate pass that first has the whole WAV judged, then measures which bytes of the data chunk
 * form the leading Ogg stream.
 */
#include "Core/AudioFiles/AudioHeaders.h"

#include "Core/AudioFiles/AudioHeaderParts.h"
#include "Core/Bytes/LittleEndian.h"

#include <cstring>
#include <limits>
#include <unordered_set>

namespace tonvik
{
namespace audio
{
namespace
{
// Bits of the flag byte at offset 5 of a page header; they can be set together, so they are tested
// with a mask.
constexpr std::uint8_t beginOfStream = 2;
constexpr std::uint8_t endOfStream = 4;
constexpr std::int64_t maxLength = std::numeric_limits<std::int64_t>::max();

bool isVorbisIdentification (Bytes body, std::uint64_t length)
{
    // The length test comes first so that a short or empty body is not read past its end.
    return length >= 7 && body[0] == 1 && std::memcmp (body + 1, "vorbis", 6) == 0;
}

/** The body length a page's segment table gives. At most 255 entries of at most 255, so a
    32-bit sum cannot overflow, and it lets the compiler add many entries at once. */
std::uint64_t bodyLengthOf (Bytes table, std::uint64_t segments)
{
    std::uint32_t sum = 0;
    for (std::uint64_t i = 0; i < segments; ++i)
        sum += table[i];
    return sum;
}

/** One Vorbis stream of a chain: its serial number and the end of its last packet. */
struct StreamState
{
    std::uint32_t serial = 0;
    std::int64_t lastGranule = 0;
    bool granuleSeen = false;
    bool ended = false;

    // Must see the pages of its stream in file order, since the last granule position that is not
    // -1 wins.
    void take (Bytes page)
    {
        // -1: no packet ends on this page.
        const auto granule = static_cast<std::int64_t> (readLe64 (page + 6));
        if (granule != -1)
        {
            lastGranule = granule;
            granuleSeen = true;
        }
        if ((page[5] & endOfStream) != 0)
            ended = true;
    }

    bool lengthUsable (std::int64_t sum) const
    {
        // Comparing with maxLength - sum instead of adding first keeps the later addition from
        // overflowing. A negative position fails the > 0 test.
        return granuleSeen && lastGranule > 0 && lastGranule <= maxLength - sum;
    }
};
} // namespace

// Reads in stages, each allowed by a `more` call before its bytes are touched: 27 fixed header
// bytes, the segment table, then the first body. With one segment of 30 bytes these ask for 27, 28
// and 58 bytes. The header is written only after the whole walk has succeeded.
std::string readOgg (Bytes data, std::uint64_t have, std::uint64_t fileSize, AudioHeader& header, std::uint64_t& needed)
{
    if (auto error = more (have, fileSize, 27, needed); ! error.empty())
        return error;
    if (data[4] != 0)
        return "Ogg: unbekannte Seitenfassung";

    const std::uint64_t segments = data[26];
    if (auto error = more (have, fileSize, 27 + segments, needed); ! error.empty())
        return error;
    const auto firstBodyLength = bodyLengthOf (data + 27, segments);
    const auto firstBody = 27 + segments;
    if (auto error = more (have, fileSize, firstBody + firstBodyLength, needed); ! error.empty())
        return error;

    const auto* identification = data + firstBody;
    // 16 bytes are needed because the rate occupies bytes 12 to 15 of the identification packet.
    if (firstBodyLength < 16 || ! isVorbisIdentification (identification, firstBodyLength))
        return "Ogg: kein Vorbis-Kopf";
    const std::uint32_t channels = identification[11];
    const std::uint32_t rate = readLe32 (identification + 12);
    if (channels == 0 || rate == 0)
        return "Ogg: Kanaele oder Abtastrate fehlen";

    // The length is the last granule position, so only the whole file tells it.
    if (have < fileSize)
    {
        // Tells the caller how much to supply next time. Past this block all fileSize bytes are in
        // memory, which the page walk relies on.
        needed = fileSize;
        return "Ogg: letzte Seite fuer Laenge noetig";
    }

    StreamState current;
    current.serial = readLe32 (data + 14);
    std::unordered_set<std::uint32_t> finished;
    std::int64_t sum = 0;

    // The walk starts again at the first page, so that page also passes through take.
    std::uint64_t position = 0;
    while (position < fileSize)
    {
        const auto* page = data + position;
        // position is below fileSize here, so the subtraction cannot wrap, and the size is tested
        // before the page is read. Stray bytes after the last page end in this error too.
        if (fileSize - position < 27 || std::memcmp (page, "OggS", 4) != 0 || page[4] != 0)
            return "Ogg: Seite ungueltig";
        const std::uint64_t pageSegments = page[26];
        if (fileSize - position < 27 + pageSegments)
            return "Ogg: Segmenttabelle unvollstaendig";
        const auto bodyLength = bodyLengthOf (page + 27, pageSegments);
        if (fileSize - position - 27 - pageSegments < bodyLength)
            return "Ogg: Seite unvollstaendig";
        const auto* body = page + 27 + pageSegments;
        const auto serial = readLe32 (page + 14);

        if (serial != current.serial)
        {
            // Tested before the skip below, as otherwise a late page of a finished stream would
            // pass for one of another codec.
            if (finished.count (serial) != 0)
                return "Ogg: mehrere Vorbis-Stroeme, Laenge nicht belegt";

            // Streams of other codecs interleaved with ours do not count.
            if ((page[5] & beginOfStream) == 0 || ! isVorbisIdentification (body, bodyLength))
            {
                position += 27 + pageSegments + bodyLength;
                continue;
            }

            // A new Vorbis stream counts as a continuation only if the previous one has ended and
            // channels and rate agree, because one header describes them all. Two Vorbis streams
            // running side by side fail on current.ended.
            const bool chains = current.ended && bodyLength >= 16 && body[11] == channels && readLe32 (body + 12) == rate;
            if (! chains)
                return "Ogg: mehrere Vorbis-Stroeme, Laenge nicht belegt";
            // Has to precede the addition. Streams ending at 48000 and 96000 leave sum at 48000
            // here and give 144000 frames at the end.
            if (! current.lengthUsable (sum))
                return "Ogg: letzte Vorbis-Granulposition fehlt";

            finished.insert (current.serial);
            sum += current.lastGranule;
            // Clears the granule and end flags too, so the new stream must supply its own.
            current = StreamState {};
            current.serial = serial;
        }

        current.take (page);
        position += 27 + pageSegments + bodyLength;
    }

    // The last stream is never added to sum inside the loop, so it is checked here and added
    // below.
    if (! current.lengthUsable (sum))
        return "Ogg: letzte Vorbis-Granulposition fehlt";

    header.format = "ogg";
    header.encoding = "vorbis";
    header.frames = static_cast<std::uint64_t> (sum + current.lastGranule);
    header.channels = static_cast<std::int32_t> (channels);
    header.sampleRate = rate;
    // Vorbis has no fixed number of bits per sample.
    header.bitsPerSample = 0;
    return {};
}

std::string wavOgg (Bytes data, std::uint64_t have, const Chunk& fmt, const Chunk& dataChunk,
                    AudioHeader& header, std::uint64_t& needed)
{
    // A page header takes 27 bytes; this also covers the four bytes compared below.
    if (dataChunk.size <= 26)
        return "WAV mit Ogg-Kennung: data-Block zu kurz fuer eine Ogg-Seite";
    if (dataChunk.offset + dataChunk.size > have)
        return tooShort (needed, dataChunk.offset + dataChunk.size, "WAV mit Ogg-Kennung");

    const auto* stream = data + dataChunk.offset;
    if (std::memcmp (stream, "OggS", 4) != 0)
        return "WAV mit Ogg-Kennung: data-Block ist kein Ogg-Strom";

    std::uint64_t innerNeeded = 0;
    // The chunk size is passed both as bytes present and as file size, so readOgg treats the chunk
    // as a complete file. Its own demand for bytes would be relative to the chunk and is not
    // passed on.
    if (auto error = readOgg (stream, dataChunk.size, dataChunk.size, header, innerNeeded); ! error.empty())
        return "WAV mit Ogg-Kennung: " + error;

    // Channels and rate end at byte 8 of the fmt body; a shorter one is not compared.
    if (fmt.size >= 8)
    {
        const auto* body = data + fmt.offset;
        if (static_cast<std::uint32_t> (header.channels) != readLe16 (body + 2) || header.sampleRate != readLe32 (body + 4))
            return "WAV mit Ogg-Kennung: Kanaele oder Rate im fmt-Block widersprechen dem Ogg-Strom";
    }

    // Replaces the "ogg" set by readOgg; the encoding stays "vorbis".
    header.format = "wav";
    return {};
}
} // namespace audio

bool wavCarriesOgg (const std::uint8_t* data, std::uint64_t size)
{
    const auto tag = audio::wavFormatTag (data, size);
    return tag.has_value() && audio::isOggFormatTag (*tag);
}

// offset and length are written only on success. The range covers whole pages from the start of
// the data chunk up to the first end flag, change of serial number or incomplete page.
std::string oggInWavRange (const std::uint8_t* data, std::uint64_t size, std::uint64_t& offset, std::uint64_t& length)
{
    AudioHeader header;
    if (auto error = readAudioHeader (data, size, header); ! error.empty())
        return error;
    if (! wavCarriesOgg (data, size))
        return "WAV: keine Ogg-Kennung";

    audio::ChunkList list;
    std::uint64_t needed = 0;
    if (auto error = audio::chunks (data, size, size, true, "WAV", list, needed); ! error.empty())
        return error;
    const audio::Chunk* dataChunk = nullptr;
    if (auto error = audio::exactlyOne (list, "data", "WAV: data-Chunk", dataChunk); ! error.empty())
        return error;

    const auto* stream = data + dataChunk->offset;
    const auto streamSize = dataChunk->size;
    std::uint64_t position = 0;
    std::uint32_t firstSerial = 0;
    while (streamSize - position >= 27)
    {
        const auto* page = stream + position;
        if (std::memcmp (page, "OggS", 4) != 0)
            break;
        const std::uint64_t segments = page[26];
        if (streamSize - position - 27 < segments)
            break;
        const auto bodyLength = audio::bodyLengthOf (page + 27, segments);
        if (streamSize - position - 27 - segments < bodyLength)
            break;
        const auto serial = readLe32 (page + 14);
        if (position == 0)
            firstSerial = serial;
        else if (serial != firstSerial)
            break;
        // Advanced before the end flag is tested, so the closing page is included: pages of 58 and
        // 4000 bytes give a length of 4058.
        position += 27 + segments + bodyLength;
        if ((page[5] & audio::endOfStream) != 0)
            break;
    }

    if (position == 0)
        return "WAV mit Ogg-Kennung: keine ganze Ogg-Seite";
    offset = dataChunk->offset;
    length = position;
    return {};
}
} // namespace tonvik
