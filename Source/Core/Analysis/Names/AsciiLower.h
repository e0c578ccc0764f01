#pragma once

#include <string>
#include <string_view>

namespace tonvik
{
/** The byte lowered when it is an ASCII capital A to Z, else the byte itself. */
constexpr char asciiLowerByte (char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}

/** A copy with only the ASCII capitals A to Z lowered; every other byte, UTF-8 included,
    stays as it is. */
std::string asciiLower (std::string_view text);
} // namespace tonvik
