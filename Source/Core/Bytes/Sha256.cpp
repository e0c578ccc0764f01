/*
 * Computes SHA-256 over bytes that arrive in pieces of any size. update first tops up a partly
 * filled 64-byte block, then hands whole blocks to compress straight from the caller's memory and
 * keeps the remainder for the next call. compress picks processor instructions or plain C++
 * rounds, and both work on the same eight state words. finishHex sends the padding through update
 * as well, so all data must be in before it is called.
 */
#include "Core/Bytes/Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <cpuid.h>
 #include <immintrin.h>
#endif

namespace tonvik
{
namespace
{
    constexpr std::array<std::uint32_t, 64> roundConstants {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
    };

    constexpr std::uint32_t rotr (std::uint32_t x, int n) noexcept { return (x >> n) | (x << (32 - n)); }

    void compressPortably (std::array<std::uint32_t, 8>& state, const std::uint8_t* block) noexcept;

#if defined(__x86_64__) && defined(__GNUC__)
    // Most x86 processors of the last years compute SHA-256 rounds in hardware, about ten
    // times as fast as the rounds in C++; the digest is the same either way.
    bool hasShaExtensions() noexcept
    {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid_count (7, 0, &a, &b, &c, &d) == 0)
            return false;
        // The SHA bit alone is not enough: compressWithShaExtensions also uses SSSE3 byte shuffles
        // and an SSE4.1 blend.
        const bool sha = (b & (1u << 29)) != 0;
        unsigned a1 = 0, b1 = 0, c1 = 0, d1 = 0;
        __get_cpuid (1, &a1, &b1, &c1, &d1);
        const bool ssse3 = (c1 & (1u << 9)) != 0, sse41 = (c1 & (1u << 19)) != 0;
        return sha && ssse3 && sse41;
    }

    __attribute__ ((target ("sha,ssse3,sse4.1")))
    void compressWithShaExtensions (std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks, std::size_t count) noexcept
    {
        // Reverses the bytes within each 32-bit word, because SHA-256 reads its words big-endian:
        // 61 62 63 80 in memory must become 0x61626380.
        const auto byteOrder = _mm_set_epi64x (0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);

        // The instructions keep the state as ABEF and CDGH.
        auto abcd = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (state.data()));
        auto efgh = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (state.data() + 4));
        // Named from the highest lane to the lowest, the shuffles give CDAB and EFGH; the align
        // then joins AB with EF, and the blend CD with GH.
        const auto cdab = _mm_shuffle_epi32 (abcd, 0xB1);
        efgh = _mm_shuffle_epi32 (efgh, 0x1B);
        auto abef = _mm_alignr_epi8 (cdab, efgh, 8);
        auto cdgh = _mm_blend_epi16 (efgh, cdab, 0xF0);

        for (; count > 0; --count, blocks += 64)
        {
            const auto abefBefore = abef, cdghBefore = cdgh;
            __m128i words[16];
            for (int group = 0; group < 16; ++group)
            {
                // The first four groups are the block's own 16 words. Each later group is computed
                // from the four before it: msg1 adds s0 to the words 16 back, the align supplies
                // the words 7 back (W9 to W12 for group 4), and msg2 adds s1.
                if (group < 4)
                    words[group] = _mm_shuffle_epi8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (blocks + 16 * group)), byteOrder);
                else
                    words[group] = _mm_sha256msg2_epu32 (
                        _mm_add_epi32 (_mm_sha256msg1_epu32 (words[group - 4], words[group - 3]),
                                       _mm_alignr_epi8 (words[group - 1], words[group - 2], 4)),
                        words[group - 1]);

                auto message = _mm_add_epi32 (words[group],
                                              _mm_loadu_si128 (reinterpret_cast<const __m128i*> (roundConstants.data() + 4 * group)));
                // One instruction does two rounds with the two low words of message. Its result is
                // the new ABEF, while the old ABEF serves as the new CDGH, so the two variables
                // swap roles here and the second call swaps them back.
                cdgh = _mm_sha256rnds2_epu32 (cdgh, abef, message);
                message = _mm_shuffle_epi32 (message, 0x0E);
                abef = _mm_sha256rnds2_epu32 (abef, cdgh, message);
            }
            abef = _mm_add_epi32 (abef, abefBefore);
            cdgh = _mm_add_epi32 (cdgh, cdghBefore);
        }

        // Undoes the reordering from the start, so the state is again a to h in memory and either
        // compress path can carry on from it.
        const auto feba = _mm_shuffle_epi32 (abef, 0x1B);
        const auto dchg = _mm_shuffle_epi32 (cdgh, 0xB1);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (state.data()), _mm_blend_epi16 (feba, dchg, 0xF0));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (state.data() + 4), _mm_alignr_epi8 (dchg, feba, 8));
    }
#endif
} // namespace

Sha256::Sha256() noexcept
    : state { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 }
{
}

void Sha256::compress (const std::uint8_t* blocks, std::size_t count) noexcept
{
#if defined(__x86_64__) && defined(__GNUC__)
    // The processor is asked once, on the first call; later calls reuse the answer.
    static const bool hardware = hasShaExtensions();
    if (hardware)
    {
        compressWithShaExtensions (state, blocks, count);
        return;
    }
#endif
    for (; count > 0; --count, blocks += 64)
        compressPortably (state, blocks);
}

namespace
{
void compressPortably (std::array<std::uint32_t, 8>& state, const std::uint8_t* block) noexcept
{
    std::array<std::uint32_t, 64> w {};
    for (int i = 0; i < 16; ++i)
        w[(size_t) i] = (std::uint32_t (block[i * 4]) << 24) | (std::uint32_t (block[i * 4 + 1]) << 16)
                      | (std::uint32_t (block[i * 4 + 2]) << 8) | std::uint32_t (block[i * 4 + 3]);

    for (size_t i = 16; i < 64; ++i)
    {
        const auto s0 = rotr (w[i - 15], 7) ^ rotr (w[i - 15], 18) ^ (w[i - 15] >> 3);
        const auto s1 = rotr (w[i - 2], 17) ^ rotr (w[i - 2], 19) ^ (w[i - 2] >> 10);
        // Unsigned addition wraps modulo 2^32, which is what the algorithm asks for, here and in
        // the rounds.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }

    auto a = state[0], b = state[1], c = state[2], d = state[3];
    auto e = state[4], f = state[5], g = state[6], h = state[7];

    for (size_t i = 0; i < 64; ++i)
    {
        const auto t1 = h + (rotr (e, 6) ^ rotr (e, 11) ^ rotr (e, 25)) + ((e & f) ^ (~e & g))
                      + roundConstants[i] + w[i];
        const auto t2 = (rotr (a, 2) ^ rotr (a, 13) ^ rotr (a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The shift runs from h down so that each variable takes its neighbour's old value; e must
        // take d + t1 before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }

    state[0] += a; state[1] += b; state[2] += c; state[3] += d;
    state[4] += e; state[5] += f; state[6] += g; state[7] += h;
}
} // namespace

void Sha256::update (const void* data, std::size_t size) noexcept
{
    // Returning early also keeps a null pointer with size 0 away from memcpy.
    if (size == 0)
        return;

    auto bytes = static_cast<const std::uint8_t*> (data);
    totalBytes += size;

    if (pendingSize > 0)
    {
        // With 60 bytes pending and 10 arriving, 4 complete the block and are compressed, and the
        // other 6 end up as the new pending bytes.
        const auto take = std::min (size, pending.size() - pendingSize);
        std::memcpy (pending.data() + pendingSize, bytes, take);
        pendingSize += take;
        bytes += take;
        size -= take;

        // Still short of a block means the input is used up.
        if (pendingSize < pending.size())
            return;

        compress (pending.data(), 1);
        pendingSize = 0;
    }

    // Nothing is pending at this point, so block boundaries line up with bytes. On return
    // pendingSize is always below 64.
    compress (bytes, size / 64);
    bytes += size / 64 * 64;
    size %= 64;

    if (size > 0)
    {
        std::memcpy (pending.data(), bytes, size);
        pendingSize = size;
    }
}

std::string Sha256::finishHex()
{
    // Taken before the padding, because update counts the padding bytes in totalBytes too.
    const std::uint64_t bits = totalBytes * 8;

    const std::uint8_t one = 0x80;
    update (&one, 1);

    const std::uint8_t zero = 0;
    // Stopping at 56 leaves exactly 8 bytes for the length. A 3-byte message has 4 pending after
    // the 0x80 and gets 52 zeros; a 56-byte one has 57, so 7 zeros complete that block and 56 more
    // go into another.
    while (pendingSize != 56)
        update (&zero, 1);

    // The bit count is stored big-endian: for 3 bytes, 24 lands in length[7]. Adding these 8 bytes
    // fills the block, so update compresses it and state holds the digest.
    std::array<std::uint8_t, 8> length {};
    for (size_t i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t> (bits >> (56 - 8 * i));
    update (length.data(), length.size());

    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve (64);
    // Each word is written from its highest four bits down, which gives the digest's big-endian
    // byte order on any machine.
    for (auto word : state)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex.push_back (hexDigits[(word >> shift) & 0xf]);
    return hex;
}

std::string sha256Hex (const void* data, std::size_t size)
{
    Sha256 hash;
    hash.update (data, size);
    return hash.finishHex();
}
} // namespace tonvik
