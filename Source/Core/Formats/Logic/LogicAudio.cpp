/*
 * Supplies the callbacks with which the shared placement routine gives clips their audio: one
 * checks the references against the project, one attaches the audio element, one counts the clips
 * left silent. The counts become a single finding after placement, and an error returns before
 * that finding is added.
 */
#include "Core/Formats/Logic/LogicAudio.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"

namespace tonvik::logic
{
std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>& findings)
{
    std::int64_t notFound = 0, unreadable = 0;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::plain;
    // Every reference must name its clip before any clip is given audio.
    placement.locate = [&] (std::size_t i) { return i == 0 ? missingAudioClip (project, references) : std::string(); };
    // The clip is used without a null test, which relies on the locate step having checked the
    // whole list at index 0.
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        arrangementClip (project, references[i].lane, references[i].clip)->children.push_back (externalAudioElement (path, header));
        return std::string();
    };
    // The two reasons are counted apart because the finding lists them separately.
    placement.silent = [&] (std::size_t, AudioSilence silence) { ++(silence == AudioSilence::notFound ? notFound : unreadable); };
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendSilenceFinding (findings, tonvik::finding ("logic_audio_ohne_tonquelle"),
                          { { "Datei nicht gefunden", notFound }, { "Kopf nicht lesbar", unreadable } }, true);
    return {};
}
} // namespace tonvik::logic
