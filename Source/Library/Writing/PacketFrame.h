#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** The frame and text fields shared by every stored packet ("TVNP", "TVXP", "TVCP", "TVUE").

    Byte layout of every packet:

        offset  size  field
        0       4     magic, four ASCII letters
        4       2     version, u16le, always 1
        6       4     count of top-level records, u32le
        10      n     the records
        10 + n  4     CRC-32 (zlib's) of bytes 0 to 9 + n, u32le

    A text field is a u8 length L (0 to 255) and exactly L bytes, no terminator. Optional texts
    use L = 0 for "absent", so a present empty text reads back as absent; required texts have
    L of at least 1.

    Internal to the packet readers and writers; nothing outside them should need it.
*/
namespace tonvik::packet
{
inline constexpr std::size_t headerBytes = 10;
inline constexpr std::size_t checksumBytes = 4;

/** The smallest packet: header and checksum around zero records. */
inline constexpr std::size_t minimumBytes = headerBytes + checksumBytes;

inline constexpr std::uint16_t version = 1;

/** Most notes, entries, curves or points a packet may hold. */
inline constexpr std::uint32_t maxRecords = 4000000;

/** Most bytes in one text field. */
inline constexpr std::size_t maxTextBytes = 255;

/** The messages the writers and readers of every packet share. */
inline constexpr const char textTooLong[] = "text is longer than 255 bytes";
inline constexpr const char tooManyPoints[] = "more than 4000000 points";
inline constexpr const char tooManyNotes[] = "more than 4000000 notes";

/** The smallest records, so that a forged count never reserves more than the bytes can hold. */
inline constexpr std::size_t smallestEntry = 1 + 1;
inline constexpr std::size_t smallestPoint = 2 + 2 + 1;

/** CRC-32 as zlib and gzip compute it; 0 for no bytes. */
std::uint32_t crc32 (const std::uint8_t* bytes, std::size_t length) noexcept;

void putU8 (std::vector<std::uint8_t>& out, std::uint8_t value);
void putU32 (std::vector<std::uint8_t>& out, std::uint32_t value);

/** Magic, version 1 and the record count. */
void putHeader (std::vector<std::uint8_t>& out, const char (&magic)[5], std::uint32_t count);

/** Appends the CRC-32 of everything in `out`. */
void putChecksum (std::vector<std::uint8_t>& out);

/** Writes one text field; false and nothing written when the text is longer than 255 bytes.
    An absent text is written as length 0. */
bool putText (std::vector<std::uint8_t>& out, const std::optional<std::string>& text);
bool putText (std::vector<std::uint8_t>& out, const std::string& text);

/** How a packet's frame looks before its records are read. */
enum class Frame
{
    ok,
    tooShort,
    wrongMagic,
    wrongVersion,
    wrongChecksum
};

/** Checks, in this order, length, magic, version and checksum. */
Frame checkFrame (const std::uint8_t* bytes, std::size_t length, const char (&magic)[5]) noexcept;

/** The u16le version field; the caller has checked the length. */
std::uint16_t versionOf (const std::uint8_t* bytes) noexcept;

/** The u32le count field; the caller has checked the length. */
std::uint32_t countOf (const std::uint8_t* bytes) noexcept;

/** Walks the records of a packet whose frame was checked: from offset 10 up to the checksum. */
class Cursor
{
public:
    Cursor (const std::uint8_t* bytes, std::size_t length) noexcept
        : data (bytes), pos (headerBytes), end (length - checksumBytes)
    {
    }

    /** Reads a text field; L = 0 leaves `text` absent. False when the field runs past the end. */
    bool optionalText (std::optional<std::string>& text);

    /** Reads a text field as a view into the packet; L = 0 leaves `text` empty (absent). */
    bool textView (std::string_view& text) noexcept;

    /** Reads a text field that must hold at least one byte. */
    bool requiredText (std::string& text);

    bool u8 (std::uint8_t& value) noexcept;
    bool u32 (std::uint32_t& value) noexcept;

    /** Moves past `count` bytes; false when fewer are left. */
    bool skip (std::size_t count) noexcept;

    std::size_t left() const noexcept { return end - pos; }
    const std::uint8_t* here() const noexcept { return data + pos; }
    bool atEnd() const noexcept { return pos == end; }

    /** How many records of at least `smallestRecord` bytes could still follow, at most `count`;
        a declared count never reserves more than the bytes can hold. */
    std::size_t roomFor (std::uint64_t count, std::size_t smallestRecord) const noexcept;

private:
    const std::uint8_t* data;
    std::size_t pos;
    std::size_t end;
};
} // namespace tonvik::packet
