#pragma once

#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik::mpc
{
/** The text of the first child element named exactly `name`; nothing when there is none. */
std::optional<std::string> childText (const XmlNode& element, std::string_view name);

/** A text of 1 to 6 decimal digits as its value; anything else is unreadable. */
std::optional<std::int32_t> shortNumber (std::string_view text);
} // namespace tonvik::mpc
