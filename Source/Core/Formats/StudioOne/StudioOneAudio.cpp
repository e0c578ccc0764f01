#include "Core/Formats/StudioOne/StudioOneAudio.h"

#include "Core/Audio/AudioMismatchTexts.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <map>

namespace tonvik
{
namespace
{
const StudioOneAudioEvent* eventOf (const StudioOneAudioReference& reference, const StudioOneDocument& document)
{
    if (reference.trackIndex >= document.tracks.size())
        return nullptr;
    const auto& events = document.tracks[reference.trackIndex].audioEvents;
    return reference.eventIndex < events.size() ? &events[reference.eventIndex] : nullptr;
}

const StudioOneAudioClip* clipOf (const StudioOneAudioEvent& event, const StudioOneDocument& document)
{
    return event.audioClipIndex && *event.audioClipIndex < document.audioClips.size() ? &document.audioClips[*event.audioClipIndex]
                                                                                      : nullptr;
}

/** Why the event's audio cannot be attached as it is; nothing when it can. */
const char* reasonAgainst (const StudioOneTrack& track, const StudioOneAudioEvent& event, const StudioOneAudioClip* clip,
                           const StudioOneAudioResolution& resolution)
{
    if (clip == nullptr)
        return "Clip fehlt im Medienpool";
    if (event.speed != 1 || event.transpose != 0 || event.tune != 0)
        return "Tonhoehe oder Tempo veraendert";
    if (clip->bendMarkers)
        return "Audio Bend";
    if (event.loop)
        return "Schleife";
    if (event.timeFormat == "2"
        && ! (track.tempoFollow == "2" && clip->tempoSegments.size() == 1 && clip->tempoSegments.front().first == 0
              && clip->tempoSegments.front().second > 0 && clip->tempoApproved == "1"))
        return "Clip-Tempo unklar";
    if (event.timeFormat == "0" && event.offset != 0)
        return "Versatz in Sekunden ungeprueft";
    if (clip->url.compare (0, 8, "file:///") != 0)
        return "Datei nicht im Song-Ordner";
    if (resolution.path.empty())
        return "Datei nicht gefunden";
    const auto& header = resolution.header;
    if (! header || header->sampleRate < 1 || header->frames < 1 || header->channels < 1)
        return "Kopf nicht lesbar";
    if (! clip->sampleRate || ! clip->frameCount || ! clip->channelCount || static_cast<std::uint64_t> (*clip->sampleRate) != header->sampleRate
        || static_cast<std::uint64_t> (*clip->frameCount) != header->frames || *clip->channelCount != header->channels)
        return "Datei passt nicht zum Song";
    return nullptr;
}
} // namespace

std::vector<StudioOneAudioResolution> resolveStudioOneAudio (const std::vector<StudioOneAudioReference>& references,
                                                             const StudioOneDocument& document,
                                                             const std::vector<StudioOneDiskFile>& diskFiles)
{
    std::vector<StudioOneAudioResolution> resolutions;
    resolutions.reserve (references.size());
    for (const auto& reference : references)
    {
        StudioOneAudioResolution resolution;
        const auto* event = eventOf (reference, document);
        if (const auto* clip = event != nullptr ? clipOf (*event, document) : nullptr)
        {
            const auto slash = clip->url.rfind ('/');
            const auto name = slash == std::string::npos ? clip->url : clip->url.substr (slash + 1);
            for (const auto& file : diskFiles)
                if (file.name == name)
                {
                    resolution.path = file.path;
                    break;
                }
        }
        resolutions.push_back (std::move (resolution));
    }
    return resolutions;
}

std::string applyStudioOneAudio (const std::vector<StudioOneAudioReference>& references,
                                 const std::vector<StudioOneAudioResolution>& resolutions, const StudioOneDocument& document,
                                 XmlNode& projectTree, std::vector<ImportFinding>& findings)
{
    if (references.size() != resolutions.size())
        return audioMismatch::studioOne;
    XmlNode* lanes = nullptr;
    for (auto& arrangement : projectTree.children)
        if (arrangement.name == "Arrangement")
            for (auto& child : arrangement.children)
                if (child.name == "Lanes")
                    lanes = &child;
    if (! references.empty() && lanes == nullptr)
        return "Studio One: audio lanes are missing";

    std::map<std::string, std::int64_t> reasons;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        const auto& resolution = resolutions[i];
        if (reference.clipsIndex >= lanes->children.size() || reference.clipIndex >= lanes->children[reference.clipsIndex].children.size())
            return "Studio One: audio clip is missing";
        if (reference.trackIndex >= document.tracks.size())
            return "Studio One: audio track is missing";
        const auto* event = eventOf (reference, document);
        if (event == nullptr)
            return "Studio One: audio event is missing";
        auto& clipElement = lanes->children[reference.clipsIndex].children[reference.clipIndex];
        const auto* clip = clipOf (*event, document);
        if (const auto* reason = reasonAgainst (document.tracks[reference.trackIndex], *event, clip, resolution))
        {
            ++reasons[reason];
            continue;
        }
        const auto& header = *resolution.header;
        const auto duration = static_cast<double> (header.frames) / static_cast<double> (header.sampleRate);
        const auto durationText = shortestNumberText (duration, true);
        if (! durationText)
        {
            ++reasons["Kopf nicht lesbar"];
            continue;
        }
        auto audio = xmlElement ("Audio", { { "duration", *durationText }, { "sampleRate", std::to_string (header.sampleRate) },
                                            { "channels", std::to_string (header.channels) } },
                                 { xmlElement ("File", { { "path", resolution.path }, { "external", "true" } }) });
        if (event->timeFormat != "2")
        {
            clipElement.children.push_back (std::move (audio));
            continue;
        }
        const auto secondsPerBeat = clip->tempoSegments.front().second;
        const auto beats = std::max (event->offset + event->length, duration / secondsPerBeat);
        const auto beatsText = shortestNumberText (beats, true);
        const auto secondsText = shortestNumberText (secondsPerBeat * beats, true);
        if (! beatsText || ! secondsText)
        {
            ++reasons["Kopf nicht lesbar"];
            continue;
        }
        clipElement.children.push_back (xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } },
                                                    { xmlElement ("Warp", { { "time", "0" }, { "contentTime", "0" } }),
                                                      xmlElement ("Warp", { { "time", *beatsText }, { "contentTime", *secondsText } }),
                                                      std::move (audio) }));
    }
    if (! reasons.empty())
    {
        std::string text;
        std::int64_t total = 0;
        for (const auto& [reason, count] : reasons)
        {
            text += (text.empty() ? "" : "; ") + reason + ": " + std::to_string (count);
            total += count;
        }
        findings.push_back ({ tonvik::finding ("studioone_audio_ohne_tonquelle"), text, total });
    }
    return {};
}
} // namespace tonvik
