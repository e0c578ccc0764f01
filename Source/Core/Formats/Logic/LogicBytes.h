#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/** Bounded access to the bytes of Logic blocks. The editors read fixed offsets in blocks of any
    size: every read gives nothing and every write refuses when the field is not wholly inside. */
namespace tonvik::logic
{
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view songTag = "gnoS";
inline constexpr std::string_view eventsTag = "qSvE";
inline constexpr std::string_view sequenceTag = "qeSM";
inline constexpr std::string_view trackTag = "karT";
inline constexpr std::string_view objectTag = "ivnE";
inline constexpr std::string_view stripTag = "OCuA";
inline constexpr std::string_view slotTag = "UCuA";
inline constexpr std::string_view textTag = "qSxT";
inline constexpr std::string_view settingsTag = "MneG";
inline constexpr std::string_view songOptionsTag = "OgnS";
inline constexpr std::string_view audioFileTag = "lFuA";
inline constexpr std::string_view audioRegionTag = "gRuA";

inline bool fits (const Bytes& bytes, std::size_t at, std::size_t count)
{
    return at <= bytes.size() && count <= bytes.size() - at;
}

inline std::optional<std::uint8_t> byteAt (const Bytes& bytes, std::size_t at)
{
    if (at >= bytes.size())
        return std::nullopt;
    return bytes[at];
}

inline std::optional<std::uint16_t> read16 (const Bytes& bytes, std::size_t at)
{
    if (! fits (bytes, at, 2))
        return std::nullopt;
    return static_cast<std::uint16_t> (bytes[at] | (bytes[at + 1] << 8));
}

inline std::optional<std::uint32_t> read32 (const Bytes& bytes, std::size_t at)
{
    if (! fits (bytes, at, 4))
        return std::nullopt;
    return static_cast<std::uint32_t> (bytes[at]) | (static_cast<std::uint32_t> (bytes[at + 1]) << 8)
         | (static_cast<std::uint32_t> (bytes[at + 2]) << 16) | (static_cast<std::uint32_t> (bytes[at + 3]) << 24);
}

/** The field where it is wholly inside, 0 otherwise. */
inline std::uint32_t read32OrZero (const Bytes& bytes, std::size_t at)
{
    return read32 (bytes, at).value_or (0);
}

inline std::uint16_t read16OrZero (const Bytes& bytes, std::size_t at)
{
    return read16 (bytes, at).value_or (0);
}

inline bool writeByte (Bytes& bytes, std::size_t at, std::uint8_t value)
{
    if (at >= bytes.size())
        return false;
    bytes[at] = value;
    return true;
}

inline bool write16 (Bytes& bytes, std::size_t at, std::uint16_t value)
{
    if (! fits (bytes, at, 2))
        return false;
    bytes[at] = static_cast<std::uint8_t> (value);
    bytes[at + 1] = static_cast<std::uint8_t> (value >> 8);
    return true;
}

inline bool write32 (Bytes& bytes, std::size_t at, std::uint32_t value)
{
    if (! fits (bytes, at, 4))
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t> (value >> (8 * i));
    return true;
}

inline bool writeId (Bytes& bytes, std::size_t at, const LogicId& id)
{
    if (! fits (bytes, at, id.size()))
        return false;
    std::copy (id.begin(), id.end(), bytes.begin() + static_cast<std::ptrdiff_t> (at));
    return true;
}

/** Whether the 16 bytes at `at` are there and equal the identifier. */
inline bool idAt (const Bytes& bytes, std::size_t at, const LogicId& id)
{
    return fits (bytes, at, id.size()) && std::equal (id.begin(), id.end(), bytes.begin() + static_cast<std::ptrdiff_t> (at));
}

inline std::optional<LogicId> readId (const Bytes& bytes, std::size_t at)
{
    if (! fits (bytes, at, 16))
        return std::nullopt;
    LogicId id;
    std::copy_n (bytes.begin() + static_cast<std::ptrdiff_t> (at), 16, id.begin());
    return id;
}

inline bool isZeroId (const LogicId& id)
{
    return std::all_of (id.begin(), id.end(), [] (std::uint8_t b) { return b == 0; });
}

/** The last 16 payload bytes, where every channel strip keeps its link id. */
inline std::optional<LogicId> lastId (const Bytes& payload)
{
    if (payload.size() < 16)
        return std::nullopt;
    return readId (payload, payload.size() - 16);
}

// Raw offsets: head bytes first, then the payload.
inline std::size_t rawSize (const LogicBlock& block)
{
    return block.head.size() + block.payload.size();
}

inline std::optional<std::uint8_t> rawByte (const LogicBlock& block, std::size_t at)
{
    if (at < block.head.size())
        return block.head[at];
    return byteAt (block.payload, at - block.head.size());
}

inline bool setRawByte (LogicBlock& block, std::size_t at, std::uint8_t value)
{
    if (at < block.head.size())
    {
        block.head[at] = value;
        return true;
    }
    return writeByte (block.payload, at - block.head.size(), value);
}

inline std::optional<std::uint32_t> rawNumber (const LogicBlock& block, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
    {
        const auto b = rawByte (block, at + static_cast<std::size_t> (i));
        if (! b)
            return std::nullopt;
        value |= static_cast<std::uint32_t> (*b) << (8 * i);
    }
    return value;
}

inline std::optional<std::uint16_t> raw16 (const LogicBlock& block, std::size_t at)
{
    const auto value = rawNumber (block, at, 2);
    if (! value)
        return std::nullopt;
    return static_cast<std::uint16_t> (*value);
}

inline std::optional<std::uint32_t> raw32 (const LogicBlock& block, std::size_t at)
{
    return rawNumber (block, at, 4);
}

inline bool setRawNumber (LogicBlock& block, std::size_t at, std::uint32_t value, int bytes)
{
    if (at > rawSize (block) || static_cast<std::size_t> (bytes) > rawSize (block) - at)
        return false;
    for (int i = 0; i < bytes; ++i)
        setRawByte (block, at + static_cast<std::size_t> (i), static_cast<std::uint8_t> (value >> (8 * i)));
    return true;
}

inline bool setRaw16 (LogicBlock& block, std::size_t at, std::uint16_t value)
{
    return setRawNumber (block, at, value, 2);
}

inline bool setRaw32 (LogicBlock& block, std::size_t at, std::uint32_t value)
{
    return setRawNumber (block, at, value, 4);
}

/** Head bytes 8 to 11. */
inline std::optional<std::uint32_t> objectNumber (const LogicBlock& block)
{
    return read32 (block.head, 8);
}

inline bool setObjectNumber (LogicBlock& block, std::uint32_t number)
{
    return write32 (block.head, 8, number);
}

inline bool isObject (const LogicBlock& block, std::string_view tag, std::uint32_t number)
{
    return block.tag == tag && objectNumber (block) == number;
}

/** The head's length field after a payload changed size; writing refreshes it too. */
inline void refreshLength (LogicBlock& block)
{
    if (block.head.size() >= logicHeadSize)
    {
        write32 (block.head, 28, static_cast<std::uint32_t> (block.payload.size()));
        write32 (block.head, 32, static_cast<std::uint32_t> (static_cast<std::uint64_t> (block.payload.size()) >> 32));
    }
}

/** A u16 length at `at`, the name bytes and a zero byte when the length is odd: the end of that
    field, or nothing when it is not wholly inside. */
inline std::optional<std::size_t> paddedNameEnd (const Bytes& bytes, std::size_t at)
{
    const auto length = read16 (bytes, at);
    if (! length)
        return std::nullopt;
    const auto end = at + 2 + *length + (*length & 1u);
    if (end > bytes.size())
        return std::nullopt;
    return end;
}

/** Replaces the padded name field at `at` by the given name; false, leaving the bytes as they
    were, when the old field is not wholly inside or the name is longer than 65535 bytes. */
inline bool replacePaddedName (Bytes& bytes, std::size_t at, std::string_view name)
{
    const auto end = paddedNameEnd (bytes, at);
    if (! end || name.size() > 0xFFFF)
        return false;
    Bytes field;
    field.reserve (name.size() + 3);
    field.push_back (static_cast<std::uint8_t> (name.size()));
    field.push_back (static_cast<std::uint8_t> (name.size() >> 8));
    field.insert (field.end(), name.begin(), name.end());
    if (name.size() % 2 != 0)
        field.push_back (0);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t> (at);
    const auto last = bytes.begin() + static_cast<std::ptrdiff_t> (*end);
    const auto oldSize = static_cast<std::size_t> (last - first);
    if (oldSize == field.size())
        std::copy (field.begin(), field.end(), first);
    else
    {
        bytes.erase (first, last);
        bytes.insert (bytes.begin() + static_cast<std::ptrdiff_t> (at), field.begin(), field.end());
    }
    return true;
}

/** Index of the first block with the tag, or nothing. */
inline std::optional<std::size_t> firstBlock (const std::vector<LogicBlock>& blocks, std::string_view tag)
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].tag == tag)
            return i;
    return std::nullopt;
}
} // namespace tonvik::logic
