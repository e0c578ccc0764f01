#include "Core/Bytes/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tonvik
{
namespace
{
std::vector<std::uint8_t> noise (std::size_t length)
{
    std::mt19937 random (20261229);
    std::vector<std::uint8_t> bytes (length);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t> (random());
    return bytes;
}

std::uint32_t zlibCrc (std::uint32_t crc, const std::uint8_t* bytes, std::size_t length)
{
    return static_cast<std::uint32_t> (crc32_z (crc, bytes, length));
}

TEST (Crc32, KnownCheckValues)
{
    const std::string digits = "123456789";
    EXPECT_EQ (crc32Of (0, reinterpret_cast<const std::uint8_t*> (digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ (crc32Of (0, nullptr, 0), 0u);
    EXPECT_EQ (crc32Of (0x12345678u, nullptr, 0), 0x12345678u);

    // Zeros and ones take the folding through products that vanish or carry everywhere.
    const std::vector<std::uint8_t> zeros (4096, 0), ones (4096, 0xFF);
    EXPECT_EQ (crc32Of (0, zeros.data(), zeros.size()), zlibCrc (0, zeros.data(), zeros.size()));
    EXPECT_EQ (crc32Of (0, ones.data(), ones.size()), zlibCrc (0, ones.data(), ones.size()));
}

// Lengths about each step of the folding (16-byte lanes, 64-byte rounds, the shortest folded
// length) and starts off any alignment, as inflate hands over pieces wherever they end.
TEST (Crc32, MatchesZlibAtEveryLengthAndStart)
{
    const auto bytes = noise (1024 + 64);
    for (std::size_t start = 0; start < 17; ++start)
        for (std::size_t length = 0; length <= 1024; ++length)
            ASSERT_EQ (crc32Of (0, bytes.data() + start, length), zlibCrc (0, bytes.data() + start, length))
                << "start " << start << ", length " << length;
}

TEST (Crc32, ContinuesAcrossPiecesAsOneRun)
{
    const auto bytes = noise (300000);
    const auto whole = zlibCrc (0, bytes.data(), bytes.size());
    EXPECT_EQ (crc32Of (0, bytes.data(), bytes.size()), whole);

    for (const std::size_t split : { 1u, 15u, 63u, 64u, 65u, 4097u, 262144u, 299999u })
    {
        const auto first = crc32Of (0, bytes.data(), split);
        EXPECT_EQ (crc32Of (first, bytes.data() + split, bytes.size() - split), whole) << "split " << split;
    }
}
} // namespace
} // namespace tonvik
