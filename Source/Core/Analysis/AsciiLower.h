#pragma once

#include <string>
#include <string_view>

namespace tonvik
{
/** A copy with only the ASCII capitals A to Z lowered; every other byte, UTF-8 included,
    stays as it is. */
std::string asciiLower (std::string_view text);
} // namespace tonvik
