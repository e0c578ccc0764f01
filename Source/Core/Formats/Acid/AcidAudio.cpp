#include "Core/Formats/Acid/AcidAudio.h"

#include "Core/Audio/AudioMismatchTexts.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::array<std::string_view, 8> kAudioEndings { "wav", "wave", "aif", "aiff", "aifc", "flac", "ogg", "mp3" };

std::string lowerEnding (const std::string& path)
{
    const auto dot = path.rfind ('.');
    std::string ending = dot == std::string::npos ? std::string() : path.substr (dot + 1);
    for (auto& c : ending)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    return ending;
}
} // namespace

std::vector<std::string> acidAudioCandidates (std::string path, const std::string& folder, bool driveLettersAbsolute)
{
    std::replace (path.begin(), path.end(), '\\', '/');
    std::vector<std::string> candidates;
    if (path.empty())
        return candidates;
    const auto ending = lowerEnding (path);
    if (std::find (kAudioEndings.begin(), kAudioEndings.end(), ending) == kAudioEndings.end())
        return candidates;
    const bool absolute = path.front() == '/' || (driveLettersAbsolute && path.size() >= 2 && path[1] == ':');
    if (absolute)
        candidates.push_back (path);
    const auto slash = path.rfind ('/');
    const auto base = slash == std::string::npos ? path : path.substr (slash + 1);
    if (base.empty())
        return candidates;
    if (! folder.empty())
        candidates.push_back (folder + "/" + base);
    else if (! absolute)
        candidates.push_back (base);
    return candidates;
}

std::string applyAcidAudio (const std::vector<AcidAudioReference>& references, const std::vector<AcidAudioResolution>& resolutions,
                            XmlNode& project, std::vector<ImportFinding>& findings)
{
    if (references.size() != resolutions.size())
        return audioMismatch::acid;
    auto* lanes = arrangementLanes (project);
    if (! references.empty() && lanes == nullptr)
        return "ACID audio lanes are missing";

    std::int64_t notFound = 0, unreadable = 0;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        if (reference.lane >= lanes->children.size() || reference.clip >= lanes->children[reference.lane].children.size())
            return "ACID audio clip is missing";
        auto& clip = lanes->children[reference.lane].children[reference.clip];
        const auto& resolution = resolutions[i];
        if (resolution.path.empty())
        {
            ++notFound;
            continue;
        }
        const auto& header = resolution.header;
        if (! header || header->sampleRate == 0 || header->frames == 0 || header->channels <= 0)
        {
            ++unreadable;
            continue;
        }
        const auto duration = shortestNumberText (static_cast<double> (header->frames) / static_cast<double> (header->sampleRate), false);
        if (! duration)
        {
            ++unreadable;
            continue;
        }
        AttributeList file { { "path", resolution.path } };
        if (! resolution.inArchive)
            file.emplace_back ("external", "true");
        clip.children.push_back (xmlElement ("Audio",
                                             { { "duration", *duration },
                                               { "sampleRate", std::to_string (header->sampleRate) },
                                               { "channels", std::to_string (header->channels) } },
                                             { xmlElement ("File", std::move (file)) }));
    }
    if (const auto silent = notFound + unreadable; silent > 0)
        findings.push_back ({ tonvik::finding ("acid_audio_ohne_tonquelle"),
                              "Datei nicht gefunden: " + std::to_string (notFound) + "; Kopf nicht lesbar: " + std::to_string (unreadable),
                              silent });
    return {};
}
} // namespace tonvik
