#pragma once

#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"

#include <string>
#include <string_view>

namespace tonvik
{
/** The five text fields of one notes-packet record, as views into the packet; an absent field
    is empty. Time, duration and key are never empty. Named apart from the model's NoteRecord,
    which holds numbers: two types of one name in one namespace break C++'s one-definition rule. */
struct PacketNoteRecord
{
    std::string_view time, duration, key, vel, channel;
};

/** Walks the records of a notes packet with unpackNotes' checks and messages: after the frame
    is checked, `begin (room)` with room for the records the bytes can hold, then
    `take (index, record)` for each record in order. Empty text when the packet was read whole. */
template <typename Begin, typename Take>
std::string walkNoteRecords (const std::uint8_t* bytes, std::size_t length, Begin&& begin, Take&& take)
{
    std::uint32_t count = 0;
    if (auto error = checkNotesFrame (bytes, length, count); ! error.empty())
        return error;

    packet::Cursor cursor (bytes, length);
    begin (cursor.roomFor (count, smallestNotesRecord));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        PacketNoteRecord record;
        if (! cursor.textView (record.time) || ! cursor.textView (record.duration) || ! cursor.textView (record.key)
            || ! cursor.textView (record.vel) || ! cursor.textView (record.channel))
            return "packet ends inside note " + std::to_string (i);
        if (record.time.empty() || record.duration.empty() || record.key.empty())
            return "note " + std::to_string (i) + " misses time, duration or key";
        take (i, record);
    }

    if (! cursor.atEnd())
        return "packet has " + std::to_string (cursor.left()) + " bytes after the last note";
    return {};
}
} // namespace tonvik
