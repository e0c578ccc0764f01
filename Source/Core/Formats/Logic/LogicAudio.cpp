#include "Core/Formats/Logic/LogicAudio.h"

#include "Core/Audio/AudioMismatchTexts.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Audio/ExternalAudio.h"

namespace tonvik::logic
{
std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>& findings)
{
    if (references.size() != resolutions.size())
        return audioMismatch::plain;
    if (auto error = missingAudioClip (project, references); ! error.empty())
        return error;

    std::int64_t notFound = 0, unreadable = 0;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& resolution = resolutions[i];
        const auto& header = resolution.header;
        if (resolution.path.empty())
            ++notFound;
        else if (! header || header->frames == 0 || header->sampleRate == 0 || header->channels <= 0)
            ++unreadable;
        else
            arrangementClip (project, references[i].lane, references[i].clip)->children.push_back (externalAudioElement (resolution.path, *header));
    }
    if (const auto silent = notFound + unreadable; silent > 0)
        findings.push_back ({ tonvik::finding ("logic_audio_ohne_tonquelle"),
                              "Datei nicht gefunden: " + std::to_string (notFound) + "; Kopf nicht lesbar: " + std::to_string (unreadable),
                              silent });
    return {};
}
} // namespace tonvik::logic
