#include "Core/Formats/Maschine/MaschineNameWalk.h"
#include "Core/Bytes/CpuFeatures.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TONVIK_MASCHINE_AVX2 1
#endif

namespace tonvik::maschine
{
namespace
{
#if defined(__SSE2__)
/** How far behind a block's first byte nameStartsInBlock reads. */
constexpr std::uint64_t blockReach = 28;

/** One bit for each of the 16 positions from `at` where the object number's size byte is 1 to 8,
    (in the new generation) a zero byte follows the number, the text length's size byte is 1
    to 8 and, where that length is one byte, the text's first byte is not below 32: the tests of
    namedTextMayStart for 16 positions at once, but the first byte behind a longer length. A
    long stretch holds few names, and most of its bytes pass one test or another; note data is
    full of small numbers in a row that look like a name's head up to its text. */
template <bool newGeneration>
unsigned nameStartsInBlock (const std::uint8_t* at)
{
    const auto load = [at] (int offset) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (at + offset)); };
    if constexpr (newGeneration)
    {
        // A start's number is followed by a zero and a fitting text length, 2 to 24 bytes into
        // the block. That pair is far rarer in note data than a size byte, so a block without it
        // is passed over before its sizes are looked at one by one.
        const auto zeroThenLength = [&load] (int offset)
        {
            const auto length = load (offset + 1), first = load (offset + 3);
            const auto lengthLess = _mm_sub_epi8 (length, _mm_set1_epi8 (1));
            auto found = _mm_and_si128 (_mm_cmpeq_epi8 (load (offset), _mm_setzero_si128()),
                                        _mm_cmpeq_epi8 (_mm_min_epu8 (lengthLess, _mm_set1_epi8 (7)), lengthLess));
            const auto printable = _mm_cmpeq_epi8 (_mm_max_epu8 (first, _mm_set1_epi8 (32)), first);
            found = _mm_andnot_si128 (_mm_andnot_si128 (printable, _mm_cmpeq_epi8 (length, _mm_set1_epi8 (1))), found);
            return _mm_movemask_epi8 (found);
        };
        if ((zeroThenLength (2) | zeroThenLength (9)) == 0)
            return 0;
    }
    const auto sizes = load (0);
    auto sized = _mm_setzero_si128(), behind = _mm_setzero_si128(), lengthSizes = _mm_setzero_si128();
    // The byte behind a one-byte length: the text's first byte where that length size holds.
    auto firstBehindShort = _mm_setzero_si128();
    for (int size = 1; size <= 8; ++size)
    {
        const auto lanes = _mm_cmpeq_epi8 (sizes, _mm_set1_epi8 (static_cast<char> (size)));
        // A block of note data holds only a few of the eight sizes.
        if (_mm_movemask_epi8 (lanes) == 0)
            continue;
        sized = _mm_or_si128 (sized, lanes);
        if constexpr (newGeneration)
        {
            behind = _mm_or_si128 (behind, _mm_and_si128 (lanes, load (1 + size)));
            lengthSizes = _mm_or_si128 (lengthSizes, _mm_and_si128 (lanes, load (2 + size)));
            firstBehindShort = _mm_or_si128 (firstBehindShort, _mm_and_si128 (lanes, load (4 + size)));
        }
        else
        {
            lengthSizes = _mm_or_si128 (lengthSizes, _mm_and_si128 (lanes, load (1 + size)));
            firstBehindShort = _mm_or_si128 (firstBehindShort, _mm_and_si128 (lanes, load (3 + size)));
        }
    }
    auto starts = _mm_and_si128 (sized, _mm_cmpeq_epi8 (behind, _mm_setzero_si128()));
    const auto lengthLess = _mm_sub_epi8 (lengthSizes, _mm_set1_epi8 (1));
    starts = _mm_and_si128 (starts, _mm_cmpeq_epi8 (_mm_min_epu8 (lengthLess, _mm_set1_epi8 (7)), lengthLess));
    const auto printable = _mm_cmpeq_epi8 (_mm_max_epu8 (firstBehindShort, _mm_set1_epi8 (32)), firstBehindShort);
    const auto shortLength = _mm_cmpeq_epi8 (lengthSizes, _mm_set1_epi8 (1));
    starts = _mm_andnot_si128 (_mm_andnot_si128 (printable, shortLength), starts);
    return static_cast<unsigned> (_mm_movemask_epi8 (starts));
}
#endif

#if defined(TONVIK_MASCHINE_AVX2)
const bool avx2 = cpuHasAvx2();

/** nameStartsInBlock for the 32 positions from `at`, which reads no further than it does from
    the block's last 16. */
template <bool newGeneration>
__attribute__ ((target ("avx2"))) unsigned nameStartsInBlock32 (const std::uint8_t* at)
{
    if constexpr (newGeneration)
    {
        // A start's zero lies 2 to 40 bytes into the block.
        __m256i found = _mm256_setzero_si256();
        for (const int offset : { 2, 9 })
        {
            const auto zero = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at + offset));
            const auto length = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at + offset + 1));
            const auto first = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at + offset + 3));
            const auto lengthLess = _mm256_sub_epi8 (length, _mm256_set1_epi8 (1));
            auto here = _mm256_and_si256 (_mm256_cmpeq_epi8 (zero, _mm256_setzero_si256()),
                                          _mm256_cmpeq_epi8 (_mm256_min_epu8 (lengthLess, _mm256_set1_epi8 (7)), lengthLess));
            const auto printable = _mm256_cmpeq_epi8 (_mm256_max_epu8 (first, _mm256_set1_epi8 (32)), first);
            here = _mm256_andnot_si256 (_mm256_andnot_si256 (printable, _mm256_cmpeq_epi8 (length, _mm256_set1_epi8 (1))), here);
            found = _mm256_or_si256 (found, here);
        }
        if (_mm256_testz_si256 (found, found) != 0)
            return 0;
    }
    const auto sizes = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at));
    auto sized = _mm256_setzero_si256(), behind = _mm256_setzero_si256(), lengthSizes = _mm256_setzero_si256();
    auto firstBehindShort = _mm256_setzero_si256();
    for (int size = 1; size <= 8; ++size)
    {
        const auto lanes = _mm256_cmpeq_epi8 (sizes, _mm256_set1_epi8 (static_cast<char> (size)));
        if (_mm256_testz_si256 (lanes, lanes) != 0)
            continue;
        sized = _mm256_or_si256 (sized, lanes);
        const auto* behindSize = at + size;
        if constexpr (newGeneration)
        {
            behind = _mm256_or_si256 (behind, _mm256_and_si256 (lanes, _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (behindSize + 1))));
            lengthSizes = _mm256_or_si256 (lengthSizes, _mm256_and_si256 (lanes, _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (behindSize + 2))));
            firstBehindShort = _mm256_or_si256 (firstBehindShort, _mm256_and_si256 (lanes, _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (behindSize + 4))));
        }
        else
        {
            lengthSizes = _mm256_or_si256 (lengthSizes, _mm256_and_si256 (lanes, _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (behindSize + 1))));
            firstBehindShort = _mm256_or_si256 (firstBehindShort, _mm256_and_si256 (lanes, _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (behindSize + 3))));
        }
    }
    auto starts = _mm256_and_si256 (sized, _mm256_cmpeq_epi8 (behind, _mm256_setzero_si256()));
    const auto lengthLess = _mm256_sub_epi8 (lengthSizes, _mm256_set1_epi8 (1));
    starts = _mm256_and_si256 (starts, _mm256_cmpeq_epi8 (_mm256_min_epu8 (lengthLess, _mm256_set1_epi8 (7)), lengthLess));
    const auto printable = _mm256_cmpeq_epi8 (_mm256_max_epu8 (firstBehindShort, _mm256_set1_epi8 (32)), firstBehindShort);
    const auto shortLength = _mm256_cmpeq_epi8 (lengthSizes, _mm256_set1_epi8 (1));
    starts = _mm256_andnot_si256 (_mm256_andnot_si256 (printable, shortLength), starts);
    return static_cast<unsigned> (_mm256_movemask_epi8 (starts));
}
#endif
} // namespace

NameWalk::NameWalk (Bytes bytes, int archiveVersion, std::uint64_t from, std::uint64_t to)
    : data ({ bytes.data, bytes.size, nullptr }), version (archiveVersion)
{
    to = std::min (to, bytes.size);
    const Bytes scanned = data;
    auto p = from;
    // The block's positions that may start a name, in order, up to the first that does; past
    // the block when none does.
    [[maybe_unused]] const auto takeBlock = [&] (unsigned starts, std::uint64_t width)
    {
        std::optional<NamedText> found;
        for (; starts != 0 && ! found; starts &= starts - 1)
            if (const auto at = p + static_cast<std::uint64_t> (std::countr_zero (starts)); namedTextMayStart (scanned, at, archiveVersion))
                found = nameAt (at);
        if (found)
        {
            p = found->after;
            names.push_back (std::move (*found));
        }
        else
            p += width;
    };
    while (p < to)
    {
#if defined(TONVIK_MASCHINE_AVX2)
        if (avx2 && p + 32 <= to && p + 32 + blockReach <= scanned.size)
        {
            takeBlock (newGeneration (archiveVersion) ? nameStartsInBlock32<true> (scanned.data + p)
                                                      : nameStartsInBlock32<false> (scanned.data + p),
                       32);
            continue;
        }
#endif
#if defined(__SSE2__)
        if (p + 16 <= to && p + 16 + blockReach <= scanned.size)
        {
            takeBlock (newGeneration (archiveVersion) ? nameStartsInBlock<true> (scanned.data + p)
                                                      : nameStartsInBlock<false> (scanned.data + p),
                       16);
            continue;
        }
#endif
        if (! namedTextMayStart (scanned, p, archiveVersion))
            ++p;
        else if (auto found = nameAt (p))
        {
            p = found->after;
            names.push_back (std::move (*found));
        }
        else
            ++p;
    }
}

std::optional<NamedText> NameWalk::nameAt (std::uint64_t p) const
{
    if (p >= data.size || ! namedTextMayStart (data, p, version))
        return std::nullopt;
    std::uint64_t after = 0;
    std::int64_t objectNumber = 0;
    const auto text = namedTextAt (data, p, version, after, objectNumber);
    if (! text)
        return std::nullopt;
    return NamedText { p, after, objectNumber, std::string (*text) };
}

std::vector<NamedText>::const_iterator NameWalk::firstFrom (std::uint64_t p) const
{
    return std::lower_bound (names.begin(), names.end(), p, [] (const NamedText& name, std::uint64_t at) { return name.at < at; });
}

bool NameWalk::inside (std::uint64_t p) const
{
    const auto next = firstFrom (p + 1);
    if (next == names.begin())
        return false;
    const auto& name = *(next - 1);
    return p > name.at && p < name.after;
}
} // namespace tonvik::maschine
