#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Model/Project.h"

#include <vector>

namespace tonvik::tomodel
{
/** Lists what the model leaves behind outside the converted clips: every unsupported text of
    the check, and every Notes or Audio content that no converted clip holds ("Inhalt ohne
    Verwendung"), each with the scene and track in effect. `outerClips` are the clip elements
    that became outer clips, compared by identity; nothing at or below them is listed. */
void addNotCaptured (Project& project, const DawNode& root, const std::vector<const DawNode*>& outerClips);
} // namespace tonvik::tomodel
