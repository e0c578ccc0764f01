#include "Core/Bytes/Crc32.h"
#include "Core/Bytes/CpuFeatures.h"

#include <zlib.h>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define TONVIK_CRC_FOLDING 1
#endif

namespace tonvik
{
namespace
{
#if TONVIK_CRC_FOLDING
// Below this the folding's set-up and final reduction cost more than zlib's tables.
constexpr std::size_t shortestFolded = 64;

inline __m128i load (const std::uint8_t* at) noexcept
{
    return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (at));
}

/** `lane` moved forward over the distance `keys` stand for, plus the lane that lies there. */
__attribute__ ((target ("pclmul,sse4.1"))) inline __m128i fold (__m128i lane, __m128i keys, __m128i next) noexcept
{
    const auto low = _mm_clmulepi64_si128 (lane, keys, 0x00);
    const auto high = _mm_clmulepi64_si128 (lane, keys, 0x11);
    return _mm_xor_si128 (_mm_xor_si128 (low, high), next);
}

/** The CRC register after `length` bytes, a multiple of 16 and at least 64, from the register
    `crc` (zlib's running value inverted, and inverted back by the caller). Four lanes of 128
    bits are folded forward 64 bytes at a time, then into one lane, then reduced to 32 bits by a
    Barrett step; the constants are powers of x modulo the polynomial, bit-reflected as gzip's
    CRC is. */
__attribute__ ((target ("pclmul,sse4.1"))) std::uint32_t foldedCrc (std::uint32_t crc, const std::uint8_t* bytes,
                                                                      std::size_t length) noexcept
{
    const auto by512 = _mm_set_epi64x (0x01c6e41596, 0x0154442bd4);
    const auto by128 = _mm_set_epi64x (0x00ccaa009e, 0x01751997d0);
    const auto by64 = _mm_set_epi64x (0, 0x0163cd6124);
    const auto barrett = _mm_set_epi64x (0x01f7011641, 0x01db710641);
    const auto low32 = _mm_setr_epi32 (~0, 0, ~0, 0);

    auto x1 = _mm_xor_si128 (load (bytes), _mm_cvtsi32_si128 (static_cast<int> (crc)));
    auto x2 = load (bytes + 16), x3 = load (bytes + 32), x4 = load (bytes + 48);
    bytes += 64;
    length -= 64;

    for (; length >= 64; bytes += 64, length -= 64)
    {
        x1 = fold (x1, by512, load (bytes));
        x2 = fold (x2, by512, load (bytes + 16));
        x3 = fold (x3, by512, load (bytes + 32));
        x4 = fold (x4, by512, load (bytes + 48));
    }

    x1 = fold (x1, by128, x2);
    x1 = fold (x1, by128, x3);
    x1 = fold (x1, by128, x4);

    for (; length >= 16; bytes += 16, length -= 16)
        x1 = fold (x1, by128, load (bytes));

    // 128 bits to 64, then to 32 bits plus what the Barrett step takes away.
    x1 = _mm_xor_si128 (_mm_srli_si128 (x1, 8), _mm_clmulepi64_si128 (x1, by128, 0x10));
    x1 = _mm_xor_si128 (_mm_srli_si128 (x1, 4), _mm_clmulepi64_si128 (_mm_and_si128 (x1, low32), by64, 0x00));

    auto quotient = _mm_clmulepi64_si128 (_mm_and_si128 (x1, low32), barrett, 0x10);
    quotient = _mm_clmulepi64_si128 (_mm_and_si128 (quotient, low32), barrett, 0x00);
    return static_cast<std::uint32_t> (_mm_extract_epi32 (_mm_xor_si128 (x1, quotient), 1));
}

const bool folding = cpuHasCarrylessMultiply();
#endif

std::uint32_t zlibCrc (std::uint32_t crc, const std::uint8_t* bytes, std::size_t length) noexcept
{
    return static_cast<std::uint32_t> (crc32_z (crc, bytes, length));
}
} // namespace

std::uint32_t crc32Of (std::uint32_t crc, const std::uint8_t* bytes, std::size_t length) noexcept
{
#if TONVIK_CRC_FOLDING
    if (folding && length >= shortestFolded)
    {
        const auto folded = length & ~std::size_t { 15 };
        crc = ~foldedCrc (~crc, bytes, folded);
        bytes += folded;
        length -= folded;
    }
#endif
    return length > 0 ? zlibCrc (crc, bytes, length) : crc;
}
} // namespace tonvik
