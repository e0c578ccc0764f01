/*
 * Reads an FL Studio project into a flat list of events, edits such lists and writes them back.
 * splitFlEvents checks the header and cuts the stream into events; flChannelSpans finds the
 * channel blocks, makeFlChannelBlock copies one under a new number and name, and joinFlEvents puts
 * the header and events together again. Size fields are kept as read, so code that changes the
 * length of a payload has to empty sizeBytes, or the written size no longer matches the data. The
 * remaining functions convert colours, beats, dates and text to their stored form.
 */
#include "Core/Encoders/FlStudio/FlStudioEvents.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

constexpr std::size_t headerSize = 22;
// Five groups of 7 bits give 35 bits, enough for every 32-bit size.
constexpr std::size_t maxSizeBytes = 5;

bool hasTag (const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag)
{
    return std::memcmp (bytes.data() + at, tag, 4) == 0;
}

std::size_t fixedDataSize (std::uint8_t id)
{
    if (id < 64)
        return 1;
    if (id < 128)
        return 2;
    return id == threeByteEvent ? 3 : 4;
}

void putSize (std::vector<std::uint8_t>& out, std::uint64_t size)
{
    // The body runs at least once, so size 0 still writes one zero byte. Size 300 gives 0xAC 0x02:
    // the low 7 bits (44) with the continue bit, then 2.
    do
    {
        auto group = static_cast<std::uint8_t> (size & 0x7F);
        size >>= 7;
        if (size != 0)
            group |= 0x80;
        out.push_back (group);
    } while (size != 0);
}

FlEventsResult failed (FlEventsResult result, const char* error)
{
    result.error = error;
    return result;
}

void appendUnit (std::vector<std::uint8_t>& bytes, std::uint32_t unit)
{
    bytes.push_back (static_cast<std::uint8_t> (unit));
    bytes.push_back (static_cast<std::uint8_t> (unit >> 8));
}

} // namespace

FlEventsResult splitFlEvents (const std::vector<std::uint8_t>& bytes)
{
    FlEventsResult result;
    // The size test comes first because the tag and length reads after it rely on 22 bytes being
    // there.
    if (bytes.size() < headerSize || ! hasTag (bytes, 0, "FLhd") || tonvik::readLe32 (bytes.data() + 4) != 6
        || ! hasTag (bytes, 14, "FLdt"))
        return failed (std::move (result), "Invalid FL header");
    // Added in 64 bits, so a stored length close to 2^32 cannot wrap round and match a small file.
    if (bytes.size() != static_cast<std::uint64_t> (tonvik::readLe32 (bytes.data() + 18)) + headerSize)
        return failed (std::move (result), "FLdt length does not match file size");

    const auto end = bytes.size();
    std::size_t at = headerSize;
    while (at < end)
    {
        FlEvent event;
        event.id = bytes[at++];
        std::uint64_t size = 0;
        if (event.id < 192)
            size = fixedDataSize (event.id);
        else
        {
            for (std::size_t group = 0;; ++group)
            {
                // Stops both at the end of the input and after five size bytes that all ask for
                // another one.
                if (at >= end || group == maxSizeBytes)
                    return failed (std::move (result), "Invalid FL event length");
                const auto byte = bytes[at++];
                event.sizeBytes.push_back (byte);
                // Groups arrive lowest first: 0x85 0x02 is 5 + 2 * 128 = 261. The widening to 64
                // bits comes before the shift, as the fifth group moves up by 28 bits.
                size |= static_cast<std::uint64_t> (byte & 0x7F) << (7 * group);
                if ((byte & 0x80) == 0)
                    break;
            }
        }
        // Compared with what is left, not as at + size, so the sum cannot overflow; at never
        // exceeds end here.
        if (size > end - at)
            return failed (std::move (result), "FL event exceeds FLdt");
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t> (at);
        event.payload.assign (first, first + static_cast<std::ptrdiff_t> (size));
        at += static_cast<std::size_t> (size);
        result.events.push_back (std::move (event));
    }
    return result;
}

std::vector<std::uint8_t> joinFlEvents (const std::vector<std::uint8_t>& templateBytes, const std::vector<FlEvent>& events,
                                        int channelCount)
{
    if (templateBytes.size() < headerSize)
        return {};
    std::size_t total = headerSize;
    // An upper bound for the reserve only: a size field not yet known is counted as five bytes.
    for (const auto& event : events)
        total += 1 + event.payload.size() + (event.id >= 192 ? std::max<std::size_t> (event.sizeBytes.size(), maxSizeBytes) : 0);

    std::vector<std::uint8_t> out;
    out.reserve (total);
    out.assign (templateBytes.begin(), templateBytes.begin() + headerSize);
    out[10] = static_cast<std::uint8_t> (channelCount);
    out[11] = static_cast<std::uint8_t> (channelCount >> 8);
    for (const auto& event : events)
    {
        out.push_back (event.id);
        if (event.id >= 192)
        {
            // A kept size field is copied as it stands, even if it is longer than needed, which
            // returns an unchanged event byte for byte.
            if (! event.sizeBytes.empty())
                out.insert (out.end(), event.sizeBytes.begin(), event.sizeBytes.end());
            else
                putSize (out, event.payload.size());
        }
        out.insert (out.end(), event.payload.begin(), event.payload.end());
    }
    // Filled in last, since the length is known only once the events are written; it leaves out
    // the 22 header bytes.
    const auto length = static_cast<std::uint32_t> (out.size() - headerSize);
    for (int i = 0; i < 4; ++i)
        out[18 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (length >> (8 * i));
    return out;
}

FlEvent makeFlShortEvent (std::uint8_t id, std::uint32_t value)
{
    FlEvent event;
    event.id = id;
    const int width = id < 64 ? 1 : id < 128 ? 2 : 4;
    for (int i = 0; i < width; ++i)
        event.payload.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
    return event;
}

FlEvent makeFlBlobEvent (std::uint8_t id, std::vector<std::uint8_t> bytes)
{
    FlEvent event;
    event.id = id;
    event.payload = std::move (bytes);
    return event;
}

void setFlEventValue (FlEvent& event, std::uint32_t value)
{
    // Keeping the width keeps the stream readable, because for events below 192 the number alone
    // decides how many bytes follow.
    const auto width = std::min<std::size_t> (event.payload.size(), 4);
    for (std::size_t i = 0; i < width; ++i)
        event.payload[i] = static_cast<std::uint8_t> (value >> (8 * i));
}

void appendFlUtf16 (std::vector<std::uint8_t>& bytes, const std::string& text)
{
    const auto n = text.size();
    const auto at = [&] (std::size_t i) { return static_cast<std::uint32_t> (static_cast<unsigned char> (text[i])); };
    std::size_t i = 0;
    while (i < n)
    {
        const auto b = at (i);
        if ((b & 0xE0) == 0xC0 && i + 1 < n)
        {
            // Two-byte sequence: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            appendUnit (bytes, ((b & 0x1F) << 6) | (at (i + 1) & 0x3F));
            i += 2;
        }
        else if ((b & 0xF0) == 0xE0 && i + 2 < n)
        {
            // The mask removes the marker bits of the first byte, which the shift moved above bit
            // 15: E2 82 AC gives 0x20AC.
            appendUnit (bytes, ((b << 12) | ((at (i + 1) & 0x3F) << 6) | (at (i + 2) & 0x3F)) & 0xFFFF);
            i += 3;
        }
        else if ((b & 0xF8) == 0xF0 && i + 3 < n)
        {
            const auto cp = ((b & 7) << 18) | ((at (i + 1) & 0x3F) << 12) | ((at (i + 2) & 0x3F) << 6) | (at (i + 3) & 0x3F);
            // A four-byte form of a small code point is written as one unit; the subtraction below
            // would wrap for it.
            if (cp < 0x10000)
                appendUnit (bytes, cp);
            else
            {
                // Surrogate pair: 0x1F600 gives 0xD83D and 0xDE00. The low half can skip the
                // subtraction because 0x10000 has no bits in the lowest ten.
                appendUnit (bytes, 0xD800 + ((cp - 0x10000) >> 10));
                appendUnit (bytes, 0xDC00 + (cp & 0x3FF));
            }
            i += 4;
        }
        else
        {
            // ASCII comes through here as well as bytes without enough text after them, such as an
            // 0xE9 at the very end.
            appendUnit (bytes, b);
            ++i;
        }
    }
    appendUnit (bytes, 0);
}

bool flColorFromText (const std::string& text, std::uint32_t& color)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    std::uint32_t channels[3] {};
    for (int c = 0; c < 3; ++c)
    {
        const auto high = tonvik::hexDigitValue (text[static_cast<std::size_t> (1 + 2 * c)]);
        const auto low = tonvik::hexDigitValue (text[static_cast<std::size_t> (2 + 2 * c)]);
        if (high < 0 || low < 0)
            return false;
        channels[c] = static_cast<std::uint32_t> (high * 16 + low);
    }
    // Red ends up in the lowest byte: "#FF8000" is 255 + 128 * 256 = 33023.
    color = channels[0] + channels[1] * 256 + channels[2] * 65536;
    return true;
}

bool flBeatsToTicks (double beats, int ticksPerQuarter, std::uint32_t& ticks)
{
    if (! std::isfinite (beats) || beats < 0 || ticksPerQuarter <= 0)
        return false;
    const auto rounded = std::round (beats * ticksPerQuarter);
    // Tested before the cast, since converting a double that is too large to an unsigned integer
    // is undefined. 1.5 beats at 96 ticks per quarter are 144.
    if (rounded > 4294967295.0)
        return false;
    ticks = static_cast<std::uint32_t> (rounded);
    return true;
}

void put16 (std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    appendUnit (bytes, value & 0xFFFF);
}

std::vector<FlEvent> makeFlChannelBlock (const std::vector<FlEvent>& events, int channelNumber, const std::string& name)
{
    auto block = events;
    for (auto& event : block)
        if (event.id == newChannel)
        {
            setFlEventValue (event, static_cast<std::uint32_t> (channelNumber));
            break;
        }
    for (auto& event : block)
        if (event.id == utf16ChannelName)
        {
            event.payload.clear();
            appendFlUtf16 (event.payload, name);
            // The name has a new length, so the template's size field must not be written again.
            event.sizeBytes.clear();
            break;
        }
    return block;
}

void setFlCreatedDate (std::vector<FlEvent>& events, double days)
{
    const auto bits = std::bit_cast<std::uint64_t> (days);
    for (auto& event : events)
    {
        if (event.id != dateEvent || event.payload.size() < 16)
            continue;
        for (std::size_t i = 0; i < 8; ++i)
        {
            // The raw bits of the double, lowest byte first; 1.0 ends in the bytes F0 3F.
            event.payload[i] = static_cast<std::uint8_t> (bits >> (8 * i));
            event.payload[8 + i] = 0;
        }
    }
}

std::vector<FlChannelSpan> flChannelSpans (const std::vector<FlEvent>& events)
{
    std::vector<FlChannelSpan> spans;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        if (events[i].id != newChannel)
            continue;
        // Event numbers 64, 21, 203, 64, 21, 99 give the spans 0-3 and 3-5. Events before the
        // first 64, or from a 99 up to the next 64, belong to no span.
        auto end = i + 1;
        while (end < events.size() && events[end].id != newChannel && events[end].id != newArrangement)
            ++end;
        spans.push_back ({ i, end });
    }
    return spans;
}
} // namespace tonvikExport
