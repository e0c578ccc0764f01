#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::protools
{
/** A session file (".ptx", ".ptxt") is laid out as follows; every number is little-endian unless
    byte 0x11 is not 0, which marks a big-endian session.

        0x00       0x03
        0x01-0x10  the text "0010111100101011"
        0x11       byte order (0 little-endian)
        0x12       obfuscation type: 0x01 (older sessions) or 0x05
        0x13       obfuscation value
        0x14-      the body, every byte XOR-ed with a key entry: key[i] = i * delta (mod 256),
                   delta the smallest d with d * 53 = value (type 0x01) or the negated smallest d
                   with d * 11 = value (type 0x05); the entry of byte n is n mod 256 (type 0x01)
                   or (n >> 12) mod 256 (type 0x05).

    The body is a run of blocks:

        +0  0x5A
        +1  block type, u16 (its high byte is 0 in a real block)
        +3  size, u32: the bytes from +7 to the block's end
        +7  content type, u16
        +9  content (size - 2 bytes), in which child blocks may stand anywhere

    A block's children are the blocks found by scanning its content from its first byte: where
    a block starts, the scan jumps past it; elsewhere it moves one byte on. The blocks of the
    body follow each other without a gap up to the file's end; the first one's four bytes from
    +7 give where the last one, the session's index of its blocks, begins. */

/** A session's first byte and the text behind it; other bytes there are refused with notASession. */
inline constexpr std::uint8_t sessionMark = 0x03;
inline constexpr const char* sessionSignature = "0010111100101011";
inline constexpr const char* notASession = "not a Pro Tools session";
struct Block
{
    std::uint16_t contentType = 0;
    /** The content, as offsets into the decoded bytes. */
    std::size_t begin = 0;
    std::size_t end = 0;
    /** Indexes into Session::blocks. */
    std::vector<std::size_t> children;
};

/** How the body of a damaged session departs from a run of whole blocks. */
enum class BodyDamage
{
    none,
    /** It ends inside a block, or before the index of its blocks. */
    cutOff,
    /** Bytes that are no block stand where a block must begin. */
    blocksMissing
};

/** The decoded body and its blocks. */
struct Session
{
    std::vector<std::uint8_t> bytes;
    bool bigEndian = false;
    std::vector<Block> blocks;
    /** Indexes of the blocks at the top of the body, in file order; past a damage, the blocks
        found by scanning on. */
    std::vector<std::size_t> topLevel;
    BodyDamage damage = BodyDamage::none;

    std::uint16_t u16 (std::size_t at) const;
    std::uint32_t u32 (std::size_t at) const;
    std::uint64_t u64 (std::size_t at) const;

    /** Whether a block that ends by `limit` begins at `at`. */
    bool blockAt (std::size_t at, std::size_t limit) const;

    /** Where the first block says the index of the session's blocks begins; absent when the
        body does not open with that pointer. */
    std::optional<std::size_t> indexOffset() const;

    /** Whether `count` bytes from `at` lie inside the block's content. */
    bool holds (const Block& block, std::size_t at, std::size_t count) const;

    /** The length-prefixed text at `at` inside the block and the offset after it; absent when it
        does not fit the block. */
    std::optional<std::pair<std::string, std::size_t>> text (const Block& block, std::size_t at) const;

    /** The children of `parent` (every top-level block for none) with that content type. */
    std::vector<const Block*> childrenOf (const Block* parent, std::uint16_t contentType) const;
};

/** Nesting deeper than this is not looked into: real sessions stay far below it. */
constexpr int maxBlockDepth = 24;

/** More blocks than this make the session unreadable; the largest real sessions hold a few
    hundred thousand, and each block costs memory of its own. */
constexpr std::size_t maxBlocks = 1000000;

/** Decodes the body and walks its blocks; an error text (without the reader's prefix) for a file
    that is no session: too short, without the signature, of an unknown obfuscation, without
    blocks or with more than maxBlocks. */
std::optional<Session> decodeSession (const std::uint8_t* bytes, std::size_t size, std::string& error);
} // namespace tonvik::protools
