/*
 * Turns the bytes of a Cakewalk song into a WrkDocument in two passes. The block stream is first
 * cut completely, and a break anywhere in it rejects the whole file. The blocks are then decoded
 * in file order into a shared Reading, with event lists going through readWrkEvents. Damage inside
 * a single block is milder: it is counted or passed over, and reading goes on. Choices that depend
 * on the whole file, such as which tempo list wins and whether a resolution was given, wait until
 * the last block has been read.
 */
#include "Core/Formats/EarlySequencers/WrkReader.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Text/Cp1252.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tonvik
{
namespace
{
constexpr std::size_t headSize = 11;
constexpr std::size_t blockHeadSize = 5;

// Little-endian, so the bytes 01 02 00 give 1 + 2 * 256 = 513. The caller must have three readable
// bytes at `p`.
std::uint32_t time24 (const std::uint8_t* p)
{
    return static_cast<std::uint32_t> (p[0]) | (static_cast<std::uint32_t> (p[1]) << 8) | (static_cast<std::uint32_t> (p[2]) << 16);
}

// Drops the blocks cut so far, so a caller never sees half a stream; a version already read stays
// in place.
WrkBlocks failedBlocks (WrkBlocks blocks, const char* error)
{
    blocks.blocks.clear();
    blocks.error = error;
    return blocks;
}

/** The size of the variable-form event at `p` with `remaining` bytes, or none when its kind is
    not readable or its size cannot be worked out from what remains. */
std::optional<std::uint64_t> variableEventSize (const std::uint8_t* p, std::uint64_t remaining)
{
    // The kind follows the three time bytes, so callers must provide at least four bytes;
    // readWrkEvents checks this in its loop condition.
    const auto kind = p[3];
    if (kind >= 0x90 && kind <= 0x9F)
        return 8;
    // Poly pressure is as long as a controller; passing over it keeps the notes around it.
    if ((kind >= 0xA0 && kind <= 0xBF) || (kind >= 0xE0 && kind <= 0xEF))
        return 6;
    // One data byte follows the kind here: 3 + 1 + 1 = 5.
    if (kind >= 0xC0 && kind <= 0xDF)
        return 5;
    switch (kind)
    {
        case 2:
        case 3:
            // The length field ends at byte 8, so it may be read only when that many bytes remain.
            if (remaining < 8)
                return std::nullopt;
            // Summed in 64 bits, so a length near the 32-bit limit cannot wrap to a small size;
            // the caller then compares the sum with what remains. A length of 5 gives an event of
            // 13 bytes.
            return 8 + static_cast<std::uint64_t> (readLe32 (p + 4));
        case 7:
            if (remaining < 8)
                return std::nullopt;
            return 21 + static_cast<std::uint64_t> (readLe32 (p + 4));
        case 5:
            // The length sits two bytes later than in the kinds above, hence ten bytes before the
            // payload.
            if (remaining < 10)
                return std::nullopt;
            return 10 + static_cast<std::uint64_t> (readLe32 (p + 6));
        case 6:
            return 12;
        case 8:
            if (remaining < 6)
                return std::nullopt;
            return 6 + static_cast<std::uint64_t> (readLe16 (p + 4));
        default:
            // Without a size the start of the next event is unknown, so an unlisted kind ends the
            // reading of its list.
            return std::nullopt;
    }
}

// Needs eight bytes at `p`, which both event forms guarantee for the kinds 0x90 to 0x9F. The low
// half of the kind is the channel: 0x93 gives 3.
WrkNote noteAt (const std::uint8_t* p)
{
    return { time24 (p), static_cast<std::uint8_t> (p[3] & 0x0F), p[4], p[5], readLe16 (p + 6) };
}

/** A name whose bytes are all 0xFF stands for no name. */
std::string nameText (const std::uint8_t* bytes, std::size_t length)
{
    // Also true for a length of zero, so an empty name takes this way out too.
    if (std::all_of (bytes, bytes + length, [] (std::uint8_t b) { return b == 0xFF; }))
        return {};
    return cp1252ToUtf8 (bytes, length);
}

// What the blocks of one file add up to. Old and new tempo and meter lists are kept apart because
// either form may come first in the file, and the choice falls only after the last block.
struct Reading
{
    WrkDocument document;
    std::vector<WrkTempo> oldTempos, newTempos;
    std::vector<WrkMeter> oldMeters, newMeters;
    bool newTempoList = false;
    bool newMeterList = false;
    // Tells a resolution block that yielded 0 from a file without one; readWrk rejects the first
    // and assumes a value for the second.
    bool resolutionPresent = false;
    bool trackTaken = false;
    // Notes of streams and segments together. With `trackTaken` it decides whether the file holds
    // anything worth returning.
    std::uint64_t notes = 0;
};

// The caller must have checked that the block is at least `headerSize` long, or the subtraction
// below would wrap. An incomplete list is still stored as a stream, without notes but with its
// first time, so its track keeps a trace of it.
void appendStream (Reading& reading, const WrkBlock& block, std::uint16_t track, std::uint64_t headerSize, std::uint32_t count, bool fixedRecords)
{
    auto events = readWrkEvents (block.data + headerSize, static_cast<std::size_t> (block.size - headerSize), count, fixedRecords);
    auto& document = reading.document;
    document.lyricEvents += events.lyricEvents;
    if (! events.complete)
        ++document.unreadableParts;
    // Counted before the notes are moved away in the next statement.
    reading.notes += events.notes.size();
    document.streams.push_back ({ track, events.complete, events.firstTime, events.hasFirstTime, std::move (events.notes) });
}

// Entries are a 16-bit track and a signed offset of 16 or 32 bits. A size that is no multiple of
// the entry drops the whole block, since the entry borders could not be relied on.
void readOffsets (const WrkBlock& block, WrkDocument& document, bool wide)
{
    const std::uint64_t entry = wide ? 6 : 4;
    if (block.size == 0 || block.size % entry != 0)
        return;
    for (std::uint64_t at = 0; at < block.size; at += entry)
    {
        const auto* p = block.data + at;
        // The narrow form passes through a 16-bit signed type to keep its sign: 0xFFFE becomes -2,
        // not 65534.
        const auto offset = wide ? static_cast<std::int32_t> (readLe32 (p + 2)) : static_cast<std::int32_t> (static_cast<std::int16_t> (readLe16 (p + 2)));
        if (offset != 0)
            document.timeOffsets.push_back ({ readLe16 (p), offset });
    }
}

/** The entries of a tempo or meter block, or none unless its size is exactly 2 + count entries. */
std::uint16_t entryCount (const WrkBlock& block, std::uint64_t entrySize)
{
    if (block.size < 2)
        return 0;
    const auto count = readLe16 (block.data);
    // Two tempo entries of 18 bytes need a block of exactly 2 + 2 * 18 = 38 bytes; one byte more
    // or less yields no entries at all.
    return count >= 1 && block.size == 2 + count * entrySize ? count : 0;
}

// `factor` brings both block forms to hundredths of a BPM: the old one stores whole beats, so 120
// * 100 = 12000, while the new one is taken as it stands.
void readTempos (const WrkBlock& block, std::vector<WrkTempo>& tempos, std::uint32_t factor)
{
    const auto count = entryCount (block, 18);
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const auto* p = block.data + 2 + i * 18;
        tempos.push_back ({ readLe32 (p), static_cast<std::uint32_t> (readLe16 (p + 8)) * factor });
    }
}

void readOldMeters (const WrkBlock& block, std::vector<WrkMeter>& meters)
{
    const auto count = entryCount (block, 12);
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const auto* p = block.data + 2 + i * 12;
        // The old form is read without a key, so `hasKey` is false and the 0 before it carries no
        // meaning.
        meters.push_back ({ readLe16 (p + 4), p[6], p[7], 0, false });
    }
}

void readNewMeters (const WrkBlock& block, std::vector<WrkMeter>& meters)
{
    const auto count = entryCount (block, 5);
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const auto* p = block.data + 2 + i * 5;
        meters.push_back ({ readLe16 (p), p[2], p[3], p[4], true });
    }
}

// 0xFF means no channel. Of other values the low four bits count, so 0x12 gives channel 2.
void setChannel (WrkTrack& track, std::uint8_t byte)
{
    track.hasChannel = byte != 0xFF;
    track.channel = track.hasChannel ? static_cast<std::uint8_t> (byte & 0x0F) : 0;
}

// Layout: track number, length `m` and first name, length `n` and second name, then the settings.
// Each length is checked before the bytes behind it are touched. A block too short for its own
// lengths adds no track and is not counted as unreadable.
void readOldTrack (Reading& reading, const WrkBlock& block)
{
    const auto size = block.size;
    const auto* d = block.data;
    if (size < 3)
        return;
    const std::uint64_t m = d[2];
    if (size < 4 + m)
        return;
    const std::uint64_t n = d[3 + m];
    // The settings start at 4 + m + n and the last byte read is the flag byte four further on,
    // which makes 9 + m + n bytes.
    if (size < m + n + 9)
        return;

    WrkTrack track;
    track.number = readLe16 (d);
    const auto first = nameText (d + 3, static_cast<std::size_t> (m));
    const auto second = nameText (d + 4 + m, static_cast<std::size_t> (n));
    // "Lead" and "Bass" become "Lead | Bass"; when one of them is empty the other stands alone,
    // without the separator.
    track.name = ! first.empty() && ! second.empty() ? first + " | " + second : first.empty() ? second : first;
    const auto p = 4 + m + n;
    setChannel (track, d[p]);
    track.transpose = d[p + 1];
    track.velocityOffset = d[p + 2];
    // The flag byte holds bit values: 2 for muted, 4 for looped.
    track.muted = (d[p + 4] & 0x02) != 0;
    track.looped = (d[p + 4] & 0x04) != 0;
    reading.document.tracks.push_back (std::move (track));
    reading.trackTaken = true;
}

// This form has one name, and the settings lie at fixed distances behind it. The mute byte at n +
// 22 is the last one read, hence the minimum of n + 23. Nothing here sets `looped`, so it stays
// false.
void readNewTrack (Reading& reading, const WrkBlock& block)
{
    const auto size = block.size;
    const auto* d = block.data;
    if (size < 3)
        return;
    const std::uint64_t n = d[2];
    if (size < n + 23)
        return;

    WrkTrack track;
    track.number = readLe16 (d);
    track.name = nameText (d + 3, static_cast<std::size_t> (n));
    track.transpose = d[n + 11];
    track.velocityOffset = d[n + 12];
    setChannel (track, d[n + 21]);
    track.muted = d[n + 22] != 0;
    reading.document.tracks.push_back (std::move (track));
    reading.trackTaken = true;
}

void readSegment (Reading& reading, const WrkBlock& block)
{
    auto& document = reading.document;
    const auto* d = block.data;
    // A full segment needs at least 39 bytes, so a block of exactly 14 can only be a linked copy.
    // It counts as one when its last four bytes are zero.
    if (block.size == 14)
    {
        if (readLe32 (d + 10) == 0)
            document.copies.push_back ({ readLe16 (d), readLe32 (d + 2), readLe32 (d + 6) });
        else
            ++document.unreadableParts;
        return;
    }
    // The first comparison guards the read of d[14] in the second.
    if (block.size < 39 || block.size < static_cast<std::uint64_t> (d[14]) + 39)
    {
        ++document.unreadableParts;
        return;
    }

    const std::uint64_t n = d[14];
    WrkSegment segment;
    segment.track = readLe16 (d);
    segment.start = readLe32 (d + 2);
    segment.segmentId = readLe32 (d + 6);
    segment.name = nameText (d + 15, static_cast<std::size_t> (n));
    // The event count and the events move with the name: for a name of 5 bytes the count is at 40
    // and the events start at 44.
    auto events = readWrkEvents (d + n + 39, static_cast<std::size_t> (block.size - n - 39), readLe32 (d + n + 35), false);
    document.lyricEvents += events.lyricEvents;
    if (! events.complete)
        ++document.unreadableParts;
    segment.complete = events.complete;
    reading.notes += events.notes.size();
    segment.notes = std::move (events.notes);
    document.segments.push_back (std::move (segment));
}

// Dispatches one block by its id. Track blocks and the fixed-record stream are tied to a file
// version and ignored in the other; the remaining ids are handled alike in both. Sizes are checked
// here or in the called reader before data is used.
void readBlock (Reading& reading, const WrkBlock& block, std::uint32_t version)
{
    auto& document = reading.document;
    const auto* d = block.data;
    const auto size = block.size;
    switch (block.id)
    {
        case 0x01:
            if (version == 2)
                readOldTrack (reading, block);
            break;
        case 0x24:
            if (version == 3)
                readNewTrack (reading, block);
            break;
        case 0x02:
            if (version != 2)
                break;
            if (size < 4)
                ++document.unreadableParts;
            else
                appendStream (reading, block, readLe16 (d), 4, readLe16 (d + 2), true);
            break;
        case 0x12:
            if (size < 6)
                ++document.unreadableParts;
            else
                appendStream (reading, block, readLe16 (d), 6, readLe32 (d + 2), false);
            break;
        case 0x2D:
        {
            // The name length at byte 2 shifts the rest: with 4 name bytes the count is at 7 and
            // the events start at 11.
            if (size < 3 || size < static_cast<std::uint64_t> (d[2]) + 7)
            {
                ++document.unreadableParts;
                break;
            }
            const std::uint64_t n = d[2];
            appendStream (reading, block, readLe16 (d), n + 7, readLe32 (d + 3 + n), false);
            break;
        }
        case 0x31:
            readSegment (reading, block);
            break;
        case 0x0A:
            // Set even when the block is too short to hold a value. The resolution then keeps what
            // it had, and a final 0 makes readWrk refuse the file.
            reading.resolutionPresent = true;
            if (size >= 2)
                document.ticksPerQuarter = readLe16 (d);
            break;
        case 0x04:
            // Old entries read before a new list appears stay in `oldTempos`, but readWrk passes
            // them over.
            if (! reading.newTempoList)
                readTempos (block, reading.oldTempos, 100);
            break;
        case 0x0F:
            // Set whether or not the block yields entries, so the mere presence of this form
            // displaces the old list.
            reading.newTempoList = true;
            readTempos (block, reading.newTempos, 1);
            break;
        case 0x05:
            if (! reading.newMeterList)
                readOldMeters (block, reading.oldMeters);
            break;
        case 0x17:
            reading.newMeterList = true;
            readNewMeters (block, reading.newMeters);
            break;
        case 0x09:
            readOffsets (block, document, false);
            break;
        case 0x1B:
            readOffsets (block, document, true);
            break;
        case 0x0C:
            if (size == 0 || size % 4 != 0)
                break;
            for (std::uint64_t at = 0; at < size; at += 4)
                if (const auto count = readLe16 (d + at + 2); count != 0)
                    document.repeats.push_back ({ readLe16 (d + at), count });
            break;
        case 0x06:
        case 0x14:
        case 0x2C:
            ++document.sysexBlocks;
            break;
        case 0x15:
            ++document.markerBlocks;
            break;
        case 0x4A:
            // The text length must fit behind its own byte; the test for zero comes first because
            // size - 1 would wrap otherwise.
            if (size == 0 || d[0] > size - 1)
                break;
            document.softwareVersion = cp1252ToUtf8 (d + 1, d[0]);
            break;
        default:
            break;
    }
}
} // namespace

WrkBlocks readWrkBlocks (const std::uint8_t* bytes, std::size_t length)
{
    WrkBlocks result;
    // The length is tested first, so the comparisons behind it stay inside the buffer.
    if (length < headSize || std::memcmp (bytes, "CAKEWALK", 8) != 0 || bytes[8] != 0x1A || bytes[9] != 0)
        return failedBlocks (std::move (result), "kein Cakewalk-Kopf");
    if (bytes[10] != 2 && bytes[10] != 3)
        return failedBlocks (std::move (result), "Dateiversion unbekannt");
    result.version = bytes[10];
    // At least one byte must follow the head, because the loop reads an id before any other check.
    if (length == headSize)
        return failedBlocks (std::move (result), "Blockstrom kaputt");

    std::uint64_t at = headSize;
    while (true)
    {
        // The end id carries no length. Bytes behind it are ignored.
        if (bytes[at] == 0xFF)
            return result;
        const auto remaining = length - at;
        if (remaining < blockHeadSize)
            return failedBlocks (std::move (result), "Blockstrom kaputt");
        const std::uint64_t size = readLe32 (bytes + at + 1);
        // Compared with what is left rather than added to `at`, which keeps the sum from
        // overflowing. The check above ensures that the subtraction cannot go below zero.
        if (size > remaining - blockHeadSize)
            return failedBlocks (std::move (result), "Blockstrom kaputt");
        result.blocks.push_back ({ bytes[at], bytes + at + blockHeadSize, size });
        at += blockHeadSize + size;
        // A stream must end with the end id, so running out of bytes exactly at a block border is
        // a failure too. This also keeps the next id read in range.
        if (at == length)
            return failedBlocks (std::move (result), "Blockstrom kaputt");
    }
}

WrkEvents readWrkEvents (const std::uint8_t* bytes, std::size_t length, std::uint32_t count, bool fixedRecords)
{
    WrkEvents events;
    if (count == 0)
    {
        // An empty list is complete only when no bytes are left over.
        events.complete = length == 0;
        return events;
    }

    std::uint64_t at = 0;
    std::uint32_t read = 0;
    // Four bytes cover the time and the kind. `at` never passes `length`, because each size was
    // checked against the remaining bytes.
    while (read < count && length - at >= 4)
    {
        const auto* p = bytes + at;
        const auto remaining = length - at;
        std::uint64_t size = 8;
        if (fixedRecords)
        {
            if (remaining < 8)
                break;
        }
        else
        {
            const auto known = variableEventSize (p, remaining);
            if (! known || *known > remaining)
                break;
            size = *known;
        }

        // Taken from the first event of whatever kind, not the first note, and kept even when the
        // list turns out incomplete.
        if (! events.hasFirstTime)
        {
            events.firstTime = time24 (p);
            events.hasFirstTime = true;
        }
        // Other kinds are stepped over; they still count as read events.
        if (p[3] >= 0x90 && p[3] <= 0x9F)
            events.notes.push_back (noteAt (p));
        else if (! fixedRecords && p[3] == 3)
            ++events.lyricEvents;
        at += size;
        ++read;
    }

    // Both conditions matter: too few events and leftover bytes each show that count and data
    // disagree, and then none of the notes are kept.
    events.complete = read == count && at == length;
    if (! events.complete)
        events.notes.clear();
    return events;
}

WrkRead readWrk (const std::uint8_t* bytes, std::size_t length)
{
    WrkRead result;
    const auto blocks = readWrkBlocks (bytes, length);
    if (! blocks.error.empty())
    {
        result.error = blocks.error;
        return result;
    }

    Reading reading;
    reading.document.version = blocks.version;
    for (const auto& block : blocks.blocks)
        readBlock (reading, block, blocks.version);

    auto& document = reading.document;
    // One form wins as a whole; old and new entries are never mixed.
    document.tempos = reading.newTempoList ? std::move (reading.newTempos) : std::move (reading.oldTempos);
    document.meters = reading.newMeterList ? std::move (reading.newMeters) : std::move (reading.oldMeters);

    // A track or a single decoded note is enough to go on. Unreadable streams alone are not, since
    // they hold no notes.
    if (! reading.trackTaken && reading.notes == 0)
    {
        result.error = "keine Spuren, nur SysEx";
        return result;
    }
    if (! reading.resolutionPresent)
    {
        document.ticksPerQuarter = 120;
        document.ticksPerQuarterAssumed = true;
    }
    else if (document.ticksPerQuarter == 0)
    {
        result.error = "Auflösung fehlt";
        return result;
    }

    // Filled only on success, so a failed read returns an empty document.
    result.document = std::move (document);
    result.ok = true;
    return result;
}
} // namespace tonvik
