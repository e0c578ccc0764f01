/*
 * Attaches the audio files that a search found to the clips of an already converted tree.
 * ClipIndex finds the scenes and the track containers once, then turns each stored location into a
 * clip node. The two callbacks handed to placeResolvedAudio do the work: one edits the clips of a
 * usable file, the other counts references left without audio. The counts become findings after
 * that call has succeeded.
 */
#include "Core/Formats/Audition/AuditionAudio.h"

#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"

#include <map>

namespace tonvik
{
namespace
{
/** Where the clips of the tree are, found once: every location of every reference looks here. */
class ClipIndex
{
public:
    // The index keeps raw pointers into the project tree, so the tree must outlive it and the
    // lists of scenes, containers and clips must not grow or shrink while it is in use.
    explicit ClipIndex (XmlNode& project) : scenes (firstInTree (project, "Scenes")), lanes (firstInTree (project, "Lanes"))
    {
        if (lanes == nullptr)
            return;
        for (auto& clips : lanes->children)
            if (const auto* track = clips.findAttribute ("track"); clips.name == "Clips" && track != nullptr)
                containers.emplace (*track, &clips); // the first container of a track wins
    }

    XmlNode* clipAt (const AuditionAudioLocation& location) const
    {
        // A scene location is resolved by scene index alone; its track and clip index are not
        // looked at.
        if (location.inScene)
        {
            if (scenes == nullptr || location.sceneIndex >= scenes->children.size())
                return nullptr;
            return firstInTree (scenes->children[location.sceneIndex], "Clip");
        }
        // The key must match the track ids the conversion writes. Looking up by id rather than by
        // position matters because tracks without timeline clips have no container.
        const auto container = containers.find ("audition_track_" + std::to_string (location.trackIndex));
        if (container == containers.end() || location.clipIndex >= container->second->children.size())
            return nullptr;
        return &container->second->children[location.clipIndex];
    }

    /** The timeline's lanes say "seconds" for a timeline without a tempo. */
    bool timelineInSeconds() const
    {
        const auto* unit = lanes != nullptr ? lanes->findAttribute ("timeUnit") : nullptr;
        return unit != nullptr && *unit == "seconds";
    }

private:
    XmlNode* scenes;
    XmlNode* lanes;
    std::map<std::string, XmlNode*> containers;
};

} // namespace

std::string applyAuditionAudio (const std::vector<AuditionAudioReference>& references,
                                const std::vector<AuditionAudioResolution>& resolutions, XmlNode& project,
                                std::vector<ImportFinding>& findings)
{
    const ClipIndex index (project);
    std::int64_t missing = 0;
    std::int64_t ambiguous = 0;
    std::int64_t rateUnchecked = 0;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::audition;
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        const auto& reference = references[i];
        const bool otherRate = header.sampleRate != static_cast<std::uint64_t> (reference.sampleRate);
        for (const auto& location : reference.locations)
        {
            auto* clip = index.clipAt (location);
            if (clip == nullptr)
                continue;
            // The stored play start was worked out at the session's rate, so for a 44100 Hz file
            // in a 48000 Hz session it is dropped. Both attributes are erased first, so that the
            // unit added below is not a duplicate.
            if (otherRate)
            {
                eraseAttributes (*clip, "contentTimeUnit");
                eraseAttributes (*clip, "playStart");
                // On a timeline in beats the clip then plays in the timeline's own unit.
                if (location.inScene || index.timelineInSeconds())
                    clip->attributes.emplace_back ("contentTimeUnit", "beats");
            }
            clip->children.push_back (externalAudioElement (path, header));
        }
        // Counts clips rather than files: a file used by three clips adds 3.
        if (otherRate)
            rateUnchecked += reference.useCount;
        return std::string();
    };
    placement.silent = [&] (std::size_t, AudioSilence silence) { ++(silence == AudioSilence::ambiguous ? ambiguous : missing); };
    // An error leaves before any finding is appended, so the caller's list stays as it was.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendCountFinding (findings, tonvik::finding ("audition_audio_ohne_tonquelle"), missing);
    appendCountFinding (findings, tonvik::finding ("audition_audio_mehrdeutig"), ambiguous);
    appendCountFinding (findings, tonvik::finding ("audition_audio_rate_ungeprueft"), rateUnchecked);
    return {};
}
} // namespace tonvik
