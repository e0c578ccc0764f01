#pragma once

#include "Core/Data/BinaryPlistFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tonvik
{
/** Most XML text binaryPlistToXml writes (128 MiB). */
inline constexpr std::size_t maxPlistXmlBytes = 134217728;

/** Converts a binary property list ("bplist00", 41 bytes to 256 MiB) into XML property-list
    text: the XML and document type declarations, the "plist" element, one object per line
    indented by tabs. Booleans, integers (8-byte ones signed), reals, data, ASCII and UTF-16
    strings, arrays and dictionaries with string keys convert; anything else (null, dates,
    identifiers, sets, 16-byte integers), a cycle, nesting past maxBinaryPlistDepth, more
    objects written than twice the stored count plus 16, or an output past maxPlistXmlBytes
    fails. `xmlOut` is replaced only on success. Pure; never throws for bad input. */
bool binaryPlistToXml (const std::uint8_t* bytes, std::size_t size, std::string& xmlOut);
} // namespace tonvik
