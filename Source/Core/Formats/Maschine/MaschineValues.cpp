#include "Core/Formats/Maschine/MaschineValues.h"
#include "Core/Bytes/CpuFeatures.h"

#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>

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
// Enough for every honest project's searches many times over, small enough that a hostile
// megabyte ends within a second.
constexpr std::uint64_t workPerByte = 16;
constexpr std::uint64_t workFloor = 1 << 20;

bool validUtf8 (std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<std::uint8_t> (text[i]);
        std::size_t length = 0;
        if (lead < 128)
            length = 1;
        else if (lead >= 194 && lead <= 223)
            length = 2;
        else if (lead >= 224 && lead <= 239)
            length = 3;
        else if (lead >= 240 && lead <= 244)
            length = 4;
        else
            return false;
        if (length > text.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<std::uint8_t> (text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::vector<std::int64_t> numbers (Cursor& cursor, int count)
{
    std::vector<std::int64_t> values;
    values.reserve (static_cast<std::size_t> (count));
    for (int i = 0; i < count; ++i)
        values.push_back (cursor.number());
    return values;
}

void skipNumbers (Cursor& cursor, int count)
{
    for (int i = 0; i < count; ++i)
        cursor.number();
}
} // namespace

Work::Work (std::uint64_t payloadSize) : left (std::max (workFloor, payloadSize * workPerByte)) {}

namespace
{
constexpr std::uint64_t byteOnes = 0x0101010101010101ull, lowSevens = 0x7F7F7F7F7F7F7F7Full;

#if defined(TONVIK_MASCHINE_AVX2)
const bool avx2 = cpuHasAvx2();

/** countPlaces for the blocks of 32 from `p` on, which it moves to where they stopped. */
__attribute__ ((target ("avx2"))) std::uint64_t countPlaces32 (const std::uint8_t* data, std::uint64_t end, std::uint8_t byte,
                                                                std::uint64_t& p)
{
    std::uint64_t count = 0;
    const auto pattern = _mm256_set1_epi8 (static_cast<char> (byte));
    while (p + 32 <= end)
    {
        auto lanes = _mm256_setzero_si256();
        const auto blocks = std::min<std::uint64_t> ((end - p) / 32, 255);
        for (const auto* at = data + p; at < data + p + 32 * blocks; at += 32)
            lanes = _mm256_sub_epi8 (lanes, _mm256_cmpeq_epi8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at)), pattern));
        p += 32 * blocks;
        const auto sums = _mm256_sad_epu8 (lanes, _mm256_setzero_si256());
        count += static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 0)) + static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 1))
                 + static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 2)) + static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 3));
    }
    return count;
}
#endif

/** The high bit of each of the eight bytes at `at` that equals `byte`, and of no other. */
inline std::uint64_t placesInWord (const std::uint8_t* at, std::uint64_t pattern)
{
    const auto x = readLe64 (at) ^ pattern;
    return ~(((x & lowSevens) + lowSevens) | x | lowSevens);
}

/** How often `byte` stands before `end`. */
std::uint64_t countPlaces (const std::uint8_t* data, std::uint64_t end, std::uint8_t byte)
{
    std::uint64_t count = 0, p = 0;
#if defined(TONVIK_MASCHINE_AVX2)
    if (avx2)
        count = countPlaces32 (data, end, byte, p);
#endif
#if defined(__SSE2__)
    // Sixteen bytes a step, each lane counting its hits; lanes are summed before a byte could overflow.
    const auto pattern = _mm_set1_epi8 (static_cast<char> (byte));
    while (p + 16 <= end)
    {
        auto lanes = _mm_setzero_si128();
        const auto blocks = std::min<std::uint64_t> ((end - p) / 16, 255);
        for (const auto* at = data + p; at < data + p + 16 * blocks; at += 16)
            lanes = _mm_sub_epi8 (lanes, _mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (at)), pattern));
        p += 16 * blocks;
        const auto sums = _mm_sad_epu8 (lanes, _mm_setzero_si128());
        count += static_cast<std::uint64_t> (_mm_cvtsi128_si32 (sums)) + static_cast<std::uint64_t> (_mm_extract_epi16 (sums, 4));
    }
#endif
    if constexpr (std::endian::native == std::endian::little)
        for (const auto pattern = byteOnes * byte; p + 8 <= end; p += 8)
            // Each byte of the word is 1 or 0 once shifted; the product sums them in its top byte.
            count += ((placesInWord (data + p, pattern) >> 7) * byteOnes) >> 56;
    for (; p < end; ++p)
        count += data[p] == byte ? 1 : 0;
    return count;
}

#if defined(TONVIK_MASCHINE_AVX2)
/** writePlaces for the blocks of 32 from `p` on, which it moves to where they stopped; returns
    where the places written end. */
__attribute__ ((target ("avx2"))) std::uint32_t* writePlaces32 (const std::uint8_t* data, std::uint64_t end, std::uint8_t byte,
                                                                 std::uint64_t& p, std::uint32_t* places)
{
    const auto lanes = _mm256_set1_epi8 (static_cast<char> (byte));
    for (; p + 32 <= end; p += 32)
        for (auto hits = static_cast<unsigned> (_mm256_movemask_epi8 (
                 _mm256_cmpeq_epi8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (data + p)), lanes)));
             hits != 0; hits &= hits - 1)
            *places++ = static_cast<std::uint32_t> (p + static_cast<std::uint64_t> (std::countr_zero (hits)));
    return places;
}
#endif

/** Writes every position before `end` where `byte` stands to `places`, ascending. Many bytes
    are tested at a time: the byte is common in note data, where a search call per place costs
    more than the place itself. */
void writePlaces (const std::uint8_t* data, std::uint64_t end, std::uint8_t byte, std::uint32_t* places)
{
    std::uint64_t p = 0;
#if defined(TONVIK_MASCHINE_AVX2)
    if (avx2)
        places = writePlaces32 (data, end, byte, p, places);
#endif
#if defined(__SSE2__)
    const auto lanes = _mm_set1_epi8 (static_cast<char> (byte));
    for (; p + 16 <= end; p += 16)
        for (auto hits = static_cast<unsigned> (_mm_movemask_epi8 (
                 _mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (data + p)), lanes)));
             hits != 0; hits &= hits - 1)
            *places++ = static_cast<std::uint32_t> (p + static_cast<std::uint64_t> (std::countr_zero (hits)));
#endif
    if constexpr (std::endian::native == std::endian::little)
        for (const auto pattern = byteOnes * byte; p + 8 <= end; p += 8)
            for (auto hits = placesInWord (data + p, pattern); hits != 0; hits &= hits - 1)
                *places++ = static_cast<std::uint32_t> (p + static_cast<std::uint64_t> (std::countr_zero (hits) >> 3));
    for (; p < end; ++p)
        if (data[p] == byte)
            *places++ = static_cast<std::uint32_t> (p);
}

#if defined(TONVIK_MASCHINE_AVX2)
/** pairPlaces for the starts from 0 that a block of 32 covers with the byte behind it; returns
    where the blocks stopped. Each search scans the whole payload, a few times a read. */
__attribute__ ((target ("avx2"))) std::uint64_t pairPlaces32 (const std::uint8_t* data, std::uint64_t size,
                                                               const std::string& needle, std::vector<std::uint64_t>& all)
{
    const auto length = needle.size();
    const auto firsts = _mm256_set1_epi8 (needle[0]), seconds = _mm256_set1_epi8 (needle[1]);
    std::uint64_t p = 0;
    for (; p + 33 <= size; p += 32)
    {
        const auto here = _mm256_cmpeq_epi8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (data + p)), firsts);
        const auto behind = _mm256_cmpeq_epi8 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (data + p + 1)), seconds);
        for (auto hits = static_cast<unsigned> (_mm256_movemask_epi8 (_mm256_and_si256 (here, behind))); hits != 0; hits &= hits - 1)
            if (const auto at = p + static_cast<std::uint64_t> (std::countr_zero (hits));
                at + length <= size && std::memcmp (data + at, needle.data(), length) == 0)
                all.push_back (at);
    }
    return p;
}
#endif

/** Appends every position where `needle` (two bytes or more, at most `size`) stands, ascending:
    its first two bytes are tested many positions at once, the rest where both match. */
void pairPlaces (const std::uint8_t* data, std::uint64_t size, const std::string& needle, std::vector<std::uint64_t>& all)
{
    const auto length = needle.size();
    const auto matches = [&] (std::uint64_t p) { return std::memcmp (data + p, needle.data(), length) == 0; };
    std::uint64_t p = 0;
#if defined(TONVIK_MASCHINE_AVX2)
    if (avx2)
        p = pairPlaces32 (data, size, needle, all);
#endif
#if defined(__SSE2__)
    const auto firsts = _mm_set1_epi8 (needle[0]), seconds = _mm_set1_epi8 (needle[1]);
    for (; p + 17 <= size; p += 16)
    {
        const auto here = _mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (data + p)), firsts);
        const auto behind = _mm_cmpeq_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (data + p + 1)), seconds);
        for (auto hits = static_cast<unsigned> (_mm_movemask_epi8 (_mm_and_si128 (here, behind))); hits != 0; hits &= hits - 1)
            if (const auto at = p + static_cast<std::uint64_t> (std::countr_zero (hits)); at + length <= size && matches (at))
                all.push_back (at);
    }
#endif
    for (; p + length <= size; ++p)
        if (data[p] == static_cast<std::uint8_t> (needle[0]) && matches (p))
            all.push_back (p);
}
} // namespace

const Work::ByteIndex* Work::byteIndex (const std::uint8_t* data, std::uint64_t size, std::uint8_t byte)
{
    if (indexes[byte] != nullptr || unindexed[byte])
        return indexes[byte].get();
    // Positions are kept in 32 bits, and a byte that fills much of the payload gains nothing
    // from an index: both are searched byte by byte.
    if (size < 2 || size > std::numeric_limits<std::uint32_t>::max())
    {
        unindexed[byte] = true;
        return nullptr;
    }
    const auto end = size - 1;
    auto& known = placeCounts[byte];
    if (! known)
        known = countPlaces (data, size, byte);
    const auto count = *known;
    const auto before = count - (data[size - 1] == byte ? 1 : 0);
    if (before > 0 && count > size / 4)
    {
        unindexed[byte] = true;
        return nullptr;
    }
    // Not zeroed: writePlaces writes every one of them.
    const std::unique_ptr<std::uint32_t[]> placesOwner (new std::uint32_t[before]);
    const std::span<const std::uint32_t> places (placesOwner.get(), before);
    writePlaces (data, end, byte, placesOwner.get());
    auto index = std::make_unique<ByteIndex>();
    index->count = count;
    // The places are sorted by the byte behind them in four quarters taken in turn: places in a
    // row followed by the same byte would otherwise each wait for the last one's count.
    constexpr std::size_t quarters = 4;
    const auto quarter = places.size() / quarters;
    std::array<std::array<std::uint32_t, 256>, quarters> fill {};
    for (std::size_t i = 0; i < quarter; ++i)
        for (std::size_t q = 0; q < quarters; ++q)
            ++fill[q][data[places[q * quarter + i] + 1]];
    for (auto i = quarters * quarter; i < places.size(); ++i)
        ++fill[quarters - 1][data[places[i] + 1]];
    std::uint32_t start = 0;
    for (std::size_t b = 0; b < 256; ++b)
    {
        index->starts[b] = start;
        for (auto& tally : fill)
            start += std::exchange (tally[b], start);
    }
    index->starts[256] = start;
    index->positions.reset (new std::uint32_t[start]);
    for (std::size_t i = 0; i < quarter; ++i)
        for (std::size_t q = 0; q < quarters; ++q)
        {
            const auto place = places[q * quarter + i];
            index->positions[fill[q][data[place + 1]]++] = place;
        }
    for (auto i = quarters * quarter; i < places.size(); ++i)
        index->positions[fill[quarters - 1][data[places[i] + 1]]++] = places[i];
    indexes[byte] = std::move (index);
    return indexes[byte].get();
}

const std::vector<std::uint64_t>& Work::positions (const std::uint8_t* data, std::uint64_t size, const std::string& needle)
{
    if (const auto known = found.find (needle); known != found.end())
        return known->second;
    spend (size / 16 + 1);
    std::vector<std::uint64_t> all;
    const auto first = needle.empty() ? std::uint8_t {} : static_cast<std::uint8_t> (needle[0]);
    if (needle.size() >= 2 && needle.size() <= size && indexes[first] == nullptr && pairSearches[first] < pairSearchesOfACommonByte)
    {
        auto& count = placeCounts[first];
        if (! count)
            count = countPlaces (data, size, first);
        // Indexing a common byte costs many scans of the payload; the first needles it begins
        // with are scanned for instead, by their first two bytes.
        if (*count > size / 10)
        {
            ++pairSearches[first];
            std::uint64_t tooLate = 0;
            for (auto p = size - needle.size() + 1; p < size; ++p)
                tooLate += data[p] == first ? 1 : 0;
            spend (*count - tooLate);
            pairPlaces (data, size, needle, all);
            return found.emplace (needle, std::move (all)).first->second;
        }
    }
    const auto* index = needle.size() >= 2 && needle.size() <= size ? byteIndex (data, size, first) : nullptr;
    if (index != nullptr)
    {
        // A step for every place the first byte stands with room for the needle behind it.
        std::uint64_t tooLate = 0;
        for (auto p = size - needle.size() + 1; p < size; ++p)
            tooLate += data[p] == first ? 1 : 0;
        spend (index->count - tooLate);
        const auto second = static_cast<std::uint8_t> (needle[1]);
        for (auto i = index->starts[second]; i < index->starts[second + 1u]; ++i)
        {
            const std::uint64_t p = index->positions[i];
            if (p + needle.size() <= size && std::memcmp (data + p, needle.data(), needle.size()) == 0)
                all.push_back (p);
        }
    }
    else if (! needle.empty() && needle.size() <= size)
    {
        const auto* begin = data;
        const auto* end = data + size;
        for (auto* at = begin; at + needle.size() <= end;)
        {
            const auto* hit = static_cast<const std::uint8_t*> (std::memchr (at, first, static_cast<std::size_t> (end - at)));
            if (hit == nullptr || hit + needle.size() > end)
                break;
            spend (1);
            if (std::memcmp (hit, needle.data(), needle.size()) == 0)
                all.push_back (static_cast<std::uint64_t> (hit - begin));
            at = hit + 1;
        }
    }
    return found.emplace (needle, std::move (all)).first->second;
}

std::optional<std::string_view> plainTextAt (Bytes bytes, std::uint64_t pos, std::uint64_t maxLength, std::uint64_t& next)
{
    std::uint64_t after = pos;
    const auto length = numberAt (bytes, pos, after);
    if (! length || *length < 0)
        return std::nullopt;
    const auto count = static_cast<std::uint64_t> (*length);
    if (count > bytes.size - after || count > maxLength)
        return std::nullopt;
    // Long texts tried at every position would otherwise cost far more than their one step.
    bytes.spend (count / 32);
    for (std::uint64_t i = 0; i < count; ++i)
        if (bytes.data[after + i] < 32)
            return std::nullopt;
    next = after + count;
    return std::string_view (reinterpret_cast<const char*> (bytes.data + after), static_cast<std::size_t> (count));
}

namespace
{
constexpr std::uint64_t highBits = 0x8080808080808080ull;

/** The high bit of each byte of `word` below `n` (at most 128), and of no other. */
inline std::uint64_t bytesBelow (std::uint64_t word, unsigned n)
{
    return ~(((word & lowSevens) + byteOnes * (128u - n)) | word) & highBits;
}

/** The sum of the bytes of `word`, each at most 31. */
inline std::uint64_t byteSum (std::uint64_t word) { return (word * byteOnes) >> 56; }

/** One position of nextTextAt, tried byte by byte: true where plainTextAt finds a text of at
    least `shortest` bytes; else adds what the try spends. */
inline bool textMayStart (const std::uint8_t* d, std::uint64_t size, std::uint64_t pos, unsigned widest, std::uint64_t shortest,
                          std::uint64_t maxLength, std::uint64_t& spent)
{
    const unsigned sizeByte = d[pos];
    if (sizeByte < 1 || sizeByte > widest)
        return false;
    if (sizeByte > size - pos - 1)
    {
        ++spent;
        return false;
    }
    const std::uint64_t count = sizeByte == 1 ? d[pos + 1] : d[pos + 1] | (static_cast<std::uint64_t> (d[pos + 2]) << 8);
    const auto after = pos + 1 + sizeByte;
    if (count > size - after || count > maxLength)
    {
        ++spent;
        return false;
    }
    // Note data holds many size bytes followed by a fitting length and one printable byte; the
    // whole text is tested so that they are passed over here, not each tried by the caller.
    if (count >= shortest && std::all_of (d + after, d + after + count, [] (std::uint8_t c) { return c >= 32; }))
        return true;
    spent += 1 + count / 32;
    return false;
}

/** textMayStart at a size byte 2 so far from the end that any length within the limit fits:
    note data holds many, and nearly all are settled by their length and the byte behind it. */
inline bool twoMayStart (const std::uint8_t* d, std::uint64_t size, std::uint64_t pos, unsigned widest, std::uint64_t shortest,
                         std::uint64_t maxLength, std::uint64_t& spent)
{
    const std::uint64_t count = d[pos + 1] | (static_cast<std::uint64_t> (d[pos + 2]) << 8);
    if (count > maxLength)
    {
        ++spent;
        return false;
    }
    if (count < shortest || d[pos + 3] < 32)
    {
        spent += 1 + count / 32;
        return false;
    }
    return textMayStart (d, size, pos, widest, shortest, maxLength, spent);
}

#if defined(TONVIK_MASCHINE_AVX2)
/** From offset 32 - k on, k lanes of ones and then zeros. */
constexpr std::array<std::uint8_t, 64> lanesBelow = []
{
    std::array<std::uint8_t, 64> lanes {};
    for (std::size_t i = 0; i < 32; ++i)
        lanes[i] = 0xFF;
    return lanes;
}();

/** The sum of the four 64-bit lanes. */
__attribute__ ((target ("avx2"))) inline std::uint64_t laneSum (__m256i sums)
{
    return static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 0)) + static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 1))
           + static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 2)) + static_cast<std::uint64_t> (_mm256_extract_epi64 (sums, 3));
}

__attribute__ ((target ("avx2"))) inline __m256i load32 (const std::uint8_t* at)
{
    return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at));
}

/** The lanes where a byte is at least the floor's: where the larger of the two is the byte. */
__attribute__ ((target ("avx2"))) inline __m256i atLeast (__m256i bytes, __m256i floor)
{
    return _mm256_cmpeq_epi8 (_mm256_max_epu8 (bytes, floor), bytes);
}

/** nextTextAt's blocks of sixteen as blocks of 32, from `pos` while a block ends by `wordsEnd`:
    the position found, with `spent` holding the steps up to it; else none, with `pos` where the
    blocks stopped and `spent` holding their steps. */
__attribute__ ((target ("avx2"))) std::optional<std::uint64_t> textBlocks32 (const std::uint8_t* d, std::uint64_t size, std::uint64_t& pos,
                                                                              std::uint64_t wordsEnd, unsigned widest, std::uint64_t shortest,
                                                                              std::uint64_t maxLength, std::uint64_t& spent)
{
    const auto zero = _mm256_setzero_si256(), lowBit = _mm256_set1_epi8 (1), lowThree = _mm256_set1_epi8 (7);
    const auto longest = _mm256_set1_epi8 (static_cast<char> (std::min<std::uint64_t> (maxLength, 255)));
    const auto least = _mm256_set1_epi8 (static_cast<char> (shortest)), printable = _mm256_set1_epi8 (32);
    // A length in two bytes within a limit of at most 4096 has a high byte of at most 16, and its
    // steps fit a byte: then its size byte 2 is settled as the size bytes 1 are.
    const bool twosInLanes = widest >= 2 && maxLength <= 4096;
    const auto highest = _mm256_set1_epi8 (static_cast<char> (maxLength >> 8));
    const auto lowest = _mm256_set1_epi8 (static_cast<char> (maxLength & 0xFF));
    const auto highLengthSteps = _mm256_set1_epi8 (static_cast<char> (0xF8)), allSet = _mm256_set1_epi8 (-1);
    // Kept here and written back once: stores through the references would be repeated for every
    // block, as the compiler cannot tell them apart from the bytes.
    auto p = pos;
    std::uint64_t steps = 0;
    for (; p + 32 <= wordsEnd; p += 32)
    {
        const auto x = load32 (d + p);
        const auto ones = _mm256_cmpeq_epi8 (x, lowBit);
        const auto twos = widest >= 2 ? _mm256_cmpeq_epi8 (x, _mm256_set1_epi8 (2)) : zero;
        const auto sizeBytes = _mm256_or_si256 (ones, twos);
        if (_mm256_testz_si256 (sizeBytes, sizeBytes) != 0)
            continue;
        const auto next = load32 (d + p + 1), second = load32 (d + p + 2);
        const auto fitting = maxLength < 128 ? _mm256_and_si256 (ones, _mm256_cmpeq_epi8 (_mm256_min_epu8 (next, longest), next)) : ones;
        // A size byte 1 that is no start spends one step and one for each 32 bytes of a length
        // within the limit, as its try would.
        const auto lengthSteps = _mm256_and_si256 (fitting, _mm256_and_si256 (_mm256_srli_epi16 (next, 5), lowThree));
        auto sizeSteps = _mm256_add_epi8 (_mm256_and_si256 (ones, lowBit), lengthSteps);
        auto mayStart = _mm256_and_si256 (fitting, _mm256_and_si256 (atLeast (next, least), atLeast (second, printable)));
        // Beyond that limit the size bytes 2 are tried one by one, in order with those that may start.
        unsigned twoBits = 0;
        if (twosInLanes)
        {
            if (_mm256_testz_si256 (twos, twos) == 0)
            {
                // Within the limit: a high byte below the limit's, or the same one and a low byte
                // at most the limit's.
                const auto highBelow = _mm256_andnot_si256 (_mm256_cmpeq_epi8 (second, highest), atLeast (highest, second));
                const auto lowWithin = _mm256_and_si256 (_mm256_cmpeq_epi8 (second, highest), atLeast (lowest, next));
                const auto twoFitting = _mm256_and_si256 (twos, _mm256_or_si256 (highBelow, lowWithin));
                // A step, and one for each 32 bytes of a length within the limit: 8 a unit of the
                // high byte.
                const auto twoLengthSteps = _mm256_add_epi8 (_mm256_and_si256 (_mm256_srli_epi16 (next, 5), lowThree),
                                                             _mm256_and_si256 (_mm256_slli_epi16 (second, 3), highLengthSteps));
                const auto twoSteps = _mm256_add_epi8 (_mm256_and_si256 (twos, lowBit), _mm256_and_si256 (twoFitting, twoLengthSteps));
                sizeSteps = _mm256_add_epi8 (sizeSteps, twoSteps);
                const auto longTwo = _mm256_or_si256 (_mm256_xor_si256 (_mm256_cmpeq_epi8 (second, zero), allSet), atLeast (next, least));
                const auto printableThird = atLeast (load32 (d + p + 3), printable);
                mayStart = _mm256_or_si256 (mayStart, _mm256_and_si256 (twoFitting, _mm256_and_si256 (longTwo, printableThird)));
            }
        }
        else
            twoBits = static_cast<unsigned> (_mm256_movemask_epi8 (twos));
        std::uint64_t twoSpent = 0;
        for (auto bits = static_cast<unsigned> (_mm256_movemask_epi8 (mayStart)) | twoBits; bits != 0; bits &= bits - 1)
        {
            const auto k = static_cast<unsigned> (std::countr_zero (bits));
            const auto at = p + k;
            std::uint64_t laneSpent = 0;
            const bool starts = (twoBits >> k & 1) != 0 ? twoMayStart (d, size, at, widest, shortest, maxLength, twoSpent)
                                                        : textMayStart (d, size, at, widest, shortest, maxLength, laneSpent);
            if (starts)
            {
                // The steps of the size bytes before the start.
                const auto below = load32 (lanesBelow.data() + 32 - k);
                pos = p;
                spent += steps + twoSpent + laneSum (_mm256_sad_epu8 (_mm256_and_si256 (sizeSteps, below), zero));
                return at;
            }
        }
        steps += twoSpent + laneSum (_mm256_sad_epu8 (sizeSteps, zero));
    }
    pos = p;
    spent += steps;
    return std::nullopt;
}
#endif
} // namespace

std::uint64_t nextTextAt (Bytes bytes, std::uint64_t pos, std::uint64_t end, unsigned widest, std::uint64_t shortest,
                          std::uint64_t maxLength, std::uint64_t& steps)
{
    const auto* d = bytes.data;
    const auto size = bytes.size;
    end = std::min (end, size);
    std::uint64_t spent = 0;
    // Size bytes 1 and 2 are common in note data, texts are not: eight positions are tried at a
    // time, and a word that may hold a text's start is tried again byte by byte. So far from the
    // end that no text within the length limit can run past it, only that limit is tested.
    const bool wordWise = std::endian::native == std::endian::little && widest <= 2 && shortest >= 1 && shortest <= 128
                          && (maxLength < 128 || maxLength >= 255) && size >= maxLength + 24;
    const auto wordsEnd = wordWise ? std::min (end, size - maxLength - 16) : pos;
#if defined(TONVIK_MASCHINE_AVX2)
    if (avx2)
        if (const auto at = textBlocks32 (d, size, pos, wordsEnd, widest, shortest, maxLength, spent))
        {
            steps += spent;
            return *at;
        }
#endif
#if defined(__SSE2__)
    // The same tests for sixteen positions at once; in a block that may hold a start, its size
    // bytes are tried one by one.
    {
        const auto zero = _mm_setzero_si128(), lowBit = _mm_set1_epi8 (1), lowThree = _mm_set1_epi8 (7);
        const auto longest = _mm_set1_epi8 (static_cast<char> (std::min<std::uint64_t> (maxLength, 255)));
        const auto least = _mm_set1_epi8 (static_cast<char> (shortest)), printable = _mm_set1_epi8 (32);
        const auto atLeast = [] (__m128i v, __m128i floor) { return _mm_cmpeq_epi8 (_mm_max_epu8 (v, floor), v); };
        const auto load = [d] (std::uint64_t at) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (d + at)); };
        for (; pos + 16 <= wordsEnd; pos += 16)
        {
            const auto x = load (pos);
            const auto ones = _mm_cmpeq_epi8 (x, lowBit);
            const auto twos = widest >= 2 ? _mm_cmpeq_epi8 (x, _mm_set1_epi8 (2)) : zero;
            if (_mm_movemask_epi8 (_mm_or_si128 (ones, twos)) == 0)
                continue;
            const auto next = load (pos + 1), second = load (pos + 2);
            const auto fitting = maxLength < 128 ? _mm_and_si128 (ones, _mm_cmpeq_epi8 (_mm_min_epu8 (next, longest), next)) : ones;
            bool mayStart =
                _mm_movemask_epi8 (_mm_and_si128 (fitting, _mm_and_si128 (atLeast (next, least), atLeast (second, printable)))) != 0;
            std::uint64_t twoSpent = 0;
            for (auto bits = static_cast<unsigned> (_mm_movemask_epi8 (twos)); bits != 0 && ! mayStart; bits &= bits - 1)
                mayStart = twoMayStart (d, size, pos + static_cast<std::uint64_t> (std::countr_zero (bits)), widest, shortest,
                                        maxLength, twoSpent);
            if (mayStart)
            {
                // The block's size bytes are tried in order, each spending what its try spends.
                std::uint64_t blockSpent = 0;
                for (auto bits = static_cast<unsigned> (_mm_movemask_epi8 (_mm_or_si128 (ones, twos))); bits != 0; bits &= bits - 1)
                    if (const auto at = pos + static_cast<std::uint64_t> (std::countr_zero (bits));
                        textMayStart (d, size, at, widest, shortest, maxLength, blockSpent))
                    {
                        steps += spent + blockSpent;
                        return at;
                    }
                spent += blockSpent;
                continue;
            }
            // A step for each size byte 1, and a step per 32 bytes of each length within the limit.
            const auto lengthSteps = _mm_and_si128 (fitting, _mm_and_si128 (_mm_srli_epi16 (next, 5), lowThree));
            const auto sums = _mm_sad_epu8 (_mm_add_epi8 (_mm_and_si128 (ones, lowBit), lengthSteps), zero);
            spent += twoSpent + static_cast<std::uint64_t> (_mm_cvtsi128_si32 (sums))
                     + static_cast<std::uint64_t> (_mm_extract_epi16 (sums, 4));
        }
    }
#endif
    for (; pos + 8 <= wordsEnd; pos += 8)
    {
        const auto ones = placesInWord (d + pos, byteOnes);
        const auto twos = widest >= 2 ? placesInWord (d + pos, byteOnes * 2) : 0;
        if ((ones | twos) == 0)
            continue;
        // Behind a size byte 1 stand the length and the text's first byte.
        const auto next = readLe64 (d + pos + 1), second = readLe64 (d + pos + 2);
        const auto fitting = maxLength < 128 ? ones & bytesBelow (next, static_cast<unsigned> (maxLength) + 1) : ones;
        if ((fitting & ~bytesBelow (next, static_cast<unsigned> (shortest)) & ~bytesBelow (second, 32)) != 0)
            break;
        // Size byte 2 is rarer; its positions are tried one by one.
        std::uint64_t twoSpent = 0;
        bool twoStarts = false;
        for (auto bits = twos; bits != 0 && ! twoStarts; bits &= bits - 1)
            twoStarts = textMayStart (d, size, pos + static_cast<std::uint64_t> (std::countr_zero (bits) >> 3), widest, shortest,
                                      maxLength, twoSpent);
        if (twoStarts)
            break;
        const auto fittingBytes = (fitting >> 7) * 0xFF;
        spent += twoSpent + byteSum (ones >> 7) + byteSum ((next >> 5) & (byteOnes * 7) & fittingBytes);
    }
    for (; pos < end; ++pos)
        if (textMayStart (d, size, pos, widest, shortest, maxLength, spent))
        {
            steps += spent;
            return pos;
        }
    steps += spent;
    return end;
}

std::optional<std::string_view> namedTextAt (Bytes bytes, std::uint64_t pos, int archiveVersion, std::uint64_t& next,
                                        std::int64_t& objectNumber)
{
    std::uint64_t at = pos;
    const auto k = numberAt (bytes, at, at);
    if (! k || *k < 1)
        return std::nullopt;
    if (newGeneration (archiveVersion))
    {
        if (at >= bytes.size || bytes.data[at] != 0)
            return std::nullopt;
        ++at;
    }
    const auto n = numberAt (bytes, at, at);
    if (! n || *n < 1 || *n > 1024 || static_cast<std::uint64_t> (*n) > bytes.size - at)
        return std::nullopt;
    const auto textEnd = at + static_cast<std::uint64_t> (*n);
    std::uint64_t behind = textEnd;
    const auto following = numberAt (bytes, textEnd, behind);
    if (! following || *k == INT64_MAX || *following != *k + 1)
        return std::nullopt;
    for (auto i = at; i < textEnd; ++i)
        if (bytes.data[i] < 32)
            return std::nullopt;
    const std::string_view text (reinterpret_cast<const char*> (bytes.data + at), static_cast<std::size_t> (*n));
    if (! validUtf8 (text))
        return std::nullopt;
    next = textEnd;
    objectNumber = *k;
    return text;
}

std::string encoded (std::int64_t value)
{
    if (value <= 0)
        return std::string (1, '\0');
    std::string bytes (1, '\0');
    auto rest = static_cast<std::uint64_t> (value);
    while (rest != 0)
    {
        bytes.push_back (static_cast<char> (rest & 0xFF));
        rest >>= 8;
    }
    bytes[0] = static_cast<char> (bytes.size() - 1);
    return bytes;
}

std::vector<std::uint64_t> findAll (Bytes bytes, const std::string& needle, std::uint64_t from, std::uint64_t to)
{
    to = std::min (to, bytes.size);
    std::vector<std::uint64_t> hits;
    if (needle.empty() || from >= to || needle.size() > to - from)
        return hits;
    // A search over much of the payload uses the read's index; a short range is scanned.
    if (bytes.work != nullptr && to - from > bytes.size / 8)
    {
        const auto& all = bytes.work->positions (bytes.data, bytes.size, needle);
        for (auto it = std::lower_bound (all.begin(), all.end(), from); it != all.end() && *it + needle.size() <= to; ++it)
            hits.push_back (*it);
        return hits;
    }
    bytes.spend ((to - from) / 16 + 1);
    const auto first = static_cast<std::uint8_t> (needle[0]);
    const auto* end = bytes.data + to;
    for (const auto* at = bytes.data + from; at + needle.size() <= end;)
    {
        const auto* hit = static_cast<const std::uint8_t*> (std::memchr (at, first, static_cast<std::size_t> (end - at)));
        if (hit == nullptr || hit + needle.size() > end)
            break;
        bytes.spend (1);
        if (std::memcmp (hit, needle.data(), needle.size()) == 0)
            hits.push_back (static_cast<std::uint64_t> (hit - bytes.data));
        at = hit + 1;
    }
    return hits;
}

std::optional<std::vector<std::int64_t>> numbersBefore (Bytes bytes, std::uint64_t end, std::uint64_t count)
{
    const auto farthest = std::min (9 * count, end);
    for (auto distance = count; distance <= farthest; ++distance)
    {
        bytes.spend (1);
        std::vector<std::int64_t> values;
        auto at = end - distance;
        while (values.size() < count && at < end)
        {
            const auto value = numberAt (bytes, at, at);
            if (! value)
                break;
            values.push_back (*value);
        }
        if (values.size() == count && at == end)
            return values;
    }
    return std::nullopt;
}

std::int64_t Cursor::longNumber()
{
    std::uint64_t next = pos;
    const auto value = numberAt ({ data, size }, pos, next);
    if (! value)
        failNumber();
    pos = next;
    return *value;
}

void Cursor::failNumber() const
{
    throw Unreadable ("invalid number at " + std::to_string (pos));
}

void Cursor::expect (std::int64_t value)
{
    const auto start = pos;
    const auto found = number();
    if (found != value)
    {
        pos = start;
        throw Unreadable ("expected " + std::to_string (value) + " at " + std::to_string (start));
    }
}

std::string Cursor::text()
{
    const auto start = pos;
    const auto length = number();
    if (length < 0 || static_cast<std::uint64_t> (length) > size - pos)
    {
        pos = start;
        throw Unreadable ("invalid text length at " + std::to_string (start));
    }
    std::string value (reinterpret_cast<const char*> (data + pos), static_cast<std::size_t> (length));
    pos += static_cast<std::uint64_t> (length);
    return value;
}

float Cursor::float32()
{
    if (size - std::min (pos, size) < 4)
        throw Unreadable ("float past the end of the archive");
    const auto bits = readLe32 (data + pos);
    float value;
    std::memcpy (&value, &bits, 4);
    pos += 4;
    return value;
}

void Cursor::failByte()
{
    throw Unreadable ("byte past the end of the archive");
}

Head readHead (Bytes bytes)
{
    Cursor cursor (bytes, 0);
    if (cursor.text() != "serialization::archive")
        throw Unreadable ("Archivkennung fehlt");
    Head head;
    const auto version = cursor.number();
    if (version != 10 && version != 12 && version != 17 && version != 18 && version != 19 && version != 20)
        throw Unreadable ("version");
    head.archiveVersion = static_cast<std::int32_t> (version);
    const auto g = newGeneration (head.archiveVersion);
    skipNumbers (cursor, g ? 19 : 17);
    cursor.text();
    skipNumbers (cursor, 8);
    skipNumbers (cursor, version == 17 || version == 18 ? 21 : version >= 19 ? 20 : 22);
    cursor.float32();
    const auto run = numbers (cursor, 23);
    if (g && run.back() != 7)
        throw Unreadable ("Feld 7 vor dem Tempo fehlt");
    if (! g && run.back() != 6)
        throw Unreadable ("Feld 6 vor dem Tempo fehlt");
    if (g)
    {
        cursor.expect (8);
        cursor.expect (0);
    }
    const auto a = cursor.float32();
    const auto b = cursor.float32();
    cursor.float32();
    cursor.float32();
    if (std::isnan (a) || a != b || ! (a > 0.0f) || ! (a < 1000.0f))
        throw Unreadable ("Tempo");
    head.tempo = static_cast<double> (a);
    const auto fields = numbers (cursor, g ? 11 : 10);
    std::vector<std::int64_t> n, e;
    if (g)
    {
        if (fields[9] != 11 || fields[10] != 12)
            throw Unreadable ("Felder 11 und 12 fehlen");
        n = numbers (cursor, 6);
        if (numbers (cursor, 4) != std::vector<std::int64_t> { 13, 14, 15, 16 })
            throw Unreadable ("Felder 13 bis 16 fehlen");
        e = numbers (cursor, 6);
    }
    else
    {
        if (fields[9] != 9)
            throw Unreadable ("Feld 9 vor dem Zaehler fehlt");
        n = numbers (cursor, 5);
        if (numbers (cursor, 3) != std::vector<std::int64_t> { 10, 11, 12 })
            throw Unreadable ("Felder 10 bis 12 fehlen");
        e = numbers (cursor, 5);
    }
    const auto i = g ? 1u : 0u;
    if (n[i] >= 1 && n[i] <= 127 && e[i] >= 0 && e[i] <= 5)
    {
        head.numerator = static_cast<std::int32_t> (n[i]);
        head.denominator = 1 << e[i];
    }
    return head;
}
} // namespace tonvik::maschine
