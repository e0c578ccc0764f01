/*
 * Checks that `ChecksumBeside` gives the same SHA-256 as a direct call over the same bytes, and
 * that it can be destroyed without being asked for it.
 */
#include "Scan/Road/ChecksumBeside.h"
#include "Core/Bytes/Sha256.h"

#include <gtest/gtest.h>

#include <random>

namespace ProjectScan
{
namespace
{
// Either side of the size from which the checksum moves to its own thread, and on it.
TEST (ChecksumBeside, GivesTheBytesChecksumWhereverItIsTaken)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random (3);
    for (const auto size : { std::size_t { 0 }, std::size_t { 100 }, ChecksumBeside::besideFrom - 1, ChecksumBeside::besideFrom,
                             ChecksumBeside::besideFrom * 3 + 17 })
    {
        juce::MemoryBlock bytes (size);
        for (std::size_t i = 0; i < size; ++i)
            static_cast<std::uint8_t*> (bytes.getData())[i] = static_cast<std::uint8_t> (random());
        ChecksumBeside beside (bytes);
        EXPECT_EQ (beside.take(), tonvik::sha256Hex (bytes.getData(), bytes.getSize())) << size << " bytes";
    }
}

TEST (ChecksumBeside, WaitsForItsThreadWhenNeverAsked)
{
    // Declared outside the inner block because the bytes must outlive the thread that reads them.
    // Twice `besideFrom` is large enough for that thread to be started.
    juce::MemoryBlock bytes (ChecksumBeside::besideFrom * 2, true);
    {
        ChecksumBeside beside (bytes);
    }
    SUCCEED() << "the thread was joined before the bytes went";
}
} // namespace
} // namespace ProjectScan
