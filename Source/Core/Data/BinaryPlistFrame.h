#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tonvik
{
/** Smallest and largest binary property list read: the header and the trailer alone take 40 bytes. */
inline constexpr std::size_t minBinaryPlistBytes = 41;
inline constexpr std::size_t maxBinaryPlistBytes = 268435456; // 256 MiB

/** Deepest nesting read; the root is at depth 0. */
inline constexpr int maxBinaryPlistDepth = 32;

/** Largest data object. */
inline constexpr std::size_t maxBinaryPlistDataBytes = 67108864; // 64 MiB

/*  Layout of a "bplist00" file, numbers big-endian:
      0          "bplist00"
      8          objects, each a marker byte (kind in the high nibble, size or count in the low
                 one; 15 means an integer object follows with the real count) and its payload
      T          offset table: numObjects offsets of offsetSize bytes each
      size - 32  trailer: 6 unused, offsetSize, refSize, numObjects (8), topObject (8), T (8)
    Arrays hold count references of refSize bytes; dictionaries count key references, then
    count value references. A reference is an index into the offset table. */

/** The frame of a binary property list held in memory: the trailer and the bounds-checked
    reads of single objects that the tree reader and the XML converter both build on. Each
    read answers with an English error text beginning with "property list", empty on success.
    Keeps a view of the bytes, which must outlive it. */
class BinaryPlistFrame
{
public:
    /** Checks size, magic and trailer (sizes 41 to 256 MiB, offset table inside the file). */
    std::string open (const std::uint8_t* bytes, std::size_t size);

    std::uint64_t objectCount() const noexcept { return objects; }
    std::uint64_t topObject() const noexcept { return top; }
    std::uint64_t tableOffset() const noexcept { return table; }

    /** The object's offset through the table; checks both the entry and where it points. */
    std::string offsetOf (std::uint64_t index, std::uint64_t& offset) const;

    /** The bytes from an offset inside the file on, for payloads that a read below placed. */
    const std::uint8_t* at (std::uint64_t offset) const noexcept { return bytes + offset; }

    /** The marker byte of an object whose offset offsetOf gave. */
    std::uint8_t markerAt (std::uint64_t offset) const noexcept { return bytes[offset]; }

    /** An integer object (marker 0x10 to 0x13): 8-byte values are signed, shorter ones unsigned. */
    std::string integerAt (std::uint64_t offset, std::int64_t& value) const;

    /** A real object (0x22 or 0x23), single precision widened; infinities and NaN are refused. */
    std::string realAt (std::uint64_t offset, double& value) const;

    /** Where a data object's bytes lie; at most maxBinaryPlistDataBytes of them. */
    std::string dataAt (std::uint64_t offset, std::uint64_t& payload, std::uint64_t& count) const;

    /** Where a string object's units lie (ASCII bytes or UTF-16 units), before decoding. */
    std::string stringAt (std::uint64_t offset, std::uint64_t& payload, std::uint64_t& count) const;

    /** Decodes the string stringAt placed into UTF-8, refusing control characters other than
        tab, line feed and carriage return, bytes of 128 and more in ASCII, unpaired surrogates,
        U+FFFE and U+FFFF, and texts longer than `maxTextBytes` ("property list: too large"). */
    std::string decodeString (std::uint64_t offset, std::uint64_t payload, std::uint64_t count, std::string& text,
                              std::uint64_t maxTextBytes) const;

    /** Where an array's or dictionary's references lie and how many entries it has (a
        dictionary holds twice as many references). */
    std::string containerAt (std::uint64_t offset, bool dictionary, std::uint64_t& payload, std::uint64_t& count) const;

    /** Reference i of a container whose payload containerAt gave. */
    std::uint64_t referenceAt (std::uint64_t payload, std::uint64_t i) const noexcept;

private:
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::size_t offsetSize = 0, refSize = 0;
    std::uint64_t objects = 0, top = 0, table = 0;

    std::string countOf (std::uint64_t offset, std::uint64_t& count, std::uint64_t& payload) const;
};
} // namespace tonvik
