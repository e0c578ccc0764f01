#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tonvik
{
/** The UTF-8 text of `length` Windows-1252 bytes, every byte one character, zero bytes
    included (callers cut fixed fields to their text first). The five bytes the code page leaves
    undefined become U+FFFD. Never fails; the result is always valid UTF-8. */
std::string cp1252ToUtf8 (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
