/*
 * Takes the bytes by shifts of 24 down to 0, so 0x41420043 gives "AB?C".
 */
#include "Core/Bytes/FourCharacters.h"

namespace tonvik
{
std::string fourCharacters (std::uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((code >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}
} // namespace tonvik
