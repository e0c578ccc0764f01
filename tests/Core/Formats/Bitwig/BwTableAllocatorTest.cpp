/*
 * Checks the table allocator on both sides of hugeTableBytes: first raw allocateTable and
 * freeTable calls, then a vector of BwField that allocates through BwTableAllocator. The same byte
 * count goes to both calls, and a null table may be freed as well.
 */
#include "Core/Formats/Bitwig/BwTableAllocator.h"

#include "Core/Formats/Bitwig/BwDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using tonvik::bitwig::allocateTable;
using tonvik::bitwig::freeTable;
using tonvik::bitwig::hugeTableBytes;

TEST (BitwigTables, EveryByteOfATableOnEitherSideOfTheHugeLimitIsUsable)
{
    // Sizes that are and are not whole huge pages, so that a mapping cut too short would fault.
    for (const std::size_t bytes : { std::size_t { 1 }, hugeTableBytes - 1, hugeTableBytes, hugeTableBytes + 1, hugeTableBytes + (3 << 20) + 17 })
    {
        auto* table = static_cast<unsigned char*> (allocateTable (bytes));
        ASSERT_NE (table, nullptr) << bytes;
        std::memset (table, 0xA5, bytes);
        EXPECT_EQ (table[0], 0xA5) << bytes;
        EXPECT_EQ (table[bytes - 1], 0xA5) << bytes;
        freeTable (table, bytes);
    }

    freeTable (nullptr, hugeTableBytes);
}

TEST (BitwigTables, ATableKeepsItsEntriesWhenItGrowsPastTheHugeLimit)
{
    // No reserve here, so the vector reallocates many times and its entries must survive the move
    // from small tables to huge ones.
    std::vector<tonvik::BwField, tonvik::BwTableAllocator<tonvik::BwField>> fields;
    const auto count = static_cast<std::int32_t> (2 * hugeTableBytes / sizeof (tonvik::BwField));

    for (std::int32_t i = 0; i < count; ++i)
        fields.push_back ({ i, tonvik::BwValue::ofInteger (tonvik::BwKind::integer, -i) });

    ASSERT_EQ (fields.size(), static_cast<std::size_t> (count));
    for (std::int32_t i = 0; i < count; i += 4099)
    {
        EXPECT_EQ (fields[static_cast<std::size_t> (i)].fieldId, i);
        EXPECT_EQ (fields[static_cast<std::size_t> (i)].value.integer(), -i);
    }

    auto copy = fields;
    // The original gives up its entries before the copy is read, so the copy must have a table of
    // its own.
    fields.clear();
    fields.shrink_to_fit();
    EXPECT_EQ (copy.back().fieldId, count - 1);
}
} // namespace
