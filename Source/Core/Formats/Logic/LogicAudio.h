#pragma once

#include "Core/AudioFiles/AudioHeader.h"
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

/** Joins the found files with the regions' clips: a clip whose file was found with a usable
    header (frames, rate and channels above 0) gets its "Audio" element; the others stay silent
    and are counted in the finding logic_audio_ohne_tonquelle. Errors: "audio references and
    resolutions differ", "audio lanes are missing" or "audio clip is missing"; empty on success. */
std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik::logic
