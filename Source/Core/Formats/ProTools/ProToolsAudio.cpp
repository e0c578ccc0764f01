/*
 * Matches a session's audio references to files on disk and gives the clips their audio. Resolving
 * fills in only the paths; applying runs after the headers have been supplied and expects one
 * resolution per reference, in the same order. A file that is missing, unreadable or unfit for its
 * clip does not stop the import: the clip stays silent and its reason is counted for a single
 * finding. References that do not fit the project tree end it with an error text.
 */
#include "Core/Formats/ProTools/ProToolsAudio.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"

#include <array>

namespace tonvik
{
namespace
{
/** Why a clip stays silent, in the order the finding names them. */
enum Silence
{
    // The values index both silenceWords and the `silent` counts, so a new reason needs its word
    // at the same position.
    notFound,
    outsideAudioFiles,
    headerUnreadable,
    rangeOutsideFile,
    lengthDiffers,
    rateDiffers,
    // Must stay last: its value is the number of reasons and sizes both arrays.
    silenceKinds
};

constexpr std::array<const char*, silenceKinds> silenceWords { "nicht gefunden", "ausserhalb von Audio Files", "Kopf nicht lesbar",
                                                               "Bereich ausserhalb der Datei", "Laenge passt nicht zur Sitzung",
                                                               "andere Abtastrate" };

// A missing or unreadable attribute counts as 0 seconds, so a clip without a "playStop" is never
// reported as past the file's end.
double attributeSeconds (const XmlNode& clip, const char* name)
{
    const auto* text = clip.findAttribute (name);
    return text != nullptr ? readFiniteDouble (*text).value_or (0) : 0;
}

/** Why a file that can play still does not fit its clip; nothing when it does. */
std::optional<Silence> misfitOf (const AudioHeader& header, const ProToolsAudioFile* file, std::optional<double> sampleRate,
                                 const XmlNode& clip)
{
    const auto rate = static_cast<double> (header.sampleRate);
    // Half a frame of rounding in the clip's seconds still fits.
    const auto end = attributeSeconds (clip, "playStop");
    // With 48000 frames at 48000 Hz the limit is 48000.5 / 48000, about 1.0000104 seconds: a stop
    // at 1.00001 fits, one at 1.0001 does not.
    if (end > (static_cast<double> (header.frames) + 0.5) / rate)
        return rangeOutsideFile;
    // The checks run in order and the first misfit is the only one counted. Recorded length and
    // session rate are compared only where they are known.
    if (file != nullptr && file->frames && *file->frames != header.frames)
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
        // Added before the checks, so a skipped reference still has its empty entry and
        // resolutions[i] belongs to references[i].
        auto& resolution = resolutions.emplace_back();
        if (reference.audioFile >= audioFiles.size() || ! audioFiles[reference.audioFile].name)
            continue;
        const auto& name = *audioFiles[reference.audioFile].name;
        for (const auto& disk : diskFiles)
        {
            if (disk.name == name)
            {
                resolution.path = disk.path;
                // With several disk files of the same name, the first in the list wins.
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
    // Gives null for an index past the list; misfitOf then skips the length comparison and the
    // silent callback counts a plain "not found".
    const auto fileOf = [&] (std::size_t i)
    { return references[i].audioFile < audioFiles.size() ? &audioFiles[references[i].audioFile] : nullptr; };
    // Filled by the two callbacks below while placeResolvedAudio runs, and read only after it
    // succeeds.
    std::array<std::int64_t, silenceKinds> silent {};
    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::plain;
    // Every reference must name its clip before any clip is given audio.
    placement.locate = [&] (std::size_t i) { return i == 0 ? missingAudioClip (project, references) : std::string(); };
    // A kept right file is no clip's sound: the reader keeps it with the clip after the check.
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        if (references[i].keptRightFile)
            return std::string();
        // Dereferenced without a test: this relies on `locate` having checked every reference at
        // its first call.
        auto& clip = *arrangementClip (project, references[i].lane, references[i].clip);
        if (const auto misfit = misfitOf (header, fileOf (i), sampleRate, clip))
            ++silent[*misfit];
        else
            clip.children.push_back (externalAudioElement (path, header));
        // A misfit is no error: the empty text lets the other references go on.
        return std::string();
    };
    placement.silent = [&] (std::size_t i, AudioSilence silence)
    {
        if (references[i].keptRightFile)
            return;
        const auto* file = fileOf (i);
        // Every silence other than "not found" counts as an unreadable header. A file that was not
        // found is counted apart when the session keeps it outside its audio folder.
        if (silence != AudioSilence::notFound)
            ++silent[headerUnreadable];
        else
            ++silent[file != nullptr && ! file->inAudioFiles ? outsideAudioFiles : notFound];
    };
    // On an error no finding is added, but clips handled before it may already have their "Audio"
    // element.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;

    SilenceCounts counts;
    // All reasons are passed on in enum order, including those with a count of 0.
    for (std::size_t kind = 0; kind < silenceKinds; ++kind)
        counts.emplace_back (silenceWords[kind], silent[kind]);
    appendSilenceFinding (findings, tonvik::finding ("protools_audio_ohne_tonquelle"), counts);
    return {};
}
} // namespace tonvik
