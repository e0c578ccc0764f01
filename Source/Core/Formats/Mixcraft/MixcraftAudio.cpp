/*
 * Hangs the audio files found for the references onto the clips of a project tree. The placement
 * callbacks share one clip pointer: locate sets it from a lane and clip index, and place then
 * gives that clip a Warps element with two warp points and the audio. place therefore depends on
 * locate having succeeded for the same reference just before. References that stay silent are
 * tallied in two counters, which become findings only when the placement returns no error.
 */
#include "Core/Formats/Mixcraft/MixcraftAudio.h"

#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Music/ArrangementLanes.h"

namespace tonvik
{
std::string applyMixcraftAudio (const std::vector<MixcraftConversion::AudioReference>& references,
                                const std::vector<MixcraftAudioResolution>& resolutions, XmlNode& project,
                                std::vector<ImportFinding>& findings)
{
    auto* lanes = arrangementLanes (project);
    XmlNode* clip = nullptr;
    std::int64_t noSource = 0;
    std::int64_t ambiguous = 0;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::mixcraft;
    placement.locate = [&] (std::size_t i)
    {
        if (lanes == nullptr)
            return std::string ("Mixcraft audio lanes missing");
        const auto& reference = references[i];
        // Both indexes count children directly, so the tree must still have the lane and clip
        // order the references were made for.
        if (reference.laneIndex >= lanes->children.size() || reference.clipIndex >= lanes->children[reference.laneIndex].children.size())
            return std::string ("Mixcraft audio clip missing");
        clip = &lanes->children[reference.laneIndex].children[reference.clipIndex];
        return std::string();
    };
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        // Looked up before anything is added, so a clip without it stays unchanged.
        const auto* loopEnd = clip->findAttribute ("loopEnd");
        if (loopEnd == nullptr)
            return std::string ("Mixcraft audio clip has no loopEnd");
        auto warps = xmlElement ("Warps", { { "timeUnit", "beats" }, { "contentTimeUnit", "seconds" } });
        warps.children.push_back (xmlElement ("Warp", { { "time", "0" }, { "contentTime", "0" } }));
        // The second warp ties the loop end in beats to the audio length in seconds: 2500 ms
        // becomes 2.5.
        warps.children.push_back (xmlElement ("Warp", { { "time", *loopEnd }, { "contentTime", numberAttributeText (references[i].lengthMs / 1000.0) } }));
        warps.children.push_back (externalAudioElement (path, header));
        clip->children.push_back (std::move (warps));
        return std::string();
    };
    placement.silent = [&] (std::size_t, AudioSilence silence) { ++(silence == AudioSilence::ambiguous ? ambiguous : noSource); };
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;

    appendCountFinding (findings, tonvik::finding ("mixcraft_audio_ohne_tonquelle"), noSource);
    appendCountFinding (findings, tonvik::finding ("mixcraft_audio_mehrdeutig"), ambiguous);
    return {};
}
} // namespace tonvik
