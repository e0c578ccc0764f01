#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/*  Logic Pro project data ("Alternatives/000/ProjectData") is a block file. Integers are
    little-endian unless said otherwise.

    Header, 24 bytes:
      0   magic 23 47 C0 AB
      4   12 bytes carried over (CF 09 03 00 04 00 00 00 01 00 08 00 in our templates)
      16  u32 bytes after the header (36 + payload length, summed over all blocks)
      20  4 bytes carried over
    Then blocks back to back, each a 36-byte head and its payload:
      0   tag, four characters stored reversed ("gnoS" is the tag Song)
      4   u16 kind        6   u32 group        10  u32 index
      14  u32 owner (a strip's own number; in a plug-in slot the strip it belongs to)
      18  u32 order (slot number or row position in its low byte)
      22  u32 2           26  u16 2            28  u64 payload length
    The u32 at head bytes 8 to 11 is the block's object number: the index shifted left by 16
    wherever the group's upper half is zero, as it is in every template.

    The editors address a block either by payload offset or by raw offset, which counts from the
    first head byte: payload offset p is raw offset p + 36. */
namespace tonvik
{
inline constexpr std::size_t logicHeaderSize = 24;
inline constexpr std::size_t logicHeadSize = 36;

/** One block: its head as read and its payload. The tag wins over head bytes 0 to 3 and the
    payload size over the head's length field; writing refreshes both. */
struct LogicBlock
{
    /** The four tag characters as stored, for example "karT". */
    std::string tag;
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> payload;

    bool operator== (const LogicBlock&) const = default;
};

/** A project data file in memory; a plain value, copies are deep. */
struct LogicFile
{
    std::vector<std::uint8_t> header;
    std::vector<LogicBlock> blocks;

    /** Empty when the whole file was read. A file with an error is never written. */
    std::string error;

    bool operator== (const LogicFile&) const = default;
};

/** Reads the header and the blocks; never fails as a call. On a fault `error` holds "ProjectData
    is too short", "ProjectData block header is incomplete" or "ProjectData block payload is
    incomplete", and the blocks read before it stay. */
LogicFile parseLogicFile (const std::uint8_t* bytes, std::size_t size);
LogicFile parseLogicFile (std::string_view bytes);

/** Whether writeLogicFile would give bytes: no error, a 24-byte header, 36-byte heads, 4-character
    tags and at most 4294967295 bytes after the header. */
bool logicFileWritable (const LogicFile& file);

/** The file's bytes with every tag, length and the header's size refreshed; empty when the file
    cannot be written. */
std::string writeLogicFile (const LogicFile& file);

/** A block as one run of bytes, head followed by payload, for editors that reorder many blocks. */
struct RawBlock
{
    std::string tag;
    std::vector<std::uint8_t> bytes;

    bool operator== (const RawBlock&) const = default;
};

std::vector<RawBlock> rawBlocks (const LogicFile& file);

/** Replaces all blocks of the file; each raw block holds at least 36 bytes. */
void storeBlocks (LogicFile& file, std::vector<RawBlock> raw);

/** A 16-byte identifier. */
using LogicId = std::array<std::uint8_t, 16>;

/** 00 80, the family byte, 00, four zero bytes, then the number as 8 bytes most significant
    first. The families keep the identifiers of different editors apart. */
LogicId logicId (std::uint8_t family, std::uint64_t number);

/** Increments the counter and gives the identifier of family 0 with it: a fresh counter's first
    identifier ends in 01. */
LogicId makeLogicId (std::uint64_t& counter);

/** The identifier as 32 upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by
    "-", the form the settings text keys its track states by. */
std::string logicIdText (const LogicId& id);
} // namespace tonvik
