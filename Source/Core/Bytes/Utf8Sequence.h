#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Decodes the one UTF-8 sequence that starts at `bytes` (of which `available` bytes may be
    read, at least 1) into `codePoint`, and returns its length, 1 to 4.

    Returns 0, leaving `codePoint` unspecified, for what strict UTF-8 does not allow: a byte that
    cannot begin a sequence, a sequence cut off by the end, a bad continuation byte, an over-long
    form, a surrogate (U+D800 to U+DFFF) or a value above U+10FFFF.
*/
std::size_t decodeUtf8Sequence (const unsigned char* bytes, std::size_t available, std::uint32_t& codePoint) noexcept;

/** Appends the UTF-8 form of a code point below 0x110000 that is no surrogate. */
void appendUtf8Sequence (std::string& text, std::uint32_t codePoint);

/** `text` with each byte that is not part of a strict UTF-8 sequence written as "\xNN" (two
    upper-case hex digits), so that raw bytes of a file name or a file can be shown and stored
    as text. Valid text passes unchanged. */
std::string escapeInvalidUtf8 (std::string_view text);

/** The UTF-16 code units of `text`, a pair of surrogates for a code point above U+FFFF; a byte
    that starts no valid sequence stands for U+FFFD. */
std::vector<std::uint16_t> utf16Units (std::string_view text);

/** True when every byte of `text` belongs to a strict UTF-8 sequence. */
bool isValidUtf8 (std::string_view text) noexcept;
} // namespace tonvik
