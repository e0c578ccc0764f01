#include "Core/Formats/ProTools/ProToolsAudio.h"

#include "Core/Music/ArrangementLanes.h"

namespace tonvik
{
std::vector<ProToolsAudioResolution> resolveProToolsAudio (const std::vector<ProToolsAudioReference>& references,
                                                           const std::vector<ProToolsAudioFile>& audioFiles,
                                                           const std::vector<ProToolsDiskFile>& diskFiles)
{
    std::vector<ProToolsAudioResolution> resolutions;
    resolutions.reserve (references.size());
    for (const auto& reference : references)
    {
        auto& resolution = resolutions.emplace_back();
        if (reference.audioFile >= audioFiles.size() || ! audioFiles[reference.audioFile].name)
            continue;
        const auto& name = *audioFiles[reference.audioFile].name;
        for (const auto& disk : diskFiles)
        {
            if (disk.name == name)
            {
                resolution.path = disk.path;
                break;
            }
        }
    }
    return resolutions;
}

std::string applyProToolsAudio (const std::vector<ProToolsAudioReference>& references,
                                const std::vector<ProToolsAudioResolution>& resolutions, const std::vector<ProToolsAudioFile>&,
                                std::optional<double>, XmlNode& project, std::vector<ImportFinding>&)
{
    if (references.size() != resolutions.size())
        return "audio references and resolutions differ";
    return missingAudioClip (project, references);
}
} // namespace tonvik
