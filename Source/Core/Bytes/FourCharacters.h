#pragma once

#include <cstdint>
#include <string>

namespace tonvik
{
/** A four-character code as text, its highest byte first; a byte outside printable ASCII
    becomes "?". */
std::string fourCharacters (std::uint32_t code);
} // namespace tonvik
