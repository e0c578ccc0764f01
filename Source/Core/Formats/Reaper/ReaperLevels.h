#pragma once

#include "Core/Formats/Reaper/ReaperText.h"
#include "Core/Data/XmlNode.h"

#include <vector>

namespace tonvik::reaper
{
/** The channel's "Volume" ("linear" gain) and "Pan" ("normalized", -1..1 as 0..1) from the
    track's "VOLPAN" line, in that order, each left out when unreadable, out of range or
    driven by an envelope with points. A pan mode of 6 (on the track, else on the project's
    `root`) has no pan. */
std::vector<XmlNode> mixNodes (const Token& track, const Token& root);

/** True exactly when the track's "MAINSEND" value 0 is "1": its output goes to its folder. */
bool sendsToParent (const Token& track) noexcept;
} // namespace tonvik::reaper
