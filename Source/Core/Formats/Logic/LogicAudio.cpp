#include "Core/Formats/Logic/LogicAudio.h"

#include "Core/Music/ArrangementLanes.h"

namespace tonvik::logic
{
std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>&)
{
    if (references.size() != resolutions.size())
        return "audio references and resolutions differ";
    return missingAudioClip (project, references);
}
} // namespace tonvik::logic
