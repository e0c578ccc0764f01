#pragma once

#include <optional>
#include <string>

namespace tonvik
{
/** A time signature part an export can write: a finite whole number from 1 to 2147483647. */
bool isWholeSignaturePart (const std::optional<std::string>& text);
} // namespace tonvik
