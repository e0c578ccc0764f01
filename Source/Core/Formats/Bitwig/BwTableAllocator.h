#pragma once

#include <cstddef>

namespace tonvik
{
namespace bitwig
{
/** Tables of at least this many bytes are asked for in huge pages. */
inline constexpr std::size_t hugeTableBytes = 4 << 20;

/** Memory for a table of `bytes` bytes; throws std::bad_alloc when there is none. */
void* allocateTable (std::size_t bytes);

/** Gives back what allocateTable (bytes) gave. */
void freeTable (void* table, std::size_t bytes) noexcept;
} // namespace bitwig

/** The allocator of a document's two large tables, objects and fields.

    Filling a table of a large stream touches tens of megabytes of fresh memory, and faulting
    it in page by page of 4 KiB costs about as much as reading the stream. Tables of
    bitwig::hugeTableBytes and more are therefore mapped on their own and marked for huge
    pages, which the system gives where it has them; smaller ones come from operator new.
*/
template <typename T>
struct BwTableAllocator
{
    using value_type = T;

    BwTableAllocator() noexcept = default;

    template <typename U>
    BwTableAllocator (const BwTableAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t n) { return static_cast<T*> (bitwig::allocateTable (n * sizeof (T))); }

    void deallocate (T* table, std::size_t n) noexcept { bitwig::freeTable (table, n * sizeof (T)); }

    template <typename U>
    bool operator== (const BwTableAllocator<U>&) const noexcept
    {
        return true;
    }
};
} // namespace tonvik
