/*
 * Splits project bytes into a fixed header and a chain of blocks, and joins such blocks into bytes
 * again with the derived fields recomputed. Reading walks from head to head by the stored payload
 * lengths and stops at the first fault; the error it records then bars writing, so a partly read
 * project is not written back shortened. Editors that move whole blocks take them out as raw runs
 * and store them back, which replaces the block list but leaves header and error as they were. The
 * identifier helpers at the end stand apart from this and share no state with it.
 */
#include "Core/Formats/Logic/LogicBlockFile.h"

#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <limits>

namespace tonvik
{
namespace
{
    void putLe (std::uint8_t* at, std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            at[i] = static_cast<std::uint8_t> (value >> (8 * i));
    }
} // namespace

LogicFile parseLogicFile (const std::uint8_t* bytes, std::size_t size)
{
    LogicFile file;
    if (bytes == nullptr || size < logicHeaderSize)
    {
        file.error = "ProjectData is too short";
        return file;
    }
    file.header.assign (bytes, bytes + logicHeaderSize);

    std::size_t at = logicHeaderSize;
    while (at < size)
    {
        // Tested before the head is touched: it keeps the length read inside the buffer and the
        // subtraction for `left` from wrapping below zero.
        if (size - at < logicHeadSize)
        {
            file.error = "ProjectData block header is incomplete";
            break;
        }
        const auto* head = bytes + at;
        const auto length = readLe64 (head + 28);
        const auto left = size - at - logicHeadSize;
        // Compared with what is left instead of adding to `at`, as a huge 64-bit length could wrap
        // the sum. In a file of 70 bytes the first block starts at 24, so 10 bytes are left; a
        // length of 10 passes and moves `at` to 70, which ends the loop.
        if (length > left)
        {
            file.error = "ProjectData block payload is incomplete";
            break;
        }
        LogicBlock block;
        block.tag.assign (reinterpret_cast<const char*> (head), 4);
        block.head.assign (head, head + logicHeadSize);
        block.payload.assign (head + logicHeadSize, head + logicHeadSize + length);
        file.blocks.push_back (std::move (block));
        at += logicHeadSize + static_cast<std::size_t> (length);
    }
    return file;
}

LogicFile parseLogicFile (std::string_view bytes)
{
    return parseLogicFile (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
}

bool logicFileWritable (const LogicFile& file)
{
    if (! file.error.empty() || file.header.size() != logicHeaderSize)
        return false;
    std::uint64_t total = 0;
    for (const auto& block : file.blocks)
    {
        if (block.head.size() != logicHeadSize || block.tag.size() != 4)
            return false;
        total += logicHeadSize + block.payload.size();
        // The header stores this sum in four bytes, so a larger one could not be written. Testing
        // after every block also keeps the 64-bit sum far from overflow.
        if (total > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    return true;
}

std::string writeLogicFile (const LogicFile& file)
{
    if (! logicFileWritable (file))
        return {};

    std::size_t total = logicHeaderSize;
    for (const auto& block : file.blocks)
        total += logicHeadSize + block.payload.size();

    std::string out (total, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*> (out.data());
    std::copy (file.header.begin(), file.header.end(), bytes);
    putLe (bytes + 16, total - logicHeaderSize, 4);

    auto* at = bytes + logicHeaderSize;
    for (const auto& block : file.blocks)
    {
        std::copy (block.head.begin(), block.head.end(), at);
        // The head goes in first and tag and length then overwrite their places in it; the other
        // way round, stale head bytes would win over an edited tag or payload.
        std::copy (block.tag.begin(), block.tag.end(), at);
        putLe (at + 28, block.payload.size(), 8);
        std::copy (block.payload.begin(), block.payload.end(), at + logicHeadSize);
        at += logicHeadSize + block.payload.size();
    }
    return out;
}

std::vector<RawBlock> rawBlocks (const LogicFile& file)
{
    std::vector<RawBlock> raw;
    raw.reserve (file.blocks.size());
    for (const auto& block : file.blocks)
    {
        RawBlock r { block.tag, block.head };
        r.bytes.insert (r.bytes.end(), block.payload.begin(), block.payload.end());
        raw.push_back (std::move (r));
    }
    return raw;
}

void storeBlocks (LogicFile& file, std::vector<RawBlock> raw)
{
    file.blocks.clear();
    file.blocks.reserve (raw.size());
    for (auto& r : raw)
    {
        // The clamp keeps the split inside a run shorter than a head. Such a block gets a short
        // head and an empty payload, and logicFileWritable then refuses the file.
        const auto split = r.bytes.begin() + static_cast<std::ptrdiff_t> (std::min (r.bytes.size(), logicHeadSize));
        LogicBlock block { std::move (r.tag), { r.bytes.begin(), split }, { split, r.bytes.end() } };
        file.blocks.push_back (std::move (block));
    }
}

LogicId logicId (std::uint8_t family, std::uint64_t number)
{
    LogicId id {};
    id[1] = 0x80;
    id[2] = family;
    // The lowest byte lands at 15 and the highest at 8, so number 0x0102 ends the identifier in 01
    // 02.
    for (int i = 0; i < 8; ++i)
        id[static_cast<std::size_t> (15 - i)] = static_cast<std::uint8_t> (number >> (8 * i));
    return id;
}

LogicId makeLogicId (std::uint64_t& counter)
{
    return logicId (0x00, ++counter);
}

std::string logicIdText (const LogicId& id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < id.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[id[i] >> 4];
        text += digits[id[i] & 0x0F];
    }
    return text;
}
} // namespace tonvik
