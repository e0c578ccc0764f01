#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace tonvik
{
/** True for the characters XML 1.0 allows: tab, line feed, carriage return, U+0020 to U+D7FF,
    U+E000 to U+FFFD and U+10000 to U+10FFFF. */
constexpr bool isXmlCharacter (std::uint32_t c) noexcept
{
    return c == 0x9 || c == 0xA || c == 0xD
        || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

/** One reference at the start of a text that begins with '&'. */
struct XmlReference
{
    std::size_t length = 0;      ///< bytes from '&' to ';'; 0 when the text holds no accepted reference
    std::uint32_t character = 0; ///< what the reference stands for
    bool upperCaseHex = false;   ///< written "&#X...;", which the parser leaves as it stands
};

/** Reads one of the five predefined entities or a character reference ("&#" decimal digits
    ";" or "&#x" / "&#X" hexadecimal digits ";") to an XML character at the start of `rest`. */
XmlReference readXmlReference (std::string_view rest) noexcept;

/** True when `text` holds nothing but space, tab, line feed and carriage return. */
bool isXmlBlank (std::string_view text) noexcept;

/** True when two of the attributes carry the same name. `seen` is scratch space that the caller
    keeps between elements, so that a hostile file of thousands of attributes stays linear. */
template <typename Attributes, typename NameOf>
bool repeatsAName (const Attributes& attributes, NameOf nameOf, std::unordered_set<std::string_view>& seen)
{
    // A linear search keeps the common few attributes cheap.
    constexpr std::size_t linearSearchLimit = 32;
    const auto count = attributes.size();

    if (count > linearSearchLimit)
    {
        seen.clear();
        for (const auto& attribute : attributes)
            if (! seen.insert (nameOf (attribute)).second)
                return true;
        return false;
    }

    for (std::size_t i = 1; i < count; ++i)
    {
        const std::string_view name = nameOf (attributes[i]);
        for (std::size_t k = 0; k < i; ++k)
        {
            const std::string_view other = nameOf (attributes[k]);
            // The length and the first byte settle most comparisons without a call.
            if (other.size() == name.size() && (name.empty() || other[0] == name[0]) && other == name)
                return true;
        }
    }
    return false;
}
} // namespace tonvik
