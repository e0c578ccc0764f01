#pragma once

#include "Core/Formats/Bitwig/AudioFiles.h"
#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>

namespace tonvik::bitwig
{
/** An audio clip (class 238) with its play start and loop, and in "Clips" one inner "Clip" per
    audio event: "Audio" for an event played as recorded, "Warps" and "Audio" for one stretched
    to the tempo, no content for one that cannot sound (counted by reason in the context).
    Nothing for a clip without a position. `slotId` is empty in the arrangement. */
std::optional<XmlNode> audioClipNode (const BwDocument& document, const BwObject& clip, const std::string& trackId,
                                      const std::string& slotId, AudioContext& context);
} // namespace tonvik::bitwig
