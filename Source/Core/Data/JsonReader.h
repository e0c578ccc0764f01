#pragma once

#include "Core/Data/JsonValue.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tonvik
{
/** Arrays and objects readJson accepts inside one another (the outermost counts as one). */
inline constexpr int maxJsonNesting = 256;

/** What readJson returns. */
struct JsonRead
{
    /** The document's top value; present exactly on success. */
    std::optional<JsonValue> value;

    /** Empty on success; otherwise the German reason, " an Stelle " and the byte offset
        (from 0) at which reading stopped, in decimal.
    */
    std::string error;
};

/** Parses `length` bytes of `text` as exactly one JSON value (RFC 8259 only, surrounded by
    nothing but blanks, tabs, line feeds and carriage returns). Strings must be valid UTF-8 and
    may not escape lone surrogates. Pure and thread-safe; never throws for bad input
    (running out of memory is not turned into a text).
*/
JsonRead readJson (const char* text, std::size_t length);
} // namespace tonvik
