/*
 * Tests a byte block for the song layout, then splits its event pool into named parts. The index
 * tables are parsed into ranges, and the test passes only when those ranges tile the whole pool.
 * The reader must run that test first: it then parses the same tables again without a check for
 * failure and decodes each range by itself. Clock and waiting notes start afresh per range, so a
 * note-off cannot end a note of another part.
 */
#include "Core/Formats/EarlySequencers/KcsReader.h"

#include "Core/Bytes/BigEndian.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <map>

namespace tonvik
{
namespace
{
// Counted from the start of the tables, so in a container the pool begins 8 bytes later in the
// file.
constexpr std::uint64_t poolStart = 9424;
constexpr std::uint64_t eventSize = 6;
constexpr std::size_t tableBytes = 1536;
constexpr std::uint64_t containerHead = 8;
constexpr std::uint32_t empty = 0xFFFFFFFF;
constexpr std::uint8_t trailerMark[] { 0x10, 0x28, 0x68, 0x59 };

// Both ends are inclusive: first 5 and last 5 is a range of one event.
struct Range
{
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint64_t index = 0;
    bool isSequence = false;
};

/** The pairs of both tables, sequences first; none when a pair is half empty or reversed. */
std::optional<std::vector<Range>> readRanges (const std::uint8_t* data)
{
    std::vector<Range> ranges;
    const auto step = [&ranges, data] (std::uint64_t firstAt, std::uint64_t lastAt, std::uint64_t index, bool sequence)
    {
        const auto first = readBe32 (data + firstAt);
        const auto last = readBe32 (data + lastAt);
        if (first == empty && last == empty)
            return true;
        if (first == empty || last == empty || first > last)
            return false;
        ranges.push_back ({ first, last, index, sequence });
        return true;
    };
    // Firsts and lasts lie in separate blocks 768 bytes apart: sequence 2 has its first at 8 and
    // its last at 776.
    for (std::uint64_t s = 0; s < 128; ++s)
        if (! step (4 * s, 768 + 4 * s, s, true))
            return std::nullopt;
    for (std::uint64_t t = 0; t < 64; ++t)
        if (! step (512 + 4 * t, 1280 + 4 * t, t, false))
            return std::nullopt;
    return ranges;
}

/** Every pool event belongs to exactly one range, without gaps or overlaps. */
bool coversPool (std::vector<Range> ranges, std::uint64_t count)
{
    // Slots need not follow pool order. Ranges 5 to 9 and 0 to 4 sort to expected values 5 and
    // then 10, which fits a pool of 10 events and no other.
    std::sort (ranges.begin(), ranges.end(), [] (const Range& a, const Range& b) { return a.first < b.first; });
    std::uint64_t expected = 0;
    for (const auto& range : ranges)
    {
        if (range.first != expected)
            return false;
        expected = static_cast<std::uint64_t> (range.last) + 1;
    }
    return expected == count;
}

std::string partName (const std::uint8_t* field)
{
    std::string name;
    for (int i = 0; i < 8 && field[i] != 0; ++i)
        name.push_back (field[i] >= 0x80 ? '?' : static_cast<char> (field[i]));
    while (! name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}
} // namespace

bool looksLikeKcs (const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength, const std::uint8_t* tail, KcsContainer container)
{
    const bool wrapped = container == KcsContainer::tigerCub;
    if (head == nullptr || headLength < tableBytes + (wrapped ? containerHead : 0) || fileLength < poolStart + (wrapped ? containerHead : 0))
        return false;

    std::uint64_t poolLength = 0;
    const std::uint8_t* tables = head;
    if (wrapped)
    {
        if (readBe32 (head) != 0)
            return false;
        // Bytes after the stated data length are ignored here: a length of 9436 leaves 12 pool
        // bytes, two events.
        const std::uint64_t dataLength = readBe32 (head + 4);
        if (dataLength < poolStart || dataLength > fileLength - containerHead)
            return false;
        poolLength = dataLength - poolStart;
        tables = head + containerHead;
    }
    else
    {
        // A head of this form belongs to another format sharing the extension.
        if (head[0] == 0 && head[1] == 0 && head[2] == 0 && (head[3] == 0x48 || head[3] == 0x46) && head[4] == 0 && head[5] == 0 && head[6] == 0x06)
            return false;
        poolLength = fileLength - poolStart;
        // A trailer ends in its length and this mark, 8 bytes that the length leaves out. With a
        // file of 9544 bytes and a length of 100, 9544 - 108 - 9424 leaves 12 pool bytes.
        if (tail != nullptr && std::equal (trailerMark, trailerMark + 4, tail + 4))
        {
            const std::uint64_t trailer = readBe32 (tail);
            if (fileLength < trailer + containerHead + poolStart)
                return false;
            poolLength = fileLength - (trailer + containerHead) - poolStart;
        }
    }
    if (poolLength % eventSize != 0)
        return false;

    const auto ranges = readRanges (tables);
    return ranges && coversPool (*ranges, poolLength / eventSize);
}

KcsEvents readKcsEvents (const std::uint8_t* pool, std::uint64_t first, std::uint64_t last)
{
    KcsEvents events;
    if (first > last)
        return events;

    struct Held
    {
        KcsNote note;
        bool ended = false;
    };
    std::vector<Held> held;
    // Holds indices into held, since references would dangle when that vector grows; each queue
    // keeps the notes of one channel and pitch in start order.
    std::map<std::pair<int, int>, std::deque<std::size_t>> waiting;
    std::uint64_t time = 0;
    for (auto i = first; i <= last; ++i)
    {
        const auto* e = pool + eventSize * i;
        // Times are deltas, so events of kinds that are skipped below must still advance the
        // clock.
        time += readBe16 (e);
        const auto status = e[2];
        if (status == 4)
        {
            events.tempos.push_back ({ time, readBe16 (e + 4) });
            continue;
        }
        const int kind = status >> 4;
        const auto channel = static_cast<std::uint8_t> (status & 0x0F);
        const auto pitch = static_cast<std::uint8_t> (e[3] & 0x7F);
        const auto velocity = static_cast<std::uint8_t> (e[4] & 0x7F);
        // Ten bits: the top bit of e[3] is worth 512, that of e[4] 256, and e[5] gives the rest.
        // The top bit of e[3] with 10 in e[5] makes 522.
        const std::uint64_t duration = ((e[3] & 0x80u) << 2) | ((e[4] & 0x80u) << 1) | e[5];
        if (kind == 0x9 && velocity != 0)
        {
            if (duration == 0)
                waiting[{ channel, pitch }].push_back (held.size());
            held.push_back ({ { time, channel, pitch, velocity, duration }, duration != 0 });
        }
        else if (kind == 0x8 || kind == 0x9)
        {
            // The oldest waiting note ends first: starts at 0 and 24 with ends at 48 and 60 give
            // durations 48 and 36. A note-on of velocity 0 counts as an end, and an end with
            // nothing waiting is ignored.
            if (const auto found = waiting.find ({ channel, pitch }); found != waiting.end() && ! found->second.empty())
            {
                auto& note = held[found->second.front()];
                note.note.duration = time - note.note.time;
                note.ended = true;
                found->second.pop_front();
            }
        }
    }
    for (const auto& note : held)
    {
        if (note.ended)
            events.notes.push_back (note.note);
        else
            ++events.notesWithoutEnd;
    }
    return events;
}

KcsRead readKcs (const std::uint8_t* data, std::size_t length, KcsContainer container)
{
    KcsRead result;
    const auto* tail = length >= 8 ? data + length - 8 : nullptr;
    if (! looksLikeKcs (data, length, length, tail, container))
    {
        result.error = "keine KCS-Datei";
        return result;
    }

    KcsDocument document;
    document.inContainer = container == KcsContainer::tigerCub;
    const auto* kcs = data + (document.inContainer ? containerHead : 0);
    // With both bytes 0xFF the defaults stay: 24 ticks per beat and no tempo.
    if (kcs[6944] != 0xFF || kcs[6945] != 0xFF)
    {
        document.resolution = readBe16 (kcs + 7072);
        document.tempo = std::bit_cast<float> (readBe32 (kcs + 7068));
        document.hasTiming = true;
        static constexpr std::uint16_t known[] { 24, 48, 96, 120, 192, 240, 384, 480 };
        if (std::find (std::begin (known), std::end (known), document.resolution) == std::end (known))
        {
            result.error = "Zeitauflösung unbekannt";
            return result;
        }
    }

    // Cannot be absent, as looksLikeKcs has already parsed these tables with success.
    const auto ranges = *readRanges (kcs);
    const std::uint64_t poolEvents = (length - (document.inContainer ? containerHead : 0) - poolStart) / eventSize;
    for (const auto& range : ranges)
        if (range.last >= poolEvents)
        {
            result.error = "Ereignis außerhalb der Datei";
            return result;
        }
    for (const auto& range : ranges)
    {
        KcsPart part;
        part.index = static_cast<std::uint8_t> (range.index);
        // Sequence names fill 128 fields of 8 bytes from 1728, which is why track names begin at
        // 2752.
        part.name = partName (kcs + (range.isSequence ? 1728 : 2752) + 8 * range.index);
        part.events = readKcsEvents (kcs + poolStart, range.first, range.last);
        (range.isSequence ? document.sequences : document.tracks).push_back (std::move (part));
    }

    result.document = std::move (document);
    return result;
}
} // namespace tonvik
