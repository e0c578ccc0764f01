#pragma once

// The walk over a sequence file's chunks and events that both the event lists and the one-pass
// read of the converter are made from, so that both refuse exactly the same files.

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Mpc/SxqReader.h"

#include <cstddef>
#include <cstdint>

namespace tonvik::sxq
{
/** A variable-length number of at most 4 bytes, most significant group first. */
inline bool readVariable (const std::uint8_t* bytes, std::size_t& p, std::size_t end, std::uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (p >= end)
            return false;
        const auto byte = bytes[p++];
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80u) == 0)
            return true;
    }
    return false;
}

/** Hands each event of the track body [begin, end) to `onEvent`; false when one does not fit. */
template <typename OnEvent>
bool walkTrack (const std::uint8_t* bytes, std::size_t begin, std::size_t end, OnEvent& onEvent)
{
    std::size_t p = begin;
    std::uint64_t tick = 0;
    int runningStatus = -1;
    while (p < end)
    {
        std::uint32_t delta = 0;
        if (! readVariable (bytes, p, end, delta) || p >= end)
            return false;
        tick += delta;
        if (tick > 0xFFFFFFFFull)
            return false;

        SxqEvent event;
        event.tick = static_cast<std::uint32_t> (tick);
        const auto lead = bytes[p];
        if (lead == 0xFF || lead == 0xF0 || lead == 0xF7)
        {
            ++p;
            event.status = lead;
            if (lead == 0xFF)
            {
                if (p >= end)
                    return false;
                event.metaType = bytes[p++];
            }
            std::uint32_t length = 0;
            if (! readVariable (bytes, p, end, length) || length > end - p)
                return false;
            event.data = { bytes + p, length };
            p += length;
            runningStatus = -1;
        }
        else if (lead >= 0xF0)
        {
            return false;
        }
        else
        {
            if (lead >= 0x80)
            {
                runningStatus = lead;
                ++p;
            }
            else if (runningStatus < 0)
            {
                return false;
            }
            event.status = static_cast<std::uint8_t> (runningStatus);
            const std::size_t dataLength = (event.status >= 0xC0 && event.status <= 0xDF) ? 1 : 2;
            if (dataLength > end - p)
                return false;
            event.data = { bytes + p, dataLength };
            p += dataLength;
        }
        onEvent.event (event);
    }
    return p == end;
}

/** Walks a sequence file: `visitor.division (d)` once the header reads, then for each track chunk
    `beginTrack (bodyLength)` (its length checked against the file), its events through
    `event (SxqEvent)` and `endTrack()`. Nothing when the file reads to its last declared chunk,
    else the reason it is refused; the visitor may then have seen part of it. */
template <typename Visitor>
const char* walkSxq (const std::uint8_t* bytes, std::size_t length, Visitor& visitor)
{
    if (bytes == nullptr || length < 14 || readBe32 (bytes) != 0x4D546864u || readBe32 (bytes + 4) != 6)
        return "no MThd header";
    if (readBe16 (bytes + 8) != 1)
        return "not type 1";
    const auto division = readBe16 (bytes + 12);
    if (division == 0 || (division & 0x8000u) != 0)
        return "division is not pulses per quarter note";

    visitor.division (static_cast<std::int32_t> (division));
    const auto declared = readBe16 (bytes + 10);
    std::size_t p = 14;
    for (std::uint32_t chunk = 0; chunk < declared; ++chunk)
    {
        if (length - p < 8 || readBe32 (bytes + p) != 0x4D54726Bu)
            return "track is missing";
        const std::size_t bodyLength = readBe32 (bytes + p + 4);
        p += 8;
        if (bodyLength > length - p)
            return "track is longer than the file";
        visitor.beginTrack (bodyLength);
        if (! walkTrack (bytes, p, p + bodyLength, visitor))
            return "event extends past the end of the track";
        visitor.endTrack();
        p += bodyLength;
    }
    return nullptr;
}
} // namespace tonvik::sxq
