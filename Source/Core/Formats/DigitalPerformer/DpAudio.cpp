/*
 * Attaches external audio elements to the arrangement clips of each resolved reference and counts
 * the places that stay without a file. The two callbacks are handed to placeResolvedAudio and
 * capture this function's locals by reference, so they must not outlive the call.
 */
#include "Core/Formats/DigitalPerformer/DpAudio.h"

#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Music/ArrangementLanes.h"

namespace tonvik
{
std::string applyDpAudio (const std::vector<DpConversion::AudioReference>& references, const std::vector<DpAudioResolution>& resolutions,
                          XmlNode& project, std::vector<ImportFinding>& findings)
{
    std::int64_t missing = 0;
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::digitalPerformer;
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        for (const auto& place : references[i].places)
            if (auto* clip = arrangementClip (project, place.lane, place.clip))
                clip->children.push_back (externalAudioElement (path, header));
        return std::string();
    };
    // Counts places, not references: a reference with three places adds 3.
    placement.silent = [&] (std::size_t i, AudioSilence) { missing += static_cast<std::int64_t> (references[i].places.size()); };
    // An error returns before the count finding is added, so `findings` stays as it was.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;
    appendCountFinding (findings, tonvik::finding ("md_audio_ohne_datei"), missing);
    return {};
}
} // namespace tonvik
