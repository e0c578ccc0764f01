#include "Core/Formats/DigitalPerformer/DpAudio.h"

#include "Core/Audio/AudioMismatchTexts.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Audio/ExternalAudio.h"
#include "Core/Findings/FindingTally.h"

namespace tonvik
{
namespace
{
bool usable (const DpAudioResolution& resolution)
{
    const auto& header = resolution.header;
    return ! resolution.path.empty() && header && header->frames > 0 && header->sampleRate > 0 && header->channels > 0;
}
} // namespace

std::string applyDpAudio (const std::vector<DpConversion::AudioReference>& references, const std::vector<DpAudioResolution>& resolutions,
                          XmlNode& project, std::vector<ImportFinding>& findings)
{
    if (references.size() != resolutions.size())
        return audioMismatch::digitalPerformer;
    std::int64_t missing = 0;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& places = references[i].places;
        if (! usable (resolutions[i]))
        {
            missing += static_cast<std::int64_t> (places.size());
            continue;
        }
        for (const auto& place : places)
            if (auto* clip = arrangementClip (project, place.lane, place.clip))
                clip->children.push_back (externalAudioElement (resolutions[i].path, *resolutions[i].header));
    }
    appendCountFinding (findings, tonvik::finding ("md_audio_ohne_datei"), missing);
    return {};
}
} // namespace tonvik
