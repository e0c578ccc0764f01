#pragma once

#include "Core/Formats/MorningDaw/MdDocument.h"
#include "Core/Data/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  Typed access to the members of a MorningDAW JSON object. Each reader takes a possibly null
    value and gives nothing when it is null or not an object; a key given twice in one object
    counts as missing. */
namespace tonvik
{
/** The member's value, or null. */
const JsonValue* mdField (const JsonValue* value, std::string_view key) noexcept;

/** The member as an integer (digits only: "1.0" and "1e3" are none). */
std::optional<std::int64_t> mdInteger (const JsonValue* value, std::string_view key) noexcept;

/** The member as a finite number. */
std::optional<double> mdNumber (const JsonValue* value, std::string_view key) noexcept;

/** The member's string when it is at most `maxBytes` long and holds no control byte (below
    0x20, or 0x7F); tab, line feed and carriage return pass when `allowLineBreaks`. */
std::optional<std::string> mdText (const JsonValue* value, std::string_view key, std::size_t maxBytes, bool allowLineBreaks);

/** The member's array items; null when the member is missing or no array. */
const std::vector<JsonValue>* mdList (const JsonValue* value, std::string_view key) noexcept;

/** A colour member holding 0xFFBBGGRR as "#rrggbb". Missing or 0: none, not counted; any other
    value that is not such an integer below 2^32 with the top byte 0xFF: none, counted. */
std::optional<std::string> readMdColor (const JsonValue* object, std::string_view key, MdCounts& counts);

namespace morningdaw
{
/** mdText's result; empty when the key is missing, and empty and counted when it is not valid. */
std::string readText (const JsonValue* value, std::string_view key, std::size_t maxBytes, bool allowLineBreaks, MdCounts& counts);
} // namespace morningdaw
} // namespace tonvik
