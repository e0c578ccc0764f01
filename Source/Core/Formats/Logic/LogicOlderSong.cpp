/*
 * Reads the bytes of an older song into a Document: the records are found first, then tempo,
 * signature and key, then the arrangement's tracks and regions. OlderSong keeps a pointer to the
 * caller's bytes, which must stay alive while it is used, and its accessors take offsets from a
 * record's start. A song without records or tempo is an error; one without an arrangement still
 * gives a document with its timeline.
 */
#include "Core/Formats/Logic/LogicOlderSong.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Formats/Logic/LogicOlderParts.h"

#include <algorithm>
#include <array>

namespace tonvik::logic
{
namespace
{
constexpr std::array<std::uint8_t, 4> magic { 0x23, 0x47, 0xC0, 0xAB };

/** The tempo, signature and key from the first sequences that hold them. */
void readOlderTimeline (const OlderSong& song, Document& document)
{
    for (const auto& record : song.records)
    {
        if (! record.isSequence())
            continue;
        const auto events = song.events (record);
        // Each sequence holds events of one kind; one that reads as another's gives nothing.
        std::int64_t ignored = 0;
        // The first sequence that gives tempo points wins, and is then not tried for signatures.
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
        // Stops as soon as both are found; a song without signatures is searched to its end.
        if (! document.tempo.empty() && ! document.signatures.empty())
            return;
    }
}
} // namespace

// Bounded by the record, not the file: at offset 752 a record of 754 bytes gives 0, as 756 lies
// past its end. Callers cannot tell this from a stored 0.
std::uint32_t OlderSong::field32 (const OlderRecord& record, std::size_t offset) const
{
    return offset + 4 <= record.size ? readLe32 (bytes + record.at + offset) : 0;
}

std::uint16_t OlderSong::field16 (const OlderRecord& record, std::size_t offset) const
{
    return offset + 2 <= record.size ? readLe16 (bytes + record.at + offset) : 0;
}

// Ends at the first zero byte, the end of the room or the end of the record, whichever comes
// first: at offset 158 with room 64, a record of 200 bytes gives at most 42. The text is not
// checked for UTF-8; callers do that before storing it.
std::string OlderSong::text (const OlderRecord& record, std::size_t offset, std::size_t room) const
{
    if (offset >= record.size)
        return {};
    const auto* first = reinterpret_cast<const char*> (bytes + record.at + offset);
    const auto* last = first + std::min (room, record.size - offset);
    return { first, std::find (first, last, '\0') };
}

Bytes OlderSong::recordBytes (const OlderRecord& record) const
{
    return Bytes (bytes + record.at, bytes + record.at + record.size);
}

// Only for records where isSequence() holds; with both places 0 the range would end before it
// begins. Places count from the start of the file: 2000 to 2096 gives 80 bytes, five units of 16.
EventBytes OlderSong::events (const OlderRecord& sequence) const
{
    // Without the end record, which here may begin with 00, so the event readers stop at the end.
    return EventBytes (bytes + sequence.eventsAt, bytes + sequence.eventsEnd - 16);
}

ReadResult readOlderSong (const std::uint8_t* bytes, std::size_t size)
{
    ReadResult result;
    OlderSong song;
    // Null, too few bytes or another beginning leave the records empty and so end in the first
    // error below.
    if (bytes != nullptr && size >= magic.size() && std::equal (magic.begin(), magic.end(), bytes))
        song = { bytes, size, olderRecords (bytes, size) };
    if (song.records.empty())
    {
        result.error = "older song: no event sequence after the song's settings";
        return result;
    }
    Document document;
    readOlderTimeline (song, document);
    if (document.tempo.empty())
    {
        result.error = "older song: no tempo sequence";
        return result;
    }
    if (const auto* arrangement = olderArrangement (song))
    {
        readOlderTracks (song, *arrangement, document);
        readOlderRegions (song, *arrangement, document);
        readOlderAudioRegions (song, *arrangement, document);
    }
    result.document = std::move (document);
    return result;
}
} // namespace tonvik::logic
