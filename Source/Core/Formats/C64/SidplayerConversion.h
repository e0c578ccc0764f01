#pragma once

#include "Core/Formats/C64/SidplayerVoice.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>

namespace tonvik
{
struct SidplayerConversion
{
    /** The "Project" tree; absent when no voice has notes. */
    std::optional<XmlNode> project;
    /** Empty without a project. */
    std::vector<ImportFinding> findings;
};

/** One track and clip per voice with notes, the starting tempo and the measure numbers as
    markers. Voices from the fourth on (a stereo song's second file) are placed again on the
    tempo commands of the first three, which are the ones the song plays by. */
SidplayerConversion convertSidplayer (const std::vector<SidplayerVoice>& voices);
} // namespace tonvik
