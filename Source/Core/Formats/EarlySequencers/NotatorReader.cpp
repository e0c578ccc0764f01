/*
 * Turns the bytes of a Notator song or pattern file into tracks of notes and tempo events. Both
 * file readers go through walkTrack, which checks a track header and hands the event list behind
 * it to walkEvents, where note-ons are paired with their note-offs. A song carries one byte count
 * through its whole track table, so the budget holds for the song and not for a single list. An
 * unreadable track leaves a song readable but makes a pattern file fail as a whole.
 */
#include "Core/Formats/EarlySequencers/NotatorReader.h"

#include "Core/Bytes/BigEndian.h"

#include <deque>
#include <unordered_map>

namespace tonvik
{
namespace
{
constexpr std::size_t songMinimum = 7532;
constexpr std::uint32_t patternStart = 7680;
constexpr std::uint32_t emptySlot = 7488;
constexpr std::uint64_t trackHeader = 44;
constexpr std::uint64_t eventSize = 6;
constexpr std::uint64_t entrySize = 24;

std::uint32_t position (const std::uint8_t* p)
{
    // The high nibble of p[1] is the event kind, so only the low one belongs to the position: 90
    // 1E 00 in bytes 1 to 3 gives 0x01E00, which is 7680, the pattern start.
    return (static_cast<std::uint32_t> (p[1] & 0x0F) << 16) | readBe16 (p + 2);
}

bool endMarker (const std::uint8_t* p)
{
    // Matches the two highest 20-bit positions, 0xFFFFE and 0xFFFFF, whatever the kind nibble
    // says, so walkEvents has to test for it before it looks at the kind.
    return (p[1] & 0x0F) == 0x0F && readBe16 (p + 2) >= 0xFFFE;
}

// A note-on and, once found, its end. Positions stay as in the file until walkEvents has seen the
// end marker.
struct Started
{
    std::uint32_t start = 0;
    std::uint8_t pitch = 0;
    std::uint8_t channel = 0;
    std::uint8_t velocity = 0;
    std::uint32_t end = 0;
    bool ended = false;
};

NotatorEvents walkEvents (const std::uint8_t* data, std::size_t length, std::uint64_t offset, std::uint64_t& walked)
{
    NotatorEvents events;
    if (offset > length || length - offset < eventSize)
        return events;

    std::vector<Started> started;
    std::unordered_map<int, std::deque<std::size_t>> open;
    for (auto at = offset; length - at >= eventSize; at += eventSize)
    {
        walked += eventSize;
        // The count carries over from earlier lists: once a song has passed the limit, later walks
        // stop at their first event with `ended` still false.
        if (walked > notatorMaxEventBytes)
            break;
        const auto* p = data + at;
        if (endMarker (p))
        {
            events.ended = true;
            events.endOffset = at;
            break;
        }
        const int kind = p[1] >> 4;
        if (kind == 0x7 && p[0] == 1)
        {
            events.tempos.push_back ({ static_cast<std::int32_t> (position (p)) - static_cast<std::int32_t> (patternStart),
                                       static_cast<std::uint32_t> (p[4] >> 1) });
            continue;
        }
        if ((kind != 0x8 && kind != 0x9) || (p[0] & 0x80) != 0)
            continue;

        const auto channel = static_cast<std::uint8_t> (p[5] & 0x0F);
        const int key = p[0] * 16 + channel;
        // The velocity is p[4] halved: 2 gives 1 and 255 gives 127. A note-on with 0 or 1 would
        // come out as 0 and is taken as a note-off instead.
        if (kind == 0x9 && p[4] >= 2)
        {
            // Indices stay good when `started` reallocates. With the same pitch and channel struck
            // twice, the older note ends first.
            open[key].push_back (started.size());
            started.push_back ({ position (p), p[0], channel, static_cast<std::uint8_t> (p[4] >> 1), 0, false });
        }
        else if (const auto found = open.find (key); found != open.end() && ! found->second.empty())
        {
            auto& note = started[found->second.front()];
            note.end = position (p);
            note.ended = true;
            found->second.pop_front();
        }
    }

    if (! events.ended)
    {
        events.tempos.clear();
        return events;
    }
    for (const auto& note : started)
    {
        // The order of the tests keeps both subtractions below from wrapping. A note from 7872 to
        // 7968 comes out with start 192 and length 96.
        if (! note.ended || note.end < note.start)
            ++events.notesWithoutEnd;
        else if (note.start < patternStart)
            ++events.notesBeforeStart;
        else
            events.notes.push_back ({ note.start - patternStart, note.channel, note.pitch, note.velocity, note.end - note.start });
    }
    return events;
}

NotatorTrack walkTrack (const std::uint8_t* data, std::size_t length, std::uint64_t offset, std::uint64_t eventsOffset, std::uint64_t& walked)
{
    NotatorTrack track;
    if (offset > length || length - offset < trackHeader || data[offset + 2] != 0x2C)
        return track;

    const auto* p = data + offset;
    for (int i = 22; i < 30 && p[i] != 0; ++i)
    {
        if (p[i] >= 0x80)
            track.name.push_back ('?');
        else if (p[i] >= 0x20 && p[i] != 0x7F)
            track.name.push_back (static_cast<char> (p[i]));
    }
    while (! track.name.empty() && track.name.back() == ' ')
        track.name.pop_back();

    track.channel = static_cast<std::uint8_t> (p[3] & 0x1F);
    for (int i = 5; i < 22; ++i)
        track.hasSettings = track.hasSettings || p[i] != 0;
    track.events = walkEvents (data, length, offset + eventsOffset, walked);
    // Only the end marker decides, so a track without notes is valid too.
    track.valid = track.events.ended;
    return track;
}
} // namespace

NotatorEvents readNotatorEvents (const std::uint8_t* data, std::size_t length, std::uint64_t offset)
{
    std::uint64_t walked = 0;
    return walkEvents (data, length, offset, walked);
}

NotatorTrack readNotatorTrack (const std::uint8_t* data, std::size_t length, std::uint64_t offset, std::uint64_t eventsOffset)
{
    std::uint64_t walked = 0;
    return walkTrack (data, length, offset, eventsOffset, walked);
}

NotatorRead readNotatorSong (const std::uint8_t* data, std::size_t length)
{
    NotatorRead result;
    if (length < songMinimum)
    {
        result.error = "too short for a Notator song";
        return result;
    }
    if (data[0] != 0x3B || data[1] != 0x9E || data[4] != 0x06 || data[5] != 0x50)
    {
        result.error = "not a Notator song";
        return result;
    }

    NotatorSong song;
    song.numerator = data[29];
    song.barTicks = readBe16 (data + 34);
    song.tempo = readBe32 (data + 1008);
    song.patterns.resize (100);
    std::uint64_t walked = 0;
    // Entry 35 is slot 3 of pattern 2. The table ends at 1088 + 4 * 1600 = 7488, within the
    // minimum length checked above.
    for (std::size_t entry = 0; entry < 1600; ++entry)
    {
        const auto offset = readBe32 (data + 1088 + 4 * entry);
        if (offset != emptySlot)
            song.patterns[entry / 16].slots[entry % 16] = walkTrack (data, length, offset, trackHeader, walked);
    }

    const std::uint64_t arrangement = readBe32 (data + 1036);
    if (arrangement <= length - trackHeader && data[arrangement + 2] == 0x2C)
    {
        // Running out of bytes keeps the entries read so far and leaves arrangementEnded false.
        for (auto at = arrangement + trackHeader; at <= length - entrySize; at += entrySize)
        {
            const auto* p = data + at;
            if (endMarker (p))
            {
                song.arrangementEnded = true;
                break;
            }
            song.arrangement.push_back ({ p[0], static_cast<std::int32_t> (position (p)) - static_cast<std::int32_t> (patternStart), p[5] });
        }
    }

    result.song = std::move (song);
    return result;
}

NotatorPatternRead readNotatorPatternFile (const std::uint8_t* data, std::size_t length)
{
    std::vector<NotatorTrack> tracks;
    std::uint64_t offset = 0;
    std::uint64_t eventsOffset = trackHeader;
    while (true)
    {
        auto track = readNotatorTrack (data, length, offset, eventsOffset);
        if (! track.valid)
            return { std::nullopt, "not a Notator pattern" };
        const auto end = track.events.endOffset;
        tracks.push_back (std::move (track));
        if (end + eventSize == length)
            return { std::move (tracks), {} };
        // Later records lie differently from the first: with an end marker at 104, the next header
        // is at 116 and its events at 164. The offset grows with each valid track, so the loop
        // comes to an end.
        offset = end + 12;
        eventsOffset = 48;
    }
}
} // namespace tonvik
