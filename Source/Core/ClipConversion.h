#pragma once

#include "Core/Clip.h"
#include "Core/DawNode.h"
#include "Core/ModelEnums.h"

#include <optional>
#include <string>

namespace tonvik::tomodel
{
/** One clip element as a model clip: its attribute texts unchanged, the unsupported texts of
    its subtree outside nested clips (absent when there are none), and its pieces: notes and
    audio contents, clip points and curves, and the clips of its Clips elements as inner
    clips, at any depth. `timeUnit` is the unit in effect where the clip stands. */
Clip makeClip (const DawNode& clip, Placement placement, const std::string& trackDawId,
               const std::optional<std::string>& sceneDawId, const std::optional<std::string>& slotDawId,
               const std::string& timeUnit);
} // namespace tonvik::tomodel
