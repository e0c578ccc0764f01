#include "Scan/Road/ChecksumBeside.h"
#include "Core/Bytes/Sha256.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

namespace
{
// While armed, every allocation off the arming thread fails: the checksum's own thread then runs
// out of memory while the calling thread does not.
std::atomic<bool> otherThreadsFail { false };
std::thread::id armingThread;
} // namespace

void* operator new (std::size_t size)
{
    if (otherThreadsFail.load (std::memory_order_acquire) && std::this_thread::get_id() != armingThread)
        throw std::bad_alloc();
    if (auto* block = std::malloc (size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete (void* block) noexcept
{
    std::free (block);
}

void operator delete (void* block, std::size_t) noexcept
{
    std::free (block);
}

namespace ProjectScan
{
namespace
{
// Either side of the size from which the checksum moves to its own thread, and on it.
TEST (ChecksumBeside, GivesTheBytesChecksumWhereverItIsTaken)
{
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

TEST (ChecksumBeside, MemoryRunningOutOnItsThreadReachesTheCaller)
{
    juce::MemoryBlock bytes (ChecksumBeside::besideFrom, true);
    armingThread = std::this_thread::get_id();
    otherThreadsFail.store (true, std::memory_order_release);
    bool thrown = false;
    {
        ChecksumBeside beside (bytes);
        try
        {
            beside.take();
        }
        catch (const std::bad_alloc&)
        {
            thrown = true;
        }
    }
    otherThreadsFail.store (false, std::memory_order_release);
    EXPECT_TRUE (thrown);
}

TEST (ChecksumBeside, WaitsForItsThreadWhenNeverAsked)
{
    juce::MemoryBlock bytes (ChecksumBeside::besideFrom * 2, true);
    {
        ChecksumBeside beside (bytes);
    }
    SUCCEED() << "the thread was joined before the bytes went";
}
} // namespace
} // namespace ProjectScan
