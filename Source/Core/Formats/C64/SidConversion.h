#pragma once

#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidSongs.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
struct SidConversion
{
    /** Absent when no song played a note. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
};

/** The traced songs as a project: one track per voice and one per voice's drums, the start song
    in the arrangement and a scene for every other song, at two beats per second. Never fails. */
SidConversion convertSid (const PsidFile& file, const SidSongs& songs);
} // namespace tonvik
