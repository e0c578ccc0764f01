/*
 * Connects the audio clips of a converted Studio One song with files on disk.
 * resolveStudioOneAudio looks up a path for each reference, and applyStudioOneAudio then takes the
 * same references in the same order and hangs audio elements into the lanes of the project tree.
 * The work per clip sits in callbacks that share `event`, `clip` and `clipElement`; locate sets
 * these, so it has to run before the others for each reference. Clips left without audio are
 * tallied by reason and reported together at the end.
 */
#include "Core/Formats/StudioOne/StudioOneAudio.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <algorithm>
#include <map>

namespace tonvik
{
namespace
{
// Null when the track or the event index is out of range, so stale references can be told from
// valid ones.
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

/** Why the event's audio cannot be attached as it is, judged before its file; nothing when
    the file decides. */
const char* reasonAgainst (const StudioOneTrack& track, const StudioOneAudioEvent& event, const StudioOneAudioClip* clip)
{
    // The first test that applies gives the reason, so the order decides what gets reported. The
    // null test has to lead, as later ones read the clip.
    if (clip == nullptr)
        return "Clip fehlt im Medienpool";
    if (event.speed != 1 || event.transpose != 0 || event.tune != 0)
        return "Tonhoehe oder Tempo veraendert";
    if (clip->bendMarkers)
        return "Audio Bend";
    if (event.loop)
        return "Schleife";
    // Time in beats needs a single tempo segment that starts at 0 and has a positive value,
    // because the placement later divides by that value.
    if (event.timeFormat == "2"
        && ! (track.tempoFollow == "2" && clip->tempoSegments.size() == 1 && clip->tempoSegments.front().first == 0
              && clip->tempoSegments.front().second > 0 && clip->tempoApproved == "1"))
        return "Clip-Tempo unklar";
    if (event.timeFormat == "0" && event.offset != 0)
        return "Versatz in Sekunden ungeprueft";
    if (clip->url.compare (0, 8, "file:///") != 0)
        return "Datei nicht im Song-Ordner";
    return nullptr;
}

// A value that the song does not state counts as a mismatch. A song that states 44100 Hz, for
// example, does not accept a file of 48000 Hz.
bool fitsSong (const StudioOneAudioClip& clip, const AudioHeader& header)
{
    return clip.sampleRate && clip.frameCount && clip.channelCount && static_cast<std::uint64_t> (*clip.sampleRate) == header.sampleRate
        && static_cast<std::uint64_t> (*clip.frameCount) == header.frames && *clip.channelCount == header.channels;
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
        // Added even without a path, since resolutions and references are matched by index.
        resolutions.push_back (std::move (resolution));
    }
    return resolutions;
}

std::string applyStudioOneAudio (const std::vector<StudioOneAudioReference>& references,
                                 const std::vector<StudioOneAudioResolution>& resolutions, const StudioOneDocument& document,
                                 XmlNode& projectTree, std::vector<ImportFinding>& findings)
{
    // Points into the project tree, as clipElement does later. Both stay valid because only the
    // children of the clip element itself grow.
    XmlNode* lanes = nullptr;
    for (auto& arrangement : projectTree.children)
        if (arrangement.name == "Arrangement")
            for (auto& child : arrangement.children)
                if (child.name == "Lanes")
                    lanes = &child;

    XmlNode* clipElement = nullptr;
    const StudioOneAudioEvent* event = nullptr;
    const StudioOneAudioClip* clip = nullptr;
    // A sorted map, so the reasons are reported in the same order whatever the order of the clips.
    std::map<std::string, std::int64_t> reasons;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::studioOne;
    // Finds the place in the tree and the source event. A text returned here is an error about the
    // references or the tree, unlike the reasons, which only leave a clip silent.
    placement.locate = [&] (std::size_t i)
    {
        const auto& reference = references[i];
        if (lanes == nullptr)
            return std::string ("Studio One: audio lanes are missing");
        if (reference.clipsIndex >= lanes->children.size() || reference.clipIndex >= lanes->children[reference.clipsIndex].children.size())
            return std::string ("Studio One: audio clip is missing");
        if (reference.trackIndex >= document.tracks.size())
            return std::string ("Studio One: audio track is missing");
        event = eventOf (reference, document);
        if (event == nullptr)
            return std::string ("Studio One: audio event is missing");
        clipElement = &lanes->children[reference.clipsIndex].children[reference.clipIndex];
        clip = clipOf (*event, document);
        return std::string();
    };
    // True when the song data alone rules the audio out. A null clip is among the cases, and the
    // placement relies on that when it dereferences `clip`.
    placement.settled = [&] (std::size_t i)
    {
        const auto* reason = reasonAgainst (document.tracks[references[i].trackIndex], *event, clip);
        if (reason != nullptr)
            ++reasons[reason];
        return reason != nullptr;
    };
    placement.silent = [&] (std::size_t, AudioSilence silence)
    { ++reasons[silence == AudioSilence::notFound ? "Datei nicht gefunden" : "Kopf nicht lesbar"]; };
    // Returns an empty text even when the file is refused: the reason is counted and the remaining
    // clips can still be placed.
    placement.place = [&] (std::size_t, const std::string& path, const AudioHeader& header)
    {
        if (! fitsSong (*clip, header))
        {
            ++reasons["Datei passt nicht zum Song"];
            return std::string();
        }
        const auto duration = static_cast<double> (header.frames) / static_cast<double> (header.sampleRate);
        const auto durationText = shortestNumberText (duration, true);
        if (! durationText)
        {
            ++reasons["Kopf nicht lesbar"];
            return std::string();
        }
        auto audio = audioElement (path, header, *durationText);
        if (event->timeFormat != "2")
        {
            clipElement->children.push_back (std::move (audio));
            return std::string();
        }
        const auto secondsPerBeat = clip->tempoSegments.front().second;
        // Covers the longer of the event's reach and the file. With offset 2, length 4, a file of
        // 5 seconds and 0.5 seconds per beat, the file lasts 10 beats, so the second warp point
        // ties beat 10 to second 5.
        const auto beats = std::max (event->offset + event->length, duration / secondsPerBeat);
        const auto beatsText = shortestNumberText (beats, true);
        const auto secondsText = shortestNumberText (secondsPerBeat * beats, true);
        if (! beatsText || ! secondsText)
        {
            ++reasons["Kopf nicht lesbar"];
            return std::string();
        }
        // Two points make a straight line from beats to seconds, with the audio element nested
        // inside.
        clipElement->children.push_back (xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } },
                                                     { xmlElement ("Warp", { { "time", "0" }, { "contentTime", "0" } }),
                                                       xmlElement ("Warp", { { "time", *beatsText }, { "contentTime", *secondsText } }),
                                                       std::move (audio) }));
        return std::string();
    };
    // The callbacks hold references to local variables, so they may run only within this function.
    // An error returns before any finding is added.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendSilenceFinding (findings, tonvik::finding ("studioone_audio_ohne_tonquelle"), { reasons.begin(), reasons.end() });
    return {};
}
} // namespace tonvik
