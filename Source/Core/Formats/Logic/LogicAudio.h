#pragma once

#include "Core/Audio/AudioHeader.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik::logic
{
/** What the scan found for one audio reference. */
struct AudioResolution
{
    /** Empty when no file was found. */
    std::string path;
    std::optional<AudioHeader> header;
};

/** Joins the found files with the regions of the tree. Until the regions are decoded this only
    checks that every reference names a clip of the tree: "audio references and resolutions
    differ", "audio lanes are missing" or "audio clip is missing"; empty when they do. */
std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik::logic
