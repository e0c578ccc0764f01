/*
 * Reads a Pro-24 song by turning its stored addresses into file offsets. The head size follows
 * from the file length and the stored data length, and the master track is walked before the track
 * table, since its place bounds the table and its end marks where event lists may begin. Each
 * pattern's list is then decoded under one byte budget for the song. Faults in the head, master
 * track or table fail the whole read, while a bad event list only leaves its pattern without
 * notes.
 */
#include "Core/Formats/EarlySequencers/Pro24Reader.h"

#include "Core/Bytes/BigEndian.h"

#include <deque>
#include <map>

namespace tonvik
{
namespace
{
constexpr std::int64_t smallHead = 752;
constexpr std::int64_t largeHead = 2946;
constexpr std::uint32_t trackMarker = 0x0FFFFFFF;
constexpr std::uint32_t masterEnd = 0x7FFFFFFF;
constexpr std::uint32_t masterMark = 0x12345678;
// Keeps positions within 32 bits, so the casts to std::uint32_t in decode lose nothing.
constexpr std::uint64_t maxPosition = 0x0FFFFFFF;
constexpr int trackCount = 24;

Pro24Read failed (const char* error)
{
    Pro24Read result;
    result.error = error;
    return result;
}

/** Up to 8 bytes, ended early by a zero byte; bytes of 0x80 and above become "?". */
std::string name (const std::uint8_t* bytes)
{
    std::string text;
    for (int i = 0; i < 8 && bytes[i] != 0; ++i)
        text.push_back (bytes[i] >= 0x80 ? '?' : static_cast<char> (bytes[i]));
    while (! text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

/** Decodes one list; `walked` counts the bytes looked at, across the lists of a song. */
Pro24Events decode (const std::uint8_t* bytes, std::size_t length, std::uint64_t offset, std::uint64_t budget, std::uint64_t& walked)
{
    Pro24Events events;
    if (offset >= length)
        return events;

    std::map<std::pair<int, int>, std::deque<std::size_t>> open;
    std::uint64_t position = 0;
    int status = -1;
    std::uint64_t at = offset;
    // Every failure leaves through here, so a list is either complete or has no notes, with
    // `ended` false.
    const auto stop = [&events]
    {
        events.notes.clear();
        return events;
    };

    // 0xFF introduces a status or the end, other bytes from 0x80 advance the time by 0 to 126
    // ticks, and lower bytes are data for the status in force. FF 90 3C 40 E0 3C 00 FF 00 sets
    // status 0x90, starts key 60 with velocity 64, advances 96 ticks, ends the note with length 96
    // and closes the list.
    while (at < length)
    {
        if (++walked > budget)
            return stop();
        const auto byte = bytes[at];
        if (byte == 0xFF)
        {
            if (at + 1 >= length)
                return stop();
            const auto next = bytes[at + 1];
            if (next == 0x00)
            {
                // Notes still sounding at the end of the list last until the final position.
                for (auto& [key, waiting] : open)
                    for (const auto index : waiting)
                        events.notes[index].length = static_cast<std::uint32_t> (position - events.notes[index].time);
                events.ended = true;
                return events;
            }
            if (next >= 0xF0)
                return stop();
            status = next;
            at += 2;
            continue;
        }
        if (byte >= 0x80)
        {
            position += byte - 0x80u;
            if (position > maxPosition)
                return stop();
            ++at;
            continue;
        }

        // Data before the first status has no meaning yet.
        if (status < 0)
            return stop();
        // Statuses 0xC0 to 0xDF take one data byte, the others two; a wrong size would throw off
        // everything after it.
        const std::uint64_t size = (status & 0xE0) == 0xC0 ? 1 : 2;
        if (length - at < size)
            return stop();
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        const int key = byte;
        const int second = size == 2 ? bytes[at + 1] : 0;
        // A note-on with velocity 0 falls through to the note-off branch, so stored velocities are
        // never 0.
        if (kind == 0x90 && second != 0)
        {
            open[{ channel, key }].push_back (events.notes.size());
            events.notes.push_back ({ static_cast<std::uint32_t> (position), static_cast<std::uint8_t> (channel), static_cast<std::uint8_t> (key),
                                      static_cast<std::uint8_t> (second), 0 });
        }
        else if (kind == 0x80 || kind == 0x90)
        {
            if (const auto found = open.find ({ channel, key }); found != open.end() && ! found->second.empty())
            {
                auto& note = events.notes[found->second.front()];
                note.length = static_cast<std::uint32_t> (position - note.time);
                found->second.pop_front();
            }
        }
        at += size;
    }
    return stop();
}
} // namespace

Pro24Events readPro24Events (const std::uint8_t* bytes, std::size_t length, std::uint64_t offset)
{
    std::uint64_t walked = 0;
    return decode (bytes, length, offset, pro24MaxEventBytes, walked);
}

Pro24Read readPro24 (const std::uint8_t* bytes, std::size_t length)
{
    if (length < 1520)
        return failed ("Datei zu kurz für einen Pro-24-Kopf");

    const auto size = static_cast<std::int64_t> (length);
    const std::int64_t dataLength = readBe32 (bytes + 4);
    // Only two head sizes are accepted, so a data length that doesn't fit the file, set to 0 here,
    // fails the next test.
    const std::int64_t head = dataLength > size ? 0 : size - dataLength;
    if (head != smallHead && head != largeHead)
        return failed ("kein Pro-24-Kopf");

    const std::int64_t base = readBe32 (bytes);
    // Signed 64-bit, so an address below the base gives a small or negative offset that the range
    // checks can reject. With head 752 and base 0x20000, address 0x20100 lies at 1008.
    const auto offsetOf = [head, base] (std::uint32_t address) { return head - base + address; };
    const auto master = offsetOf (readBe32 (bytes + 12));
    if (master < head || master > size - 4)
        return failed ("Masterspur außerhalb der Datei");

    Pro24Document document;
    document.headSize = static_cast<std::uint64_t> (head);
    auto at = master;
    while (true)
    {
        if (at > size - 4)
            return failed ("Masterspur ohne Ende");
        if (readBe32 (bytes + at) == masterEnd)
            break;
        // Leaves room for this 8-byte event and the word after it, which the next round reads.
        if (at > size - 12)
            return failed ("Masterspur ohne Ende");
        if (bytes[at + 4] == 1)
            document.tempos.push_back ({ readBe32 (bytes + at), readBe16 (bytes + at + 6) });
        at += 8;
    }
    if (at > size - 8 || readBe32 (bytes + at + 4) != masterMark)
        return failed ("Marke hinter der Masterspur fehlt");
    const auto earliestList = at + 8;

    document.tempoBpm = readBe16 (bytes + 482);

    std::uint64_t walked = 0;
    std::vector<Pro24Pattern> pending;
    // Patterns come before the marker entry of the track that owns them, so they wait in `pending`
    // until it arrives. The number of finished tracks also picks the channel byte, 24 to 47 in the
    // head.
    for (auto entry = head; document.tracks.size() < trackCount; entry += 32)
    {
        if (entry + 32 > master)
            return failed ("Spurtabelle läuft in die Masterspur");
        const auto* p = bytes + entry;
        if (readBe32 (p) == trackMarker)
        {
            Pro24Track track;
            track.name = name (p + 22);
            track.channel = bytes[24 + document.tracks.size()];
            track.patterns = std::move (pending);
            pending.clear();
            document.tracks.push_back (std::move (track));
            continue;
        }

        Pro24Pattern pattern;
        pattern.start = readBe32 (p);
        pattern.length = readBe32 (p + 8);
        pattern.name = name (p + 22);
        pattern.hasSettings = p[14] != 0x80 || p[16] != 0x80 || p[18] != 1;
        const auto list = offsetOf (readBe32 (p + 4));
        // A list outside this range isn't decoded; the pattern stays in its track with eventsEnded
        // false.
        if (list < size && list >= earliestList)
        {
            auto events = decode (bytes, length, static_cast<std::uint64_t> (list), pro24MaxEventBytes, walked);
            pattern.eventsEnded = events.ended;
            pattern.notes = std::move (events.notes);
        }
        pending.push_back (std::move (pattern));
    }

    Pro24Read result;
    result.document = std::move (document);
    result.ok = true;
    return result;
}
} // namespace tonvik
