#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tonvik
{
/** An element or attribute name reduced to its length and first eight bytes. Names of the
    DAWproject vocabulary mostly fit in eight bytes, so comparing two keys settles most name
    comparisons with two integer compares instead of a call to compare bytes. */
struct NameKey
{
    std::uint64_t head = 0;
    std::size_t size = 0;

    bool operator== (const NameKey&) const = default;
};

/** The key of `name`: its size, and its first eight bytes (zero-padded) packed little end first. */
constexpr NameKey nameKey (std::string_view name) noexcept
{
    NameKey key;
    key.size = name.size();

    // Every attribute and element is keyed at run time, so the bytes are read a word at a time
    // there. Overlapping reads put equal bytes at equal places, so or-ing them changes nothing.
    if (! std::is_constant_evaluated() && std::endian::native == std::endian::little)
    {
        const auto* bytes = name.data();
        const auto n = name.size();
        if (n >= 8)
        {
            std::memcpy (&key.head, bytes, 8);
        }
        else if (n >= 4)
        {
            std::uint32_t low = 0, high = 0;
            std::memcpy (&low, bytes, 4);
            std::memcpy (&high, bytes + n - 4, 4);
            key.head = std::uint64_t (low) | (std::uint64_t (high) << (8 * (n - 4)));
        }
        else if (n > 0)
        {
            key.head = std::uint64_t (static_cast<unsigned char> (bytes[0]))
                       | std::uint64_t (static_cast<unsigned char> (bytes[n / 2])) << (8 * (n / 2))
                       | std::uint64_t (static_cast<unsigned char> (bytes[n - 1])) << (8 * (n - 1));
        }
        return key;
    }

    const auto headBytes = name.size() < 8 ? name.size() : std::size_t (8);
    for (std::size_t i = 0; i < headBytes; ++i)
        key.head |= std::uint64_t (static_cast<unsigned char> (name[i])) << (8 * i);
    return key;
}

/** True when `name`, whose key is `key`, is exactly `known`, whose key is `knownKey`. */
constexpr bool sameName (NameKey key, std::string_view name, NameKey knownKey, std::string_view known) noexcept
{
    // Equal keys mean equal sizes, so the tails are cut without a bounds check that could throw.
    return key == knownKey
           && (key.size <= 8 || std::string_view (name.data() + 8, key.size - 8) == std::string_view (known.data() + 8, key.size - 8));
}
} // namespace tonvik
