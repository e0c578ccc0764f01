/*
 * Fits the audio files found on disk into an already converted project tree. Each reference holds
 * the lane or scene position that convertTracktionAudio recorded, so both lists must still be in
 * that order when this runs. placeResolvedAudio drives the work through two callbacks, one adding
 * an audio element to a clip and one counting the references that stay silent. The counts become
 * findings only once it has returned without an error.
 */
#include "Core/Formats/Tracktion/TracktionAudio.h"

#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"

#include <cstdint>
#include <string_view>

namespace tonvik
{
namespace
{
// Searches from the back, so of several children with the same name the last one wins. Null in
// gives null out, which lets two lookups be nested without a test between them.
XmlNode* lastChild (XmlNode* node, std::string_view name)
{
    if (node == nullptr)
        return nullptr;
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
        if (child->name == name)
            return &*child;
    return nullptr;
}

// Returns a pointer into the tree, or null when an index lies past the end of its list. On the
// timeline, laneIndex 2 and clipIndex 0 mean the first clip of the third lane; in a scene the clip
// sits one level deeper, inside a slot.
XmlNode* clipOf (const TracktionAudioReference& reference, XmlNode* lanes, XmlNode* scenes)
{
    if (reference.inScene)
    {
        if (scenes == nullptr || scenes->children.size() <= reference.laneIndex)
            return nullptr;
        auto& scene = scenes->children[reference.laneIndex];
        for (auto child = scene.children.rbegin(); child != scene.children.rend(); ++child)
        {
            if (child->name != "Lanes" || child->children.size() <= reference.clipIndex)
                continue;
            auto& slot = child->children.front();
            return slot.children.empty() ? nullptr : &slot.children.front();
        }
        return nullptr;
    }
    if (lanes == nullptr || lanes->children.size() <= reference.laneIndex)
        return nullptr;
    auto& lane = lanes->children[reference.laneIndex];
    return lane.children.size() > reference.clipIndex ? &lane.children[reference.clipIndex] : nullptr;
}
} // namespace

std::string applyTracktionAudio (const std::vector<TracktionAudioReference>& references,
                                 const std::vector<TracktionAudioResolution>& resolutions, XmlNode& project,
                                 std::vector<ImportFinding>& findings)
{
    auto* lanes = lastChild (lastChild (&project, "Arrangement"), "Lanes");
    auto* scenes = lastChild (&project, "Scenes");

    std::int64_t withoutSource = 0, ambiguous = 0;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::tracktion;
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        if (auto* clip = clipOf (references[i], lanes, scenes))
            clip->children.push_back (externalAudioElement (path, header));
        return std::string();
    };
    placement.silent = [&] (std::size_t i, AudioSilence silence)
    {
        if (silence == AudioSilence::ambiguous)
            ++ambiguous;
        // An unrecognised source or a missing catalogue is reported under its own finding.
        else if (! resolutions[i].catalogueMissing && ! references[i].unrecognisedSource)
            ++withoutSource;
    };
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendCountFinding (findings, tonvik::finding ("tracktion_audio_ohne_tonquelle"), withoutSource);
    appendCountFinding (findings, tonvik::finding ("tracktion_audio_mehrdeutig"), ambiguous);
    return {};
}
} // namespace tonvik
