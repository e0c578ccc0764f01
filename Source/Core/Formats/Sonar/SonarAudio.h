#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Sonar/SonarConversion.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What the scan found for one audio reference. A path means found; no path and no header, no
    file; no path with a header (an empty one), several files fitted. */
struct SonarAudioResolution
{
    std::string path;
    std::optional<AudioHeader> header;
};

/** Writes the found files into the converted tree: each clip's position in its source and an
    "Audio" element with its file; a piece of a piece list gets its window recomputed from the
    file's rate, and pieces that cannot be placed are removed. Missing, ambiguous and unreadable
    sources are counted as findings. Returns an error text, empty on success, when the
    resolutions do not answer the references or a reference names no clip of the tree. */
std::string applySonarAudio (const std::vector<SonarAudioReference>& references, const std::vector<SonarAudioResolution>& resolutions,
                             XmlNode& project, std::vector<ImportFinding>& findings);

namespace sonar
{
/** The clip's offset in its source as text when it is known and lies inside both the file and
    the clip; empty otherwise. */
std::string offsetText (const SonarAudioReference& reference, double fileSeconds);
} // namespace sonar
} // namespace tonvik
