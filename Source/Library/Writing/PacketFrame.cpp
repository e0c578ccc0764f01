/*
 * Appends little-endian fields to a growing byte vector and reads them back within bounds. A
 * writer starts with putHeader on an empty vector, appends its records and ends with putChecksum,
 * which covers whatever the vector holds by then. A reader calls checkFrame first and then moves a
 * Cursor over the records; its reads return false instead of passing the end.
 */
#include "Library/Writing/PacketFrame.h"

#include "Core/Bytes/Crc32.h"
#include "Core/Bytes/LittleEndian.h"


#include <algorithm>
#include <cstring>

namespace tonvik::packet
{
std::uint32_t crc32 (const std::uint8_t* bytes, std::size_t length) noexcept
{
    return crc32Of (0, bytes, length);
}

void putU8 (std::vector<std::uint8_t>& out, std::uint8_t value)
{
    out.push_back (value);
}

// Lowest byte first: 0x01020304 is appended as 04 03 02 01.
void putU32 (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back ((std::uint8_t) (value & 0xff));
    out.push_back ((std::uint8_t) ((value >> 8) & 0xff));
    out.push_back ((std::uint8_t) ((value >> 16) & 0xff));
    out.push_back ((std::uint8_t) ((value >> 24) & 0xff));
}

void putHeader (std::vector<std::uint8_t>& out, const char (&magic)[5], std::uint32_t count)
{
    // The array's fifth char is the terminator, which is not stored.
    out.insert (out.end(), magic, magic + 4);
    out.push_back ((std::uint8_t) (version & 0xff));
    out.push_back ((std::uint8_t) (version >> 8));
    putU32 (out, count);
}

void putChecksum (std::vector<std::uint8_t>& out)
{
    // Both arguments are taken before putU32 appends, so the checksum does not cover its own
    // bytes.
    putU32 (out, crc32 (out.data(), out.size()));
}

bool putText (std::vector<std::uint8_t>& out, const std::string& text)
{
    if (text.size() > maxTextBytes)
        return false;
    out.push_back ((std::uint8_t) text.size());
    out.insert (out.end(), text.begin(), text.end());
    return true;
}

bool putText (std::vector<std::uint8_t>& out, const std::optional<std::string>& text)
{
    if (! text.has_value())
    {
        out.push_back (0);
        return true;
    }
    return putText (out, *text);
}

std::uint16_t versionOf (const std::uint8_t* bytes) noexcept
{
    return readLe16 (bytes + 4);
}

std::uint32_t countOf (const std::uint8_t* bytes) noexcept
{
    return readLe32 (bytes + 6);
}

Frame checkFrame (const std::uint8_t* bytes, std::size_t length, const char (&magic)[5]) noexcept
{
    // Comes first because the reads at fixed offsets and the subtraction of checksumBytes below
    // need at least 14 bytes.
    if (bytes == nullptr || length < minimumBytes)
        return Frame::tooShort;
    if (std::memcmp (bytes, magic, 4) != 0)
        return Frame::wrongMagic;
    if (versionOf (bytes) != version)
        return Frame::wrongVersion;
    if (crc32 (bytes, length - checksumBytes) != readLe32 (bytes + length - checksumBytes))
        return Frame::wrongChecksum;
    return Frame::ok;
}

bool Cursor::optionalText (std::optional<std::string>& text)
{
    text.reset();
    if (pos >= end)
        return false;
    const std::size_t size = data[pos++];
    if (end - pos < size)
        return false;
    if (size > 0)
        text.emplace (reinterpret_cast<const char*> (data + pos), size);
    pos += size;
    return true;
}

bool Cursor::textView (std::string_view& text) noexcept
{
    text = {};
    if (pos >= end)
        return false;
    const std::size_t size = data[pos++];
    if (end - pos < size)
        return false;
    // The view points into the packet and is valid only as long as those bytes are.
    text = std::string_view (reinterpret_cast<const char*> (data + pos), size);
    pos += size;
    return true;
}

bool Cursor::requiredText (std::string& text)
{
    // Peeks at the length without taking it, so a zero is refused before pos moves and `read`
    // below surely holds a value.
    if (pos >= end || data[pos] == 0)
        return false;
    std::optional<std::string> read;
    if (! optionalText (read))
        return false;
    text = std::move (*read);
    return true;
}

bool Cursor::u8 (std::uint8_t& value) noexcept
{
    if (pos >= end)
        return false;
    value = data[pos++];
    return true;
}

bool Cursor::u32 (std::uint32_t& value) noexcept
{
    // Written as a subtraction because pos never passes end, so it cannot wrap.
    if (end - pos < 4)
        return false;
    value = readLe32 (data + pos);
    pos += 4;
    return true;
}

bool Cursor::skip (std::size_t count) noexcept
{
    if (end - pos < count)
        return false;
    pos += count;
    return true;
}

std::size_t Cursor::roomFor (std::uint64_t count, std::size_t smallestRecord) const noexcept
{
    // With 23 bytes left and records of at least 5, a declared count of 1000000 gives 4.
    // smallestRecord must not be 0.
    return (std::size_t) std::min<std::uint64_t> (count, left() / smallestRecord);
}
} // namespace tonvik::packet
