/*
 * Serves large tables on Linux from an aligned memory mapping of their own and everything else
 * from operator new. No record is kept of which way was taken: freeTable works it out again from
 * the byte count, so it must be given the same count as allocateTable.
 */
#include "Core/Formats/Bitwig/BwTableAllocator.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tonvik::bitwig
{
namespace
{
constexpr std::size_t hugePageBytes = 2 << 20;

std::size_t roundedToHugePages (std::size_t bytes) noexcept
{
    return (bytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
}
} // namespace

void* allocateTable (std::size_t bytes)
{
#if defined(__linux__)
    // The upper bound keeps the rounding and the extra run from overflowing std::size_t.
    if (bytes >= hugeTableBytes && bytes <= SIZE_MAX - 2 * hugePageBytes)
    {
        // Huge pages only back whole aligned runs of 2 MiB: map one more and cut the ends off.
        const auto size = roundedToHugePages (bytes);
        // For 5 MiB, size is 6 MiB and 8 MiB are mapped, so an aligned run of 6 MiB fits wherever
        // the mapping starts.
        void* mapped = mmap (nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

        if (mapped == MAP_FAILED)
            throw std::bad_alloc();

        const auto start = reinterpret_cast<std::uintptr_t> (mapped);
        const auto aligned = (start + hugePageBytes - 1) & ~std::uintptr_t { hugePageBytes - 1 };

        if (aligned > start)
            munmap (mapped, aligned - start);

        if (const auto after = start + size + hugePageBytes - (aligned + size); after > 0)
            munmap (reinterpret_cast<void*> (aligned + size), after);

        auto* table = reinterpret_cast<void*> (aligned);
        // The result is not looked at: without huge pages the mapping still works with ordinary
        // ones.
        madvise (table, size, MADV_HUGEPAGE);
        return table;
    }
#endif

    return ::operator new (bytes);
}

void freeTable (void* table, std::size_t bytes) noexcept
{
    if (table == nullptr)
        return;

#if defined(__linux__)
    // Must stay the same test as in allocateTable, or mapped memory would reach operator delete.
    if (bytes >= hugeTableBytes && bytes <= SIZE_MAX - 2 * hugePageBytes)
    {
        munmap (table, roundedToHugePages (bytes));
        return;
    }
#endif

    ::operator delete (table);
}
} // namespace tonvik::bitwig
