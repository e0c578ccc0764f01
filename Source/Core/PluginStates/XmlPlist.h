#pragma once

#include "Core/Data/BinaryPlist.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tonvik
{
/** Reads an XML property list into the tree readBinaryPlist builds, so that callers read either
    form alike. The value is the one element inside "plist" (or the document element itself):
    "dict" (a "key" before each value; the first of repeated keys is found), "array", "string",
    "integer" (decimal or "0x" hexadecimal, within signed 64 bits), "real" (finite), "true",
    "false" and "data" (base64). Text is kept byte for byte, line ends included.
    Refused, with an English error beginning with "property list": text that is no XML, dates
    and other elements, a malformed value, nesting past maxBinaryPlistDepth, more than
    maxBinaryPlistObjects objects and more than maxBinaryPlistContentBytes of strings and data.
    Pure and thread-safe; never throws for bad input. */
BinaryPlistRead readXmlPlist (std::string_view text);

/** A property list in either form: binary when it begins with "bplist00", else XML. */
BinaryPlistRead readPropertyList (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
