#pragma once

#include "Core/Data/XmlNode.h"

#include <string>
#include <string_view>

namespace tonvik
{
/** Live's colour index as "#rrggbb" (lower-case), for the whole text of a decimal integer from
    0 to 69; the empty text for anything else. */
std::string abletonColour (std::string_view index);

/** The colour of a track, clip or scene: the "Value" of its first "Color" child when that child
    carries one (even if it names no colour), else that of its first "ColorIndex" child. The
    empty text means no colour. */
std::string abletonColourOf (const XmlNode* element);
} // namespace tonvik
