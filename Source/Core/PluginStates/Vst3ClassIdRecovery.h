#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** The 16 bytes of a VST3 class id in stored order. */
using Vst3ClassIdBytes = std::array<std::uint8_t, 16>;

/** ((w0 * 31 + w1) * 31 + w2) * 31 + w3 over the four big-endian words, wrapping at 32 bits. */
std::uint32_t classIdWordHash (const Vst3ClassIdBytes& id) noexcept;

/** h = h * 31 + byte over the bytes taken as signed, wrapping at 32 bits; in stored order or in
    GUID order (bytes 3, 2, 1, 0, 5, 4, 7, 6, then 8 to 15). */
std::uint32_t classIdByteHash (const Vst3ClassIdBytes& id, bool guidOrder) noexcept;

/** The VST3 class id, as 32 upper-case hexadecimal digits, of the one id of the two families
    hosts derive mechanically whose word hash is `wordHashText` (1 to 8 hexadecimal digits, not
    0) and whose byte hash, in either order, is `byteHashText` (1 to 8 hexadecimal digits):
    "VST", four printable bytes and the name's first nine bytes in lower case (wrapped VST2
    plugins), or AB CD EF 01 91 82 FA EB, four letters or digits and four printable bytes
    (JUCE-built plugins). Nothing when the texts are malformed or no id or more than one fits. */
std::optional<std::string> recoverVst3ClassId (std::string_view byteHashText, std::string_view wordHashText,
                                               std::string_view name);
} // namespace tonvik
