#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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
    const auto headBytes = name.size() < 8 ? name.size() : std::size_t (8);
    for (std::size_t i = 0; i < headBytes; ++i)
        key.head |= std::uint64_t (static_cast<unsigned char> (name[i])) << (8 * i);
    return key;
}

/** True when `name`, whose key is `key`, is exactly `known`, whose key is `knownKey`. */
constexpr bool sameName (NameKey key, std::string_view name, NameKey knownKey, std::string_view known) noexcept
{
    return key == knownKey && (key.size <= 8 || name.substr (8) == known.substr (8));
}
} // namespace tonvik
