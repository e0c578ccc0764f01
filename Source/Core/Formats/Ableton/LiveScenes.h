#pragma once

#include "Core/Data/XmlNode.h"

#include <string>
#include <vector>

namespace tonvik
{
/** The set's scenes, in whichever of Live's two layouts it holds them: the "Scene" children of
    "SceneNames" (older) or of "Scenes" (newer). Refuses a set that fills both. */
std::string sourceScenes (const XmlNode* liveSet, std::vector<const XmlNode*>& scenes);

/** One "Scene" element per scene of the set ("als_scene_" + position, name, colour) with an
    empty "Lanes" that the session passes fill. Returns "both scene paths are present" for a
    set that uses both layouts, else the empty text. */
std::string readScenes (const XmlNode& liveSet, std::vector<XmlNode>& scenes);
} // namespace tonvik
