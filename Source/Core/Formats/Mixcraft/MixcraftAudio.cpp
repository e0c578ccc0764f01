#include "Core/Formats/Mixcraft/MixcraftAudio.h"

#include "Core/Audio/AudioMismatchTexts.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik
{
std::string applyMixcraftAudio (const std::vector<MixcraftConversion::AudioReference>& references,
                                const std::vector<MixcraftAudioResolution>& resolutions, XmlNode& project,
                                std::vector<ImportFinding>& findings)
{
    if (references.size() != resolutions.size())
        return audioMismatch::mixcraft;

    auto* lanes = arrangementLanes (project);
    if (references.empty())
        return {};
    if (lanes == nullptr)
        return "Mixcraft audio lanes missing";

    std::int64_t noSource = 0;
    std::int64_t ambiguous = 0;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        const auto& resolution = resolutions[i];
        if (reference.laneIndex >= lanes->children.size() || reference.clipIndex >= lanes->children[reference.laneIndex].children.size())
            return "Mixcraft audio clip missing";
        auto& clip = lanes->children[reference.laneIndex].children[reference.clipIndex];

        if (resolution.ambiguous)
        {
            ++ambiguous;
            continue;
        }
        const auto* header = resolution.header ? &*resolution.header : nullptr;
        if (resolution.path.empty() || header == nullptr || header->sampleRate == 0 || header->frames == 0 || header->channels <= 0)
        {
            ++noSource;
            continue;
        }

        const auto* loopEnd = clip.findAttribute ("loopEnd");
        if (loopEnd == nullptr)
            return "Mixcraft audio clip has no loopEnd";
        auto file = xmlElement ("File", { { "path", resolution.path }, { "external", "true" } });
        auto audio = xmlElement ("Audio",
                                 { { "duration", numberAttributeText (static_cast<double> (header->frames) / static_cast<double> (header->sampleRate)) },
                                   { "sampleRate", std::to_string (header->sampleRate) },
                                   { "channels", std::to_string (header->channels) } });
        audio.children.push_back (std::move (file));
        auto warps = xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } });
        warps.children.push_back (xmlElement ("Warp", { { "time", "0" }, { "contentTime", "0" } }));
        warps.children.push_back (xmlElement ("Warp", { { "time", *loopEnd }, { "contentTime", numberAttributeText (reference.lengthMs / 1000.0) } }));
        warps.children.push_back (std::move (audio));
        clip.children.push_back (std::move (warps));
    }

    appendCountFinding (findings, tonvik::finding ("mixcraft_audio_ohne_tonquelle"), noSource);
    appendCountFinding (findings, tonvik::finding ("mixcraft_audio_mehrdeutig"), ambiguous);
    return {};
}
} // namespace tonvik
