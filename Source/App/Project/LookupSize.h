#pragma once

#include <cstdint>
#include <optional>
#include <string>

/** The size part of a sample choice key as a number for the folder search: "-1" (the size
    some projects store for "unknown") is -1, a text of decimal digits only is its value;
    anything else, the empty text and a value past 64 bits included, is none. */
std::optional<std::int64_t> lookupSizeOf (const std::string& text);
