#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tonvik
{
/** Hashes for finding equal values again, where every hit is then compared in full: cheap to
    make rather than strong. */
inline std::uint64_t mixedHash (std::uint64_t hash, std::uint64_t word) noexcept
{
    word *= 0xff51afd7ed558ccdull;
    return (hash ^ (word ^ (word >> 29))) * 0x9e3779b97f4a7c15ull;
}

/** Six words folded into one by independent multiplications, which a processor runs side by side
    where a chain of mixedHash calls waits for each step. */
inline std::uint64_t foldedWords (const std::uint64_t (&words)[6]) noexcept
{
    return words[0] * 0x9e3779b97f4a7c15ull + words[1] * 0xc2b2ae3d27d4eb4full + words[2] * 0x165667b19e3779f9ull
         + words[3] * 0xd6e8feb86659fd93ull + words[4] * 0xff51afd7ed558ccdull + words[5] * 0xc4ceb9fe1a85ec53ull;
}

/** A text's size and its first and last eight bytes; note texts differ there, if anywhere. */
inline std::uint64_t quickTextHash (std::string_view text) noexcept
{
    std::uint64_t head = 0;
    std::uint64_t tail = 0;

    if (text.size() >= 8)
    {
        std::memcpy (&head, text.data(), 8);
        std::memcpy (&tail, text.data() + text.size() - 8, 8);
    }
    else if (! text.empty())
    {
        std::memcpy (&head, text.data(), text.size());
    }

    return mixedHash (mixedHash (text.size(), head), tail);
}
} // namespace tonvik
