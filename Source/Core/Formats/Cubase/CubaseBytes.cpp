#include "Core/Formats/Cubase/CubaseBytes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TONVIK_CUBASE_SIMD 1
#endif

namespace tonvik::cubase
{
namespace
{
bool matchesAt (const std::uint8_t* at, std::string_view pattern) noexcept
{
    return std::memcmp (at, pattern.data(), pattern.size()) == 0;
}

#if defined(TONVIK_CUBASE_SIMD)
/** Two bytes of the pattern to test first: its first and last non-zero ones. The archive is full
    of zero bytes, which most patterns begin with, so zeros make poor filters. */
struct Anchors
{
    std::size_t first = 0;
    std::size_t last = 0;
};

Anchors anchorsOf (std::string_view pattern) noexcept
{
    Anchors anchors { 0, pattern.size() - 1 };
    while (anchors.first + 1 < pattern.size() && pattern[anchors.first] == '\0')
        ++anchors.first;
    while (anchors.last > anchors.first && pattern[anchors.last] == '\0')
        --anchors.last;
    return anchors;
}

// The scanners search whole files many times over; testing both anchors for a block of starts at
// once leaves only their rare coincidences to compare in full. Each block loop stops where a
// whole block of starts no longer fits before `last`, and returns where the next start is.

std::size_t blocksOf16 (const std::uint8_t* bytes, std::size_t i, std::size_t last, std::string_view pattern,
                        Anchors anchors, std::optional<std::size_t>& found) noexcept
{
    const auto a = _mm_set1_epi8 (static_cast<char> (pattern[anchors.first]));
    const auto b = _mm_set1_epi8 (static_cast<char> (pattern[anchors.last]));
    for (; i + 15 <= last; i += 16)
    {
        const auto* p = bytes + i;
        const auto hitA = _mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + anchors.first)), a);
        const auto hitB = _mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + anchors.last)), b);
        for (auto mask = static_cast<unsigned> (_mm_movemask_epi8 (_mm_and_si128 (hitA, hitB))); mask != 0; mask &= mask - 1)
            if (const auto at = i + static_cast<std::size_t> (__builtin_ctz (mask)); matchesAt (bytes + at, pattern))
            {
                found = at;
                return i;
            }
    }
    return i;
}

#define TONVIK_AVX2 __attribute__ ((target ("avx2")))

/** The starts of the block at `p` whose two anchors match. */
TONVIK_AVX2 __m256i anchorHits (const std::uint8_t* p, Anchors anchors, __m256i a, __m256i b) noexcept
{
    return _mm256_and_si256 (_mm256_cmpeq_epi8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p + anchors.first)), a),
                             _mm256_cmpeq_epi8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p + anchors.last)), b));
}

/** The first of the block's anchor hits where the whole pattern lies. */
TONVIK_AVX2 std::optional<std::size_t> firstMatch (const std::uint8_t* bytes, std::size_t block, __m256i hits,
                                                   std::string_view pattern) noexcept
{
    for (auto mask = static_cast<unsigned> (_mm256_movemask_epi8 (hits)); mask != 0; mask &= mask - 1)
        if (const auto at = block + static_cast<std::size_t> (__builtin_ctz (mask)); matchesAt (bytes + at, pattern))
            return at;
    return std::nullopt;
}

TONVIK_AVX2 std::size_t blocksOf32 (const std::uint8_t* bytes, std::size_t i, std::size_t last, std::string_view pattern,
                                    Anchors anchors, std::optional<std::size_t>& found) noexcept
{
    const auto a = _mm256_set1_epi8 (static_cast<char> (pattern[anchors.first]));
    const auto b = _mm256_set1_epi8 (static_cast<char> (pattern[anchors.last]));

    // Two blocks a round, tested together: most rounds hold no anchor pair at all.
    for (; i + 63 <= last; i += 64)
    {
        const auto low = anchorHits (bytes + i, anchors, a, b);
        const auto high = anchorHits (bytes + i + 32, anchors, a, b);
        const auto both = _mm256_or_si256 (low, high);
        if (_mm256_testz_si256 (both, both) != 0)
            continue;
        found = firstMatch (bytes, i, low, pattern);
        if (! found)
            found = firstMatch (bytes, i + 32, high, pattern);
        if (found)
            return i;
    }
    for (; i + 31 <= last; i += 32)
        if ((found = firstMatch (bytes, i, anchorHits (bytes + i, anchors, a, b), pattern)))
            return i;
    return i;
}

const bool avx2 = __builtin_cpu_supports ("avx2");
#endif
} // namespace

std::optional<std::size_t> findBytes (const std::uint8_t* bytes, std::size_t from, std::size_t end, std::string_view pattern) noexcept
{
    if (bytes == nullptr || pattern.empty() || from >= end || end - from < pattern.size())
        return std::nullopt;

    // Every start in [from, last] leaves the whole pattern before `end`.
    const auto last = end - pattern.size();
    auto i = from;

#if defined(TONVIK_CUBASE_SIMD)
    std::optional<std::size_t> found;
    const auto anchors = anchorsOf (pattern);
    if (avx2)
        i = blocksOf32 (bytes, i, last, pattern, anchors, found);
    if (! found)
        i = blocksOf16 (bytes, i, last, pattern, anchors, found);
    if (found)
        return found;
#endif

    for (; i <= last; ++i)
        if (matchesAt (bytes + i, pattern))
            return i;
    return std::nullopt;
}
} // namespace tonvik::cubase
