#pragma once

#include <cstddef>

namespace tonvik
{
/** True when the bytes are one JSON value whose root object has "format" exactly "mdproject"
    and an integer "version". Pure; never throws for bad input. */
bool looksLikeMorningDaw (const char* text, std::size_t size);
} // namespace tonvik
