#include "Core/Formats/Logic/LogicOlderSong.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/Utf8Sequence.h"
#include "Core/Formats/Logic/LogicEventRead.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace tonvik::logic
{
namespace
{
constexpr std::array<std::uint8_t, 4> magic { 0x23, 0x47, 0xC0, 0xAB };
constexpr std::size_t settingsSize = 3716;
constexpr std::uint16_t sequenceRecordSize = 814;
constexpr std::size_t eventUnit = 16;

bool isEndRecord (const std::uint8_t* unit)
{
    return unit[0] == 0xF1 && unit[4] == 0xFF && unit[5] == 0xFF && unit[6] == 0xFF && unit[7] == 0x3F;
}

/** Where a sequence record at `at` and its events end; none when they do not fit. */
std::optional<std::size_t> sequenceEnd (const std::uint8_t* bytes, std::size_t size, std::size_t at)
{
    if (at + 4 > size || readLe16 (bytes + at) != sequenceRecordSize || sequenceRecordSize > size - at)
        return std::nullopt;
    at += sequenceRecordSize;
    while (at + eventUnit <= size && ! isEndRecord (bytes + at))
        at += eventUnit;
    if (at + eventUnit > size)
        return std::nullopt;
    return at + eventUnit;
}

/** The first record after the settings' table of u32 places, whose length is not stored: the
    first place in its steps where a sequence record with its events is followed by another
    record. Only the first few places that begin like one are walked, so that damaged bytes
    cannot make the search quadratic. */
std::optional<std::size_t> firstRecord (const std::uint8_t* bytes, std::size_t size)
{
    int candidates = 4;
    for (std::size_t at = settingsSize; at + 4 <= size && candidates > 0; at += 4)
    {
        if (readLe16 (bytes + at) != sequenceRecordSize)
            continue;
        --candidates;
        if (const auto end = sequenceEnd (bytes, size, at); end && *end + 4 <= size)
            if (const auto next = readLe16 (bytes + *end); next >= 4 && next <= size - *end)
                return at;
    }
    return std::nullopt;
}

/** The events behind each sequence record, up to the first record whose size does not fit. */
std::vector<EventBytes> eventSequences (const std::uint8_t* bytes, std::size_t size, std::size_t at)
{
    std::vector<EventBytes> sequences;
    while (at + 4 <= size)
    {
        const auto recordSize = readLe16 (bytes + at);
        if (recordSize < 4 || recordSize > size - at)
            break;
        if (recordSize != sequenceRecordSize)
        {
            at += recordSize;
            continue;
        }
        const auto end = sequenceEnd (bytes, size, at);
        if (! end)
            break;
        sequences.emplace_back (bytes + at + sequenceRecordSize, bytes + *end);
        at = *end;
    }
    return sequences;
}
// A track's name chunk: u32 size at 0 and again at 20, 98 (where the text begins) at 16, the
// chunk's kind at 24 (17, or 20 for some tracks) and 1 at 27; the text runs to its zero byte.
constexpr std::size_t chunkHeadSize = 98;

std::optional<std::string> trackNameAt (const std::uint8_t* bytes, std::size_t size, std::size_t at, std::size_t& chunkSize)
{
    if (size - at < chunkHeadSize || readLe32 (bytes + at + 16) != chunkHeadSize || bytes[at + 26] != 0 || bytes[at + 27] != 1)
        return std::nullopt;
    const auto kind = readLe16 (bytes + at + 24);
    const auto length = readLe32 (bytes + at);
    if ((kind != 0x11 && kind != 0x14) || length != readLe32 (bytes + at + 20) || length <= chunkHeadSize || length > size - at)
        return std::nullopt;
    chunkSize = length;
    const auto* text = reinterpret_cast<const char*> (bytes + at + chunkHeadSize);
    const std::string name (text, std::find (text, text + (length - chunkHeadSize), '\0'));
    return isValidUtf8 (name) ? name : escapeInvalidUtf8 (name);
}

/** The names of the tracks in the order their chunks lie. How these records are sized is not
    known, so the chunks are found by their heads. */
std::vector<std::string> trackNames (const std::uint8_t* bytes, std::size_t size)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < size;)
    {
        std::size_t chunkSize = 0;
        if (auto name = trackNameAt (bytes, size, at, chunkSize))
        {
            names.push_back (std::move (*name));
            at += chunkSize;
        }
        else
            ++at;
    }
    return names;
}
} // namespace

ReadResult readOlderSong (const std::uint8_t* bytes, std::size_t size)
{
    ReadResult result;
    if (bytes == nullptr || size < settingsSize + 4 || ! std::equal (magic.begin(), magic.end(), bytes))
    {
        result.error = "older song: no event sequence after the song's settings";
        return result;
    }
    const auto start = firstRecord (bytes, size);
    if (! start)
    {
        result.error = "older song: no event sequence after the song's settings";
        return result;
    }

    Document document;
    for (const auto& events : eventSequences (bytes, size, *start))
    {
        // Each sequence holds events of one kind; one that reads as another's gives nothing.
        std::int64_t ignored = 0;
        if (document.tempo.empty())
            if (auto tempo = readTempoEvents (events, ignored); ! tempo.empty())
            {
                document.tempo = std::move (tempo);
                continue;
            }
        if (document.signatures.empty())
        {
            // The key counts only from the sequence that holds the signature.
            std::optional<Key> key;
            if (auto signatures = readSignatureEvents (events, key, ignored); ! signatures.empty())
            {
                document.signatures = std::move (signatures);
                document.key = key;
            }
        }
        if (! document.tempo.empty() && ! document.signatures.empty())
            break;
    }
    if (document.tempo.empty())
    {
        result.error = "older song: no tempo sequence";
        return result;
    }
    for (auto& name : trackNames (bytes, size))
    {
        Track track;
        // Numbered apart, as nothing here links a track to an object.
        track.object = static_cast<std::uint32_t> (document.tracks.size() + 1);
        track.name = std::move (name);
        document.tracks.push_back (std::move (track));
    }
    result.document = std::move (document);
    return result;
}
} // namespace tonvik::logic
