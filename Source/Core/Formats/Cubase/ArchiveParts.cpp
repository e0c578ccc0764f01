// MIDI parts: a part event with the part it carries or shares with an earlier event.
//
// Layouts, as Cubase 13 and 15 write them (numbers big-endian, w the archive's integer width):
//   MMidiPartEvent   event head (26), then an MMidiPart object or a w-byte reference to one
//                    read before (a shared copy), then fields that are not read
//   MMidiPart        text name, u32, tempo track, signature track (each an object or a
//                    reference), u32 count, u8 n, n empty objects that only declare the record
//                    classes, then count records
//   record           u8 status: 0 for an object of its own (a score symbol and the like), else
//                    the status with its channel bits clear and then double start (from the
//                    part's start), u8 channel, u8 data1, u8 data2, u16 attributes and fields
//                    as a track event has them; a note (0x90: data1 key, data2 velocity) goes
//                    on with double length, 16 bytes that are not read and u8 release velocity
// Poly pressure, program change, channel pressure and pitch bend have not been met in a real
// file yet; they are read in the layout of the controller. System exclusive data has a length
// of its own that is not known, so a part ends being read at its first one.
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseBytes.h"

#include <algorithm>

namespace tonvik::cubase
{
namespace
{
constexpr std::uint64_t eventHeadLength = 26;

/** Status, start, channel, two data bytes and the attributes word. */
constexpr std::uint64_t recordHeadLength = 14;

/** Length, the 16 bytes after it and the release velocity. */
constexpr std::uint64_t noteTailLength = 25;

constexpr std::uint8_t objectRecord = 0x00;
constexpr std::uint8_t noteRecord = 0x90;
constexpr std::uint8_t programChange = 0xC0;
constexpr std::uint8_t systemRecord = 0xF0;
constexpr std::uint8_t highestChannel = 15;
} // namespace

CubasePart Archive::midiPart (const Object& event)
{
    const auto w = static_cast<std::uint64_t> (width);
    CubasePart part;
    if (event.end < event.begin || event.end - event.begin < eventHeadLength)
    {
        part.incomplete = true;
        return part;
    }

    LimitScope eventOnly (*this, event.end);
    auto p = event.begin;
    eventHead (p, part.flags, part.start, part.length, part.playStartOffset);

    if (event.end - p < w)
    {
        part.incomplete = true;
        return part;
    }

    // Parts are kept under the position of their length field, where shared copies refer.
    auto key = integer (p);
    const bool copy = ! marked (key);
    if (! copy)
    {
        const auto content = child (p, event.end);
        if (content.className != "MMidiPart")
        {
            ++part.skippedObjects;
            return part;
        }
        key = content.begin - w;
        partsRead[key] = partContent (content.begin, content.end);
    }
    else if (! partsRead.contains (key))
    {
        const auto referenced = referencedObject (key, "MMidiPart");
        partsRead[key] = partContent (referenced.begin, referenced.end);
    }

    const auto& content = partsRead.at (key);
    part.name = content.name;
    if (copy)
    {
        copiedPartRecords += content.notes.size() + content.events.size();
        if (copiedPartRecords > maxCopiedPartRecords)
        {
            part.incomplete = true;
            return part;
        }
    }
    part.notes = content.notes;
    part.events = content.events;
    part.skippedEvents = content.skippedEvents;
    part.skippedObjects = content.skippedObjects;
    part.incomplete = content.incomplete;
    return part;
}

CubasePart Archive::partContent (std::uint64_t begin, std::uint64_t end)
{
    const auto w = static_cast<std::uint64_t> (width);
    CubasePart part;

    // What a part holds up to bytes that do not read is kept: the rest of the file is still read.
    try
    {
        LimitScope partOnly (*this, end);
        auto p = begin;
        part.name = string (p);
        require (p, 4);
        p += 4;
        for (int slot = 0; slot < 2; ++slot)
        {
            if (marked (integer (p)))
                child (p, end);
            else
                p += w;
        }

        const auto count = entryCount (p, end, 1 + 2 * w, "MIDI event");
        require (p, 1);
        const auto classes = bytes[p];
        ++p;
        for (int i = 0; i < classes; ++i)
            child (p, end);

        part.notes.reserve (std::min<std::uint64_t> (count, (end - p) / (recordHeadLength + noteTailLength)));
        for (std::uint32_t i = 0; i < count; ++i)
        {
            require (p, 1);
            const auto status = bytes[p];
            ++p;
            if (status == objectRecord)
            {
                child (p, end);
                ++part.skippedObjects;
                continue;
            }

            const auto kind = static_cast<std::uint8_t> (status & 0xF0);
            if (kind < noteRecord || kind == systemRecord)
            {
                part.incomplete = true;
                break;
            }

            require (p, recordHeadLength - 1);
            const auto* record = bytes + p;
            const auto start = readBeDouble (record);
            const auto channel = record[8];
            const auto data1 = record[9];
            const auto data2 = record[10];
            if (channel > highestChannel)
                throw failureAt (p + 8, "MIDI channel above 15");
            p += recordHeadLength - 1;
            fields (p, end);

            if (kind == noteRecord)
            {
                require (p, noteTailLength);
                part.notes.push_back ({ start, readBeDouble (bytes + p), data1, data2, channel, bytes[p + noteTailLength - 1] });
                p += noteTailLength;
            }
            else if (kind == programChange)
            {
                ++part.skippedEvents;
            }
            else
            {
                part.events.push_back ({ start, kind, channel, data1, data2 });
            }
        }
    }
    catch (const Failure&)
    {
        part.incomplete = true;
    }
    return part;
}
} // namespace tonvik::cubase
