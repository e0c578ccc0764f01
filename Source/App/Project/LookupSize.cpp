/*
 * Lets through the exact text "-1" or plain digits, so other negatives, signs and spaces are
 * refused before any parsing.
 */
#include "App/Project/LookupSize.h"

#include <algorithm>
#include <charconv>

std::optional<std::int64_t> lookupSizeOf (const std::string& text)
{
    if (text == "-1")
        return -1;
    if (text.empty() || ! std::all_of (text.begin(), text.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;

    std::int64_t value = 0;
    // Digits alone can still overflow: 9223372036854775808 is one too many and comes back as an
    // error.
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
