#pragma once

#include <cstddef>
#include <string>

namespace tonvik
{
/** The most bytes a name from safeFileName holds. File systems take 255 bytes (NTFS 255 UTF-16
    units); the writers add up to about 90 more to a name (" - " and a format's name, numbers
    that make it unique, a temporary file's suffix), so this leaves them room. */
inline constexpr std::size_t maximumSafeFileNameBytes = 160;

/** The one step every name goes through before it becomes a file or folder name: the result is
    a plain name inside whatever folder it is put in, on Linux, Windows and macOS alike.
    - each of \ / : * ? " < > |, a control character (below U+0020, or U+007F) and a byte of
      invalid UTF-8 becomes "_", and so does a leading "~" (which path functions take for a home
      folder);
    - trailing white space, dots and blanks go, so "." and ".." leave nothing;
    - a name longer than maximumSafeFileNameBytes is cut at a character boundary, keeping its
      extension (the text from the last dot, when it is short and not the first character);
    - a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9 in any letter case) gets "_"
      after its base name, the text before the last dot unless that dot comes first.
    An empty result gives `fallback` unchanged, which the caller keeps plain. */
std::string safeFileName (const std::string& name, const std::string& fallback);
} // namespace tonvik
