/*
 * Turns a saved state's entry into its index block, the index block into streams, and a position
 * in a stream into runs of bytes in the caller's buffer. newestEntry picks the entry offset that
 * songStream, audioStreamPlaces and statedLength take; those three share forEachRecord, which
 * bounds the index and hands its records to a visitor. A StreamPlace holds offsets rather than
 * bytes, so the readers at the end, all built on walkStreamBytes, need the same buffer it was made
 * from.
 */
#include "Core/Formats/Reason/ReasonContainer.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonLimits.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tonvik::reason
{
namespace
{
constexpr std::uint8_t separator[] { 0xC0, 0xCA, 0xC0, 0x1A };
// Stream number (4 bytes), length (8) and block count (8); the block numbers follow.
constexpr std::uint64_t recordHeadBytes = 20;

/** The file offset of a block that may be read from, or nothing. */
std::optional<std::uint64_t> blockStart (std::size_t length, std::uint64_t number)
{
    // `number` comes straight from the file, so it is compared by division: the product below then
    // cannot overflow.
    if (length < firstBlockOffset || number > (length - firstBlockOffset) / blockSize)
        return std::nullopt;
    const auto start = firstBlockOffset + number * blockSize;
    // The division lets a start exactly at the buffer's end through: with two whole blocks after
    // firstBlockOffset, number 2 gives start == length, where no byte can be read.
    if (start >= length)
        return std::nullopt;
    return start;
}

/** One usable record of an index block. */
struct IndexRecord
{
    std::uint32_t number = 0;
    std::uint64_t length = 0;
    // At least 1, and small enough that all the numbers lie inside the index block and the buffer.
    std::uint64_t blockCount = 0;

    /** The block numbers, 8 bytes each. */
    const std::uint8_t* blockNumbers = nullptr;
};

/** Calls `visit` for each usable record of the index block of a state entry, in order, while
    it returns true and a separator follows the record. False when the entry or its index block
    is not there. */
template <typename Visit>
bool forEachRecord (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset, Visit&& visit)
{
    // An entry is 16 bytes: the save counter, then the index block's number. Testing `entryOffset`
    // first keeps the subtraction from wrapping.
    if (entryOffset > length || length - entryOffset < 16)
        return false;
    const auto start = blockStart (length, readBe64 (bytes + entryOffset + 8));
    if (! start || length - *start < 12)
        return false;
    // Eight 0xFF bytes mark an index block. The four bytes after them are skipped, so records
    // begin at offset 12.
    if (! std::all_of (bytes + *start, bytes + *start + 8, [] (std::uint8_t b) { return b == 0xFF; }))
        return false;

    const auto end = std::min<std::uint64_t> (*start + blockSize, length);
    auto at = *start + 12;
    while (end - at >= recordHeadBytes)
    {
        IndexRecord record;
        record.number = readBe32 (bytes + at);
        record.length = readBe64 (bytes + at + 4);
        record.blockCount = readBe64 (bytes + at + 12);
        const auto room = end - at - recordHeadBytes;
        // A count of zero or one that overruns the block ends the walk, because the place of the
        // next record can no longer be worked out.
        if (record.blockCount == 0 || record.blockCount > room / 8)
            break;
        record.blockNumbers = bytes + at + recordHeadBytes;
        if (! visit (record))
            break;
        // A record with one block takes 20 + 8 = 28 bytes; its separator lies at 28 and the next
        // record at 32.
        at += recordHeadBytes + record.blockCount * 8;
        if (end - at < 4 || std::memcmp (bytes + at, separator, 4) != 0)
            break;
        at += 4;
    }
    // A walk cut short by a bad record or by the visitor still returns true, so callers judge by
    // what they have collected.
    return true;
}
} // namespace

std::optional<std::uint64_t> newestEntry (const std::uint8_t* bytes, std::size_t length)
{
    // The second counter fills bytes 34 to 41. The block number behind it is not covered here;
    // forEachRecord checks for the whole entry.
    if (length < 42)
        return std::nullopt;
    const auto a = readBe64 (bytes + stateEntryA);
    const auto b = readBe64 (bytes + stateEntryB);
    if (a == b)
        return std::nullopt;
    return a > b ? stateEntryA : stateEntryB;
}

std::optional<SongStream> songStream (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset)
{
    std::optional<SongStream> result;
    const auto walked = forEachRecord (bytes, length, entryOffset, [&] (const IndexRecord& record)
    {
        if (record.number != 1)
            return true;
        // The count is bounded by the block's room, so the product cannot overflow.
        if (record.length > length || record.length > record.blockCount * blockSize)
            return false;
        SongStream stream;
        stream.counter = readBe64 (bytes + entryOffset);
        // The length was held against the buffer above, so a false one cannot ask for more memory
        // than the file's size.
        stream.bytes.reserve (record.length);
        for (std::uint64_t i = 0; i < record.blockCount && stream.bytes.size() < record.length; ++i)
        {
            const auto start = blockStart (length, readBe64 (record.blockNumbers + i * 8));
            if (! start)
                return false;
            const auto take = std::min<std::uint64_t> ({ blockSize, record.length - stream.bytes.size(), length - *start });
            stream.bytes.insert (stream.bytes.end(), bytes + *start, bytes + *start + take);
        }
        // A block at the file's end may give fewer bytes than wanted; a stream that ends up short
        // is dropped.
        if (stream.bytes.size() == record.length)
            result = std::move (stream);
        // Stops at the first record numbered 1, whether or not it could be gathered.
        return false;
    });
    if (! walked)
        return std::nullopt;
    return result;
}

std::vector<StreamPlace> audioStreamPlaces (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset)
{
    std::vector<StreamPlace> places;
    forEachRecord (bytes, length, entryOffset, [&] (const IndexRecord& record)
    {
        const auto n = record.blockCount;
        // The length must end inside the last block: with three blocks it is more than two block
        // sizes and at most three. An empty stream fails this too. Returning true passes over the
        // record and goes on with the next.
        if (record.number < 2 || record.length <= (n - 1) * blockSize || record.length > n * blockSize || record.length > length)
            return true;
        StreamPlace place { record.number, record.length, {} };
        place.blocks.reserve (n);
        for (std::uint64_t i = 0; i < n; ++i)
        {
            const auto start = blockStart (length, readBe64 (record.blockNumbers + i * 8));
            if (! start)
                return true;
            place.blocks.push_back (*start);
        }
        places.push_back (std::move (place));
        return true;
    });
    return places;
}

std::optional<std::uint64_t> statedLength (const std::uint8_t* bytes, std::size_t length, std::uint64_t entryOffset)
{
    // A block number from the file may lie beyond any offset: it names a length no file has.
    constexpr auto unreachable = std::numeric_limits<std::uint64_t>::max();
    // Does not use blockStart, which refuses blocks outside the buffer: those are the ones that
    // show a file is cut off.
    const auto blockEnd = [] (std::uint64_t number, std::uint64_t bytesInBlock)
    {
        // The extra 1 leaves room for a whole block of bytes, so the sum below cannot wrap to a
        // small length.
        if (number >= (unreachable - firstBlockOffset) / blockSize - 1)
            return unreachable;
        return firstBlockOffset + number * blockSize + bytesInBlock;
    };

    std::uint64_t stated = 0;
    const auto walked = forEachRecord (bytes, length, entryOffset, [&] (const IndexRecord& record)
    {
        if (record.number == 0)
            return true;
        for (std::uint64_t i = 0; i < record.blockCount && record.length > i * blockSize; ++i)
        {
            // A stream of two and a half blocks counts two blocks in full and half of the third.
            const auto inBlock = std::min (blockSize, record.length - i * blockSize);
            stated = std::max (stated, blockEnd (readBe64 (record.blockNumbers + i * 8), inBlock));
        }
        return true;
    });
    if (! walked)
        return std::nullopt;
    // The entry can be read here because the walk succeeded.
    return std::max (stated, blockEnd (readBe64 (bytes + entryOffset + 8), blockSize));
}

namespace
{
/** Hands `take` each run of the stream's bytes in order; false when one is not in the file. */
template <typename Take>
bool walkStreamBytes (std::size_t length, const StreamPlace& place, std::uint64_t position, std::uint64_t size, Take&& take)
{
    // The order matters: `position` is known to be within the stream before it is subtracted.
    if (position > place.length || size > place.length - position || size > length)
        return false;
    auto at = position;
    for (std::uint64_t copied = 0; copied < size;)
    {
        const auto block = at / blockSize;
        const auto inner = at % blockSize;
        // Also catches a block cut by the file's end: the run before stopped at `length`, so
        // `from` would now equal it.
        if (block >= place.blocks.size() || place.blocks[block] + inner >= length)
            return false;
        const auto from = place.blocks[block] + inner;
        // Ends the run at the request's end, the block's end or the file's end, whichever is
        // nearest. The checks above make it at least 1, so the loop advances.
        const auto count = std::min<std::uint64_t> ({ size - copied, blockSize - inner, length - from });
        take (from, count);
        at += count;
        copied += count;
    }
    return true;
}
} // namespace

bool appendStreamBytes (const std::uint8_t* bytes, std::size_t length, const StreamPlace& place, std::uint64_t position,
                        std::uint64_t size, std::vector<std::uint8_t>& out)
{
    return walkStreamBytes (length, place, position, size,
                            [&] (std::uint64_t from, std::uint64_t count) { out.insert (out.end(), bytes + from, bytes + from + count); });
}

bool streamBytesThere (const std::uint8_t*, std::size_t length, const StreamPlace& place, std::uint64_t position, std::uint64_t size)
{
    return walkStreamBytes (length, place, position, size, [] (std::uint64_t, std::uint64_t) {});
}

std::optional<std::vector<std::uint8_t>> streamBytes (const std::uint8_t* bytes, std::size_t length, const StreamPlace& place,
                                                      std::uint64_t position, std::uint64_t size)
{
    std::vector<std::uint8_t> out;
    // A larger size is not reserved; walkStreamBytes refuses it.
    if (size <= length)
        out.reserve (size);
    if (! appendStreamBytes (bytes, length, place, position, size, out))
        return std::nullopt;
    return out;
}
} // namespace tonvik::reason
