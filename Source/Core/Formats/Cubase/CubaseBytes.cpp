#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Bytes/CpuFeatures.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TONVIK_CUBASE_SIMD 1
#endif

namespace tonvik::cubase
{
namespace
{
/** The most buckets of patterns one pass tells apart: one bit of a byte each. */
constexpr std::size_t bucketsPerPass = 8;

/** How many bytes of each pattern's fingerprint the pass tests for all patterns at once. */
constexpr std::size_t fingerprint = 3;
static_assert (fingerprint >= 2, "the pass settles blocks on the first two bytes");

bool matchesAt (const std::uint8_t* at, std::string_view pattern) noexcept
{
    return std::memcmp (at, pattern.data(), pattern.size()) == 0;
}

#if defined(TONVIK_CUBASE_SIMD)
/** A pattern of the shared pass: the fingerprint starts `skip` bytes into it, and the patterns
    whose fingerprints begin with the same byte share a bucket. */
struct SharedMark
{
    std::string_view pattern;
    std::size_t skip = 0;
    unsigned bucket = 0;
    std::vector<std::size_t>* starts = nullptr;
    /** Which of the marks it is. */
    std::size_t mark = 0;
};

/** Where the fingerprint of `pattern` starts: at `place` where given and a whole fingerprint
    fits from there, else at its first printable byte. Zeros and the small counts before names
    fill the archive, so a fingerprint that begins with them passes nearly everywhere. */
std::size_t fingerprintSkip (std::string_view pattern, std::optional<std::size_t> place) noexcept
{
    if (place && *place + fingerprint <= pattern.size())
        return *place;
    for (std::size_t skip = 0; skip + fingerprint <= pattern.size(); ++skip)
        if (static_cast<std::uint8_t> (pattern[skip]) >= 0x20)
            return skip;
    return 0;
}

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

/** The patterns each of the 32 bytes from `at` stands for, by the tables of one fingerprint place. */
TONVIK_AVX2 __m256i holding (const std::uint8_t* at, __m256i lowTable, __m256i highTable, __m256i halfMask) noexcept
{
    const auto x = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at));
    const auto lowHalf = _mm256_and_si256 (x, halfMask);
    const auto highHalf = _mm256_and_si256 (_mm256_srli_epi16 (x, 4), halfMask);
    return _mm256_and_si256 (_mm256_shuffle_epi8 (lowTable, lowHalf), _mm256_shuffle_epi8 (highTable, highHalf));
}

/** How far ahead of the shared pass its bytes are asked for: the processor's own prefetch stops
    at each 4 KiB page, and the pass reads whole files that other work has pushed out of the
    caches since they were loaded. */
constexpr std::size_t prefetchDistance = 4096;

void prefetchAhead (const std::uint8_t* bytes, std::size_t i, std::size_t last) noexcept
{
    _mm_prefetch (reinterpret_cast<const char*> (bytes + std::min (i + prefetchDistance, last)), _MM_HINT_T0);
}

#define TONVIK_AVX512 __attribute__ ((target ("avx512bw")))

/** The patterns each of the 64 bytes from `at` stands for, by the tables of one fingerprint place. */
TONVIK_AVX512 __m512i holding64 (const std::uint8_t* at, __m512i lowTable, __m512i highTable, __m512i halfMask) noexcept
{
    const auto x = _mm512_loadu_si512 (at);
    return _mm512_and_si512 (_mm512_shuffle_epi8 (lowTable, _mm512_and_si512 (x, halfMask)),
                             _mm512_shuffle_epi8 (highTable, _mm512_and_si512 (_mm512_srli_epi16 (x, 4), halfMask)));
}

/** Where from `i` on the first run of 64 places starts that may hold some bucket's first two
    bytes, by the tables of marksOf32; stops where a whole run no longer fits before `last`. The
    same test as two blocks of marksOf32 at once, in half the lookups: most runs hold none. */
TONVIK_AVX512 std::size_t nextPrefixRun (const std::uint8_t* bytes, std::size_t i, std::size_t last, const std::uint8_t* low0,
                                         const std::uint8_t* high0, const std::uint8_t* low1, const std::uint8_t* high1) noexcept
{
    const auto lowTable0 = _mm512_load_si512 (low0);
    const auto highTable0 = _mm512_load_si512 (high0);
    const auto lowTable1 = _mm512_load_si512 (low1);
    const auto highTable1 = _mm512_load_si512 (high1);
    const auto halfMask = _mm512_set1_epi8 (0x0F);
    for (; i + 63 <= last; i += 64)
    {
        prefetchAhead (bytes, i, last);
        if (_mm512_test_epi8_mask (holding64 (bytes + i, lowTable0, highTable0, halfMask),
                                   holding64 (bytes + i + 1, lowTable1, highTable1, halfMask))
            != 0)
            return i;
    }
    return i;
}

const bool avx512 = cpuHasAvx512bw();

/** Appends to each pattern's starts those among the blocks of 32 places from `i` on, as long as
    a whole block fits before `last`, the last start of the longest pattern; returns where the
    blocks stopped. A pattern is looked for by its fingerprint, the bytes from its `skip` on: a
    fingerprint at place p is the pattern at p - skip.

    Each bucket owns one bit of a byte. Two tables per fingerprint byte, looked up by a byte's
    low and high half, give the buckets whose patterns have that half at that place; a place
    where some bit survives all of them may hold the fingerprint of a pattern of that bucket. */
TONVIK_AVX2 std::size_t marksOf32 (const std::uint8_t* bytes, std::size_t i, std::size_t last,
                                   const std::vector<SharedMark>& shared) noexcept
{
    alignas (64) std::uint8_t low[fingerprint][64] {};
    alignas (64) std::uint8_t high[fingerprint][64] {};
    for (const auto& m : shared)
        for (std::size_t j = 0; j < fingerprint; ++j)
        {
            const auto byte = static_cast<std::uint8_t> (m.pattern[m.skip + j]);
            // The lookup works in each 16 bytes of the register alone: each holds the table, four
            // of them for the wide test.
            for (const std::size_t lane : { 0u, 16u, 32u, 48u })
            {
                low[j][lane + (byte & 0x0F)] |= static_cast<std::uint8_t> (1u << m.bucket);
                high[j][lane + (byte >> 4)] |= static_cast<std::uint8_t> (1u << m.bucket);
            }
        }

    __m256i lowTables[fingerprint], highTables[fingerprint];
    for (std::size_t j = 0; j < fingerprint; ++j)
    {
        lowTables[j] = _mm256_load_si256 (reinterpret_cast<const __m256i*> (low[j]));
        highTables[j] = _mm256_load_si256 (reinterpret_cast<const __m256i*> (high[j]));
    }
    const auto halfMask = _mm256_set1_epi8 (0x0F);
    const auto none = _mm256_setzero_si256();

    // `shared` is ordered by bucket; the patterns of bucket k are those from firstOfBucket[k] on.
    std::size_t firstOfBucket[bucketsPerPass + 1] {};
    for (const auto& m : shared)
        ++firstOfBucket[m.bucket + 1];
    for (std::size_t k = 0; k < bucketsPerPass; ++k)
        firstOfBucket[k + 1] += firstOfBucket[k];

    // The places of the block at `b` that hold some bucket's first two bytes.
    const auto prefixes = [&] (std::size_t b) TONVIK_AVX2
    {
        return _mm256_and_si256 (holding (bytes + b, lowTables[0], highTables[0], halfMask),
                                 holding (bytes + b + 1, lowTables[1], highTables[1], halfMask));
    };

    const auto mark = [&] (std::size_t b, __m256i surviving) TONVIK_AVX2
    {
        for (std::size_t j = 2; j < fingerprint; ++j)
            surviving = _mm256_and_si256 (surviving, holding (bytes + b + j, lowTables[j], highTables[j], halfMask));
        auto mask = ~static_cast<unsigned> (_mm256_movemask_epi8 (_mm256_cmpeq_epi8 (surviving, none)));
        if (mask == 0)
            return;

        alignas (32) std::uint8_t found[32];
        _mm256_store_si256 (reinterpret_cast<__m256i*> (found), surviving);
        for (; mask != 0; mask &= mask - 1)
        {
            const auto t = static_cast<std::size_t> (__builtin_ctz (mask));
            const auto place = b + t;
            for (unsigned which = found[t]; which != 0; which &= which - 1)
            {
                const auto bucket = static_cast<std::size_t> (__builtin_ctz (which));
                for (auto k = firstOfBucket[bucket]; k < firstOfBucket[bucket + 1]; ++k)
                {
                    const auto& m = shared[k];
                    // The last byte settles most places whose fingerprint matched without a call.
                    if (place >= m.skip && bytes[place - m.skip + m.pattern.size() - 1] == static_cast<std::uint8_t> (m.pattern.back())
                        && matchesAt (bytes + place - m.skip, m.pattern))
                        m.starts->push_back (place - m.skip);
                }
            }
        }
    };

    // Two blocks a round, settled by one test: most rounds hold no bucket's first two bytes.
    const auto round = [&] (std::size_t b) TONVIK_AVX2
    {
        const auto low = prefixes (b);
        const auto high = prefixes (b + 32);
        const auto both = _mm256_or_si256 (low, high);
        if (_mm256_testz_si256 (both, both) != 0)
            return;
        if (_mm256_testz_si256 (low, low) == 0)
            mark (b, low);
        if (_mm256_testz_si256 (high, high) == 0)
            mark (b + 32, high);
    };
    // Where the wide test runs, the rounds it finds holding none are passed over whole.
    if (avx512)
        for (; (i = nextPrefixRun (bytes, i, last, low[0], high[0], low[1], high[1])) + 63 <= last; i += 64)
            round (i);
    else
        for (; i + 63 <= last; i += 64)
        {
            prefetchAhead (bytes, i, last);
            round (i);
        }
    for (; i + 31 <= last; i += 32)
        if (const auto surviving = prefixes (i); _mm256_testz_si256 (surviving, surviving) == 0)
            mark (i, surviving);
    return i;
}

const bool avx2 = cpuHasAvx2();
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

    // Fewer starts than a block are left; the device scans search many windows this short.
    const auto anchor = static_cast<std::uint8_t> (pattern[anchors.first]);
    for (; i <= last; ++i)
        if (bytes[i + anchors.first] == anchor && matchesAt (bytes + i, pattern))
            return i;
    return std::nullopt;
#else
    const auto* hit = static_cast<const std::uint8_t*> (::memmem (bytes + i, end - i, pattern.data(), pattern.size()));
    if (hit == nullptr || static_cast<std::size_t> (hit - bytes) > last)
        return std::nullopt;
    return static_cast<std::size_t> (hit - bytes);
#endif
}
ByteMarks::ByteMarks (const std::uint8_t* b, std::size_t n) noexcept : bytes (b), length (n) {}

ByteMarks::ByteMarks (const std::uint8_t* b, std::size_t n, std::initializer_list<MarkPattern> patterns)
    : bytes (b), length (n)
{
    marks.reserve (patterns.size());
    for (const auto& pattern : patterns)
        if (! pattern.text.empty())
            marks.push_back ({ pattern.text, pattern.fingerprintAt, {} });
    if (bytes == nullptr)
        return;

    // Patterns of at least the fingerprint's length share one pass in up to bucketsPerPass
    // buckets while the longest of them fits behind a whole block; each finishes alone after
    // that, and any other pattern is searched for alone.
    std::vector<std::size_t> from (marks.size(), 0);
#if defined(TONVIK_CUBASE_SIMD)
    std::vector<SharedMark> shared;
    std::vector<std::uint8_t> bucketBytes;
    std::size_t longest = 0;
    for (std::size_t k = 0; k < marks.size(); ++k)
    {
        const auto pattern = marks[k].pattern;
        if (pattern.size() < fingerprint)
            continue;
        const auto skip = fingerprintSkip (pattern, marks[k].fingerprintAt);
        const auto first = static_cast<std::uint8_t> (pattern[skip]);
        auto bucket = std::find (bucketBytes.begin(), bucketBytes.end(), first);
        if (bucket == bucketBytes.end())
        {
            if (bucketBytes.size() == bucketsPerPass)
                continue;
            bucket = bucketBytes.insert (bucketBytes.end(), first);
        }
        shared.push_back ({ pattern, skip, static_cast<unsigned> (bucket - bucketBytes.begin()), &marks[k].starts, k });
        longest = std::max (longest, pattern.size());
    }
    if (avx2 && ! shared.empty() && length >= longest)
    {
        std::stable_sort (shared.begin(), shared.end(), [] (const SharedMark& a, const SharedMark& b) { return a.bucket < b.bucket; });
        const auto stopped = marksOf32 (bytes, 0, length - longest, shared);
        for (const auto& m : shared)
            from[m.mark] = stopped >= m.skip ? stopped - m.skip : 0;
    }
#endif
    for (std::size_t k = 0; k < marks.size(); ++k)
        for (auto at = findBytes (bytes, from[k], length, marks[k].pattern); at; at = findBytes (bytes, *at + 1, length, marks[k].pattern))
            marks[k].starts.push_back (*at);
}

std::optional<std::size_t> ByteMarks::find (std::size_t from, std::size_t end, std::string_view pattern) const noexcept
{
    for (const auto& m : marks)
        if (m.pattern == pattern)
        {
            const auto at = std::lower_bound (m.starts.begin(), m.starts.end(), from);
            if (at == m.starts.end() || from >= end || end - from < pattern.size() || *at > end - pattern.size())
                return std::nullopt;
            return *at;
        }
    return findBytes (bytes, from, std::min (end, length), pattern);
}
} // namespace tonvik::cubase
