#pragma once

#include <string>

namespace tonvik
{
/** The value 0 to 15 of a hexadecimal digit in either letter case; -1 for any other character. */
constexpr int hexDigitValue (char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;

    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    return -1;
}

/** Appends a byte as two upper-case hexadecimal digits, the high one first. */
inline void appendHexByte (std::string& out, unsigned char byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}
} // namespace tonvik
