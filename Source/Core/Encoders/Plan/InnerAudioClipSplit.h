#pragma once

#include "Core/Model/Project.h"

namespace tonvikExport
{
/** Replaces each arrangement clip that only groups several audio clips (no content or notes
    of its own, a window in beats) by one plain clip per inner clip, each with a copy of the
    container's analysis. An inner clip that lies wholly inside the window moves onto the
    timeline at its own place; one that lies wholly outside is dropped; one that crosses the
    window's edge keeps the container's window. Nothing changes when the clip and analysis
    lists differ in length. */
void splitInnerAudioClips (tonvik::Project& project);
} // namespace tonvikExport
