#include "Core/Formats/ProTools/ProToolsAudio.h"

#include "Core/Audio/AudioMismatchTexts.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Audio/ExternalAudio.h"
#include "Core/Bytes/NumberText.h"

#include <array>

namespace tonvik
{
namespace
{
/** Why a clip stays silent, in the order the finding names them. */
enum Silence
{
    notFound,
    outsideAudioFiles,
    headerUnreadable,
    rangeOutsideFile,
    lengthDiffers,
    rateDiffers,
    silenceKinds
};

constexpr std::array<const char*, silenceKinds> silenceWords { "nicht gefunden", "ausserhalb von Audio Files", "Kopf nicht lesbar",
                                                               "Bereich ausserhalb der Datei", "Laenge passt nicht zur Sitzung",
                                                               "andere Abtastrate" };

double attributeSeconds (const XmlNode& clip, const char* name)
{
    const auto* text = clip.findAttribute (name);
    return text != nullptr ? readFiniteDouble (*text).value_or (0) : 0;
}

std::optional<Silence> silenceOf (const ProToolsAudioResolution& resolution, const ProToolsAudioFile* file,
                                  std::optional<double> sampleRate, const XmlNode& clip)
{
    if (resolution.path.empty())
        return file != nullptr && ! file->inAudioFiles ? outsideAudioFiles : notFound;
    const auto& header = resolution.header;
    if (! header || header->sampleRate == 0 || header->frames == 0 || header->channels <= 0)
        return headerUnreadable;
    const auto rate = static_cast<double> (header->sampleRate);
    // Half a frame of rounding in the clip's seconds still fits.
    const auto end = attributeSeconds (clip, "playStop");
    if (end > (static_cast<double> (header->frames) + 0.5) / rate)
        return rangeOutsideFile;
    if (file != nullptr && file->frames && *file->frames != header->frames)
        return lengthDiffers;
    if (sampleRate && *sampleRate != rate)
        return rateDiffers;
    return std::nullopt;
}
} // namespace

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
                                const std::vector<ProToolsAudioResolution>& resolutions, const std::vector<ProToolsAudioFile>& audioFiles,
                                std::optional<double> sampleRate, XmlNode& project, std::vector<ImportFinding>& findings)
{
    if (references.size() != resolutions.size())
        return audioMismatch::plain;
    if (auto missing = missingAudioClip (project, references); ! missing.empty())
        return missing;

    std::array<std::int64_t, silenceKinds> silent {};
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        auto& clip = *arrangementClip (project, reference.lane, reference.clip);
        const auto* file = reference.audioFile < audioFiles.size() ? &audioFiles[reference.audioFile] : nullptr;
        if (const auto silence = silenceOf (resolutions[i], file, sampleRate, clip))
        {
            ++silent[*silence];
            continue;
        }
        clip.children.push_back (externalAudioElement (resolutions[i].path, *resolutions[i].header));
    }

    std::int64_t total = 0;
    std::string detail;
    for (std::size_t kind = 0; kind < silenceKinds; ++kind)
    {
        if (silent[kind] == 0)
            continue;
        total += silent[kind];
        detail += (detail.empty() ? "" : "; ") + std::string (silenceWords[kind]) + ": " + std::to_string (silent[kind]);
    }
    if (total > 0)
        findings.push_back ({ tonvik::finding ("protools_audio_ohne_tonquelle"), std::move (detail), total });
    return {};
}
} // namespace tonvik
