/*
 * Turns a MIDI source block into "Note" elements, but only after its whole layout has been
 * checked. readNotes splits the data behind the head and four variable sections into
 * length-prefixed entries, sorts these into three groups, and decodes the events of the first.
 * Each layout failure returns before decoding starts, so a result without `ok` carries no notes.
 */
#include "Core/Formats/Acid/AcidNotes.h"

#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Formats/Acid/AcidTempoMap.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik::acid
{
namespace
{
// Position and size of one entry's payload, counted from the start of the block's data and without
// the 4-byte length in front.
struct Entry
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

constexpr std::uint64_t kHead = 60;
} // namespace

std::optional<std::string> midiSourceName (const AcidDocument& document, std::size_t index)
{
    const auto& block = document.blocks[index];
    if (block.dataSize < kHead)
        return std::nullopt;
    return blockText (document, block, kHead, u32 (document, block, 8));
}

NoteResult readNotes (const AcidDocument& document, std::size_t index)
{
    NoteResult result;
    const auto& block = document.blocks[index];
    const auto size = block.dataSize;
    if (size < kHead)
        return result;
    const std::uint64_t n = u32 (document, block, 8), a = u32 (document, block, 20), b = u32 (document, block, 24),
                        c = u32 (document, block, 32);
    const auto room = size - kHead;
    // Each comparison shows that the next subtraction cannot wrap below zero, so their order
    // matters.
    if (room < n || room - n < a || room - n - a < b || room - n - a - b < c)
        return result;
    if (! midiSourceName (document, index))
        return result;

    std::vector<Entry> entries;
    auto o = kHead + n + a + b + c;
    while (o + 4 <= size)
    {
        const std::uint64_t length = u32 (document, block, o);
        if (length == 0 || length > size - o - 4)
            break;
        entries.push_back ({ o + 4, length });
        o += 4 + length;
    }
    // Up to 7 zero bytes may follow the last entry as padding. Anything else means the entries
    // were misread.
    if (size - o > 7)
        return result;
    for (auto at = o; at < size; ++at)
        if (document.bytes[block.dataOffset + at] != 0)
            return result;

    // Each group is three fixed-size entries followed by its events, kept as a begin and end
    // index. With 2, 0 and 1 events the ranges are 3 to 5, 8 to 8 and 11 to 12, and all 12 entries
    // are used up.
    std::size_t groups[3][2] {};
    std::size_t j = 0;
    for (auto& group : groups)
    {
        if (entries.size() - j < 3 || entries[j].length != 24 || entries[j + 1].length != 52 || entries[j + 2].length != 576)
            return result;
        const std::uint64_t count = u32 (document, block, entries[j + 2].offset + 552);
        j += 3;
        if (entries.size() - j < count)
            return result;
        for (std::size_t e = j; e < j + count; ++e)
            if (entries[e].length != 32 && entries[e].length != 36)
                return result;
        group[0] = j;
        group[1] = j + count;
        j += count;
    }
    if (j != entries.size())
        return result;

    for (auto e = groups[0][0]; e < groups[0][1]; ++e)
    {
        const auto at = block.dataOffset + entries[e].offset;
        const auto status = document.bytes[at + 20], key = document.bytes[at + 21], velocity = document.bytes[at + 22];
        // In MIDI a note-on with velocity 0 acts as a note-off, so it counts as another event and
        // not as a broken note.
        if (status < 0x90 || status > 0x9f || velocity == 0)
        {
            ++result.eventsNotRead;
            continue;
        }
        const auto duration = u32 (document, block, entries[e].offset + 28);
        if (key >= 128 || velocity >= 128 || duration == 0)
        {
            ++result.notesUnreadable;
            continue;
        }
        const auto position = u32 (document, block, entries[e].offset + 4);
        result.notes.push_back (xmlElement ("Note", { { "time", numberAttributeText (position / kTicksPerBeat) },
                                                      { "duration", numberAttributeText (duration / kTicksPerBeat) },
                                                      { "key", std::to_string (key) },
                                                      { "vel", numberAttributeText (velocity / 127.0) },
                                                      { "channel", std::to_string (status % 16) } }));
    }
    result.eventsNotRead += static_cast<std::int64_t> (groups[1][1] - groups[1][0] + groups[2][1] - groups[2][0]);
    result.ok = true;
    return result;
}
} // namespace tonvik::acid
