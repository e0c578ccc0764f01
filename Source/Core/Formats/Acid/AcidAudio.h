#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Acid/AcidClips.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What the scan found for one audio reference. */
struct AcidAudioResolution
{
    /** Empty when no file was found. */
    std::string path;
    std::optional<AudioHeader> header;
    /** The file is an entry of the project's ".acd-zip". */
    bool inArchive = false;
};

/** The paths to try for a stored audio path, in order: the path itself when absolute, then its
    file name in `folder` (or bare, for a relative path without a folder). None for an ending
    that is no audio file. */
std::vector<std::string> acidAudioCandidates (std::string path, const std::string& folder, bool driveLettersAbsolute);

/** Adds "Audio" with its "File" to each resolved clip; the clips left silent become one finding.
    Returns an error text, empty on success. */
std::string applyAcidAudio (const std::vector<AcidAudioReference>& references, const std::vector<AcidAudioResolution>& resolutions,
                            XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik
