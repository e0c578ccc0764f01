/*
 * Turns the raw bytes of a session file into a tree of blocks. decodeSession checks the plain
 * header, undoes the XOR on a copy of the bytes, then lets BlockWalk scan the body and record each
 * block it finds. Blocks sit in one flat vector and refer to their children by index. The number
 * readers follow the session's byte order, so that flag must be set before the walk begins. The
 * later lookups work on offsets into the decoded copy.
 */
#include "Core/Formats/ProTools/ProToolsBlocks.h"

#include <cstring>

namespace tonvik::protools
{
namespace
{
constexpr std::size_t headerSize = 0x14;
constexpr std::uint8_t blockMark = 0x5a;
// The first block holds nothing but the offset of the index block.
constexpr std::size_t indexPointerSize = 4;

// Tries every byte for the one whose product with the factor ends in the given value. Value 106
// gives 2 for type 0x01, as 2 * 53 = 106; value 11 gives 1 for the other type, returned negated as
// 255.
std::uint8_t keyDelta (std::uint8_t type, std::uint8_t value)
{
    const unsigned factor = type == 0x01 ? 53 : 11;
    for (unsigned i = 0; i < 256; ++i)
        if (((i * factor) & 0xff) == value)
            return static_cast<std::uint8_t> (type == 0x01 ? i : (256 - i) & 0xff);
    return 0; // not reached: both factors are odd, so every value has its d
}

class BlockWalk
{
public:
    explicit BlockWalk (Session& s) : session (s) {}

    /** The block at `at` that ends by `limit`, added with its children; absent when none starts there. */
    std::optional<std::size_t> blockAt (std::size_t at, std::size_t limit, int depth)
    {
        if (! session.blockAt (at, limit))
            return std::nullopt;
        const auto size = static_cast<std::size_t> (session.u32 (at + 3));
        if (session.blocks.size() == maxBlocks)
        {
            tooMany = true;
            return std::nullopt;
        }

        // Kept as an index because the recursion below appends to the same vector, which may move
        // its elements and would leave a reference dangling.
        const auto index = session.blocks.size();
        session.blocks.push_back ({ session.u16 (at + 7), at + 9, at + 7 + size, {} });
        // A block at the depth limit is still recorded, only without children.
        if (depth < maxBlockDepth)
        {
            std::vector<std::size_t> children;
            const auto end = at + 7 + size;
            // The parent's end is the limit for each child, so a child can't reach past it. The
            // tooMany test ends the scan at every level once the limit is hit.
            for (auto child = at + 9; child < end && ! tooMany;)
            {
                if (const auto found = blockAt (child, end, depth + 1))
                {
                    children.push_back (*found);
                    child = session.blocks[*found].end;
                }
                else
                    ++child;
            }
            session.blocks[index].children = std::move (children);
        }
        return index;
    }

    /** Whether the bytes at `at` begin a block that the end of the body cuts short. */
    bool cutShort (std::size_t at) const
    {
        const auto& bytes = session.bytes;
        // Too few bytes for a block's head count as cut short, whatever they hold. This test also
        // keeps the subtraction below from wrapping.
        if (at + 9 > bytes.size())
            return true;
        return bytes[at] == blockMark && (session.u16 (at + 1) & 0xff00) == 0 && session.u32 (at + 3) > bytes.size() - (at + 7);
    }

    bool tooMany = false;

private:
    Session& session;
};
} // namespace

std::uint16_t Session::u16 (std::size_t at) const
{
    const auto* p = bytes.data() + at;
    return static_cast<std::uint16_t> (bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

// Does no range check: the four bytes must exist, which callers establish with blockAt or holds.
std::uint32_t Session::u32 (std::size_t at) const
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t> (bytes[at + (bigEndian ? 3 - i : i)]) << (8 * i);
    return value;
}

std::uint64_t Session::u64 (std::size_t at) const
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t> (bytes[at + (bigEndian ? 7 - i : i)]) << (8 * i);
    return value;
}

bool Session::blockAt (std::size_t at, std::size_t limit) const
{
    // The order matters: at > limit is ruled out before the unsigned subtraction, and nine bytes
    // are assured before the head is read.
    if (limit > bytes.size() || at > limit || limit - at < 9 || bytes[at] != blockMark)
        return false;
    const auto size = static_cast<std::size_t> (u32 (at + 3));
    return (u16 (at + 1) & 0xff00) == 0 && size >= 2 && size <= limit - (at + 7);
}

std::optional<std::size_t> Session::indexOffset() const
{
    if (topLevel.empty())
        return std::nullopt;
    const auto& first = blocks[topLevel.front()];
    // The pointer's four bytes start where the content type stands, so only two of them count as
    // content. With the block at 20, begin is 29, end is 31 and the pointer is read from 27.
    if (first.begin != headerSize + 9 || first.end != first.begin + indexPointerSize - 2)
        return std::nullopt;
    return static_cast<std::size_t> (u32 (first.begin - 2));
}

bool Session::holds (const Block& block, std::size_t at, std::size_t count) const
{
    return at >= block.begin && at <= block.end && count <= block.end - at;
}

std::optional<std::pair<std::string, std::size_t>> Session::text (const Block& block, std::size_t at) const
{
    if (! holds (block, at, 4))
        return std::nullopt;
    const auto length = static_cast<std::size_t> (u32 (at));
    if (! holds (block, at + 4, length))
        return std::nullopt;
    return std::pair { std::string (reinterpret_cast<const char*> (bytes.data() + at + 4), length), at + 4 + length };
}

// The pointers lead into blocks and hold only while that vector is unchanged.
std::vector<const Block*> Session::childrenOf (const Block* parent, std::uint16_t contentType) const
{
    std::vector<const Block*> found;
    for (const auto index : parent != nullptr ? parent->children : topLevel)
        if (blocks[index].contentType == contentType)
            found.push_back (&blocks[index]);
    return found;
}

std::optional<Session> decodeSession (const std::uint8_t* bytes, std::size_t size, std::string& error)
{
    if (bytes == nullptr || size == 0)
    {
        error = "empty session file";
        return std::nullopt;
    }
    if (size < headerSize)
    {
        error = "session file too short (" + std::to_string (size) + " bytes)";
        return std::nullopt;
    }
    if (bytes[0] != sessionMark || std::memcmp (bytes + 1, sessionSignature, 16) != 0)
    {
        error = notASession;
        return std::nullopt;
    }
    const auto type = bytes[0x12];
    if (type != 0x01 && type != 0x05)
    {
        error = "unknown obfuscation " + std::to_string (type);
        return std::nullopt;
    }

    Session session;
    session.bigEndian = bytes[0x11] != 0;
    session.bytes.assign (bytes, bytes + size);
    std::uint8_t key[256];
    const auto delta = keyDelta (type, bytes[0x13]);
    for (unsigned i = 0; i < 256; ++i)
        key[i] = static_cast<std::uint8_t> (i * delta);
    // The key index counts from the file's start, not the body's. For type 0x05 it changes every
    // 4096 bytes, and entry 0 is 0, so bytes before 0x1000 stay as they are.
    for (std::size_t i = headerSize; i < size; ++i)
        session.bytes[i] ^= key[type == 0x01 ? i & 0xff : (i >> 12) & 0xff];

    BlockWalk walk (session);
    // Where the next block must begin while the body is whole.
    auto expected = headerSize;
    for (std::size_t at = headerSize; at < size && ! walk.tooMany;)
    {
        if (const auto found = walk.blockAt (at, size, 0))
        {
            session.topLevel.push_back (*found);
            at = session.blocks[*found].end;
            if (session.damage == BodyDamage::none)
                expected = at;
            continue;
        }
        // Only the first gap decides the kind of damage; scanning then goes on byte by byte to
        // recover later blocks.
        if (at == expected && session.damage == BodyDamage::none)
            session.damage = walk.cutShort (at) ? BodyDamage::cutOff : BodyDamage::blocksMissing;
        ++at;
    }
    // A body cut right after a whole block ends before the index its first block points to.
    if (const auto index = session.indexOffset(); session.damage == BodyDamage::none && index && *index >= size)
        session.damage = BodyDamage::cutOff;
    if (walk.tooMany)
    {
        error = "more than " + std::to_string (maxBlocks) + " blocks in the session";
        return std::nullopt;
    }
    if (session.topLevel.empty())
    {
        error = "no blocks in the session";
        return std::nullopt;
    }
    return session;
}
} // namespace tonvik::protools
