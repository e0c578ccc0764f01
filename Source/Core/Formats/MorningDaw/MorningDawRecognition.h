#pragma once

#include "Core/Data/JsonValue.h"

#include <cstddef>
#include <optional>

namespace tonvik
{
/** The root object when the bytes are one JSON value whose root has "format" exactly
    "mdproject" and an integer "version"; nothing otherwise. The reader and the scan's skip rule
    both decide here, so they never disagree. Pure; never throws for bad input. */
std::optional<JsonValue> parseMorningDaw (const char* text, std::size_t size);

/** True when parseMorningDaw gives a root. */
bool looksLikeMorningDaw (const char* text, std::size_t size);
} // namespace tonvik
