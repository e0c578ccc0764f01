#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Model/Project.h"

#include <string>

namespace tonvik::tomodel
{
/** The Scene children of the first Scenes element, in order; a scene without "id" is reported
    as tonvik::finding ("scene_ohne_id") instead. */
void addScenes (Project& project, const DawNode& root, std::string& findings, bool& first);
} // namespace tonvik::tomodel
