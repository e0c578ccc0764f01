#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tonvik
{
/** Hashes a text the same whether it comes as a string or a view, so that a map keyed by
    strings can be searched with a view without making a string. */
struct TextHash
{
    using is_transparent = void;

    std::size_t operator() (std::string_view text) const noexcept { return std::hash<std::string_view> {} (text); }
};

/** A map from texts, searched with views. */
template <typename Value>
using TextKeyedMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
} // namespace tonvik
