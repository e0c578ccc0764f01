#pragma once

#include <string>

namespace tonvik
{
/** A name that serves as a file or folder name on Windows and macOS alike: each of
    \ / : * ? " < > | becomes "_", trailing white space and then trailing dots and blanks go,
    and a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9 in any letter case) gets
    "_" after its base name, the text before the last dot unless that dot comes first.
    An empty result gives `fallback` unchanged. Every other byte passes as it is. */
std::string windowsSafeFileName (const std::string& name, const std::string& fallback);
} // namespace tonvik
