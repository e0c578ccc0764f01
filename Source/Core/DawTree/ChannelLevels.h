#pragma once

#include "Core/DawTree/DawNode.h"

#include <optional>
#include <string>

namespace tonvik::tomodel
{
/** The channel's linear gain as a plain number text, from its first Volume child in "linear"
    (0 or more) or "decibel". Nothing when the level is missing, automated, unreadable, in
    another unit or not finite. */
std::optional<std::string> channelVolume (const DawNode& channel);

/** The channel's pan 0 to 1 as a plain number text, from its first Pan child in "normalized".
    Nothing when it is missing, automated, unreadable, in another unit or outside 0 to 1. */
std::optional<std::string> channelPan (const DawNode& channel);
} // namespace tonvik::tomodel
