/*
 * Resolves a clip's sample in steps: the clip's name picks a file-list entry, the entry becomes a
 * path, and the path's cached lookup answer yields a header. What is known at the end decides how
 * complete the "Clip" element is: time alone, time with sound, or time, duration and sound. The
 * object collects counters and missing samples across clip calls, so addFindings and
 * missingSamples are complete only after the last clip is built.
 */
#include "Core/Formats/Mpc/MpcAudioClips.h"

#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <cmath>

namespace tonvik::mpc
{
std::string sampleStem (const std::string& path)
{
    // Either separator counts, and only the last extension goes: "Samples\kick.v2.wav" gives
    // "kick.v2". A path without a separator is taken whole.
    const auto cut = path.find_last_of ("/\\");
    auto name = cut == std::string::npos ? path : path.substr (cut + 1);
    if (const auto dot = name.rfind ('.'); dot != std::string::npos)
        name.resize (dot);
    return name;
}

std::string samplePlace (const std::string& path, const std::string& folder)
{
    // With folder "/p", the entry ".\Data\kick.wav" becomes "/p/Data/kick.wav". Separators are
    // unified first, so that the "./" test also catches ".\".
    auto place = path;
    for (auto& c : place)
        if (c == '\\')
            c = '/';
    if (place.starts_with ("./"))
        place.erase (0, 2);
    return folder + "/" + place;
}

const std::string* uniqueSampleEntry (const MpcProjectFile& project, const std::string& name)
{
    // The result points into project.files and is valid only as long as that list is unchanged.
    // The comparison is case-sensitive.
    const std::string* match = nullptr;
    for (const auto& entry : project.files)
    {
        if (sampleStem (entry) != name)
            continue;
        // Two entries with one stem, such as "a/kick.wav" and "b/kick.wav", leave open which is
        // meant, so neither is used.
        if (match != nullptr)
            return nullptr;
        match = &entry;
    }
    return match;
}

std::string beatText (double value)
{
    return shortestNumberText (value, false).value_or ("");
}

AudioClips::AudioClips (const MpcProjectFile& projectFile, std::string projectFolder, const SampleLookup& lookup)
    : project (projectFile), folder (std::move (projectFolder)), sampleLookup (lookup)
{
}

XmlNode AudioClips::clip (const AudioClip& audioClip, double startBeat, std::int32_t division, std::optional<double> tempo,
                          const std::string& trackId, const std::string& clipId)
{
    // Ticks are pulses and division is pulses per beat: startBeat 8, tick 480 and division 960
    // give 8.5.
    const auto time = beatText (startBeat + static_cast<double> (audioClip.tick) / division);
    auto element = xmlElement ("Clip", { { "time", time }, { "contentTimeUnit", "seconds" }, { "name", audioClip.name } });

    const SampleFile* answer = nullptr;
    std::string path;
    const auto* match = uniqueSampleEntry (project, audioClip.name);
    if (match != nullptr && sampleLookup)
    {
        path = samplePlace (*match, folder);
        // Map nodes stay in place as the map grows, so the pointer taken into the cache holds.
        auto cached = sampleCache.find (path);
        if (cached == sampleCache.end())
            cached = sampleCache.emplace (path, sampleLookup (path)).first;
        answer = &cached->second;
        // This runs for cached answers too, so two clips of one missing file give two entries,
        // each with its own place.
        if (! answer->exists)
            missingSamples.push_back ({ path, clipId.empty() ? trackId : std::string(), clipId.empty() ? time : std::string(),
                                        clipId, *match });
    }

    const auto* header = answer != nullptr && answer->exists && answer->header ? &*answer->header : nullptr;
    if (header == nullptr || ! usableAudioHeader (*header))
    {
        // A clip without usable sound counts as unknown in length too, because its length cannot
        // be checked against frames.
        ++clipsWithoutSound;
        ++clipsWithUnknownLength;
        return element;
    }

    const auto rate = static_cast<double> (header->sampleRate);
    // The start must lie before the end, which keeps the frame difference used below positive.
    bool confirmed = tempo && audioClip.length && audioClip.sampleStart && audioClip.sampleEnd
                     && *audioClip.sampleStart < *audioClip.sampleEnd
                     && *audioClip.sampleEnd <= header->frames;
    if (confirmed)
    {
        // The played frames must last as long as the stated length, give or take 2 pulses. 44100
        // frames at 44100 Hz are 1 second, at tempo 120 that is 2 beats, and with division 960 it
        // is 1920 pulses, so lengths from 1918 to 1922 pass.
        const auto playedPulses = static_cast<double> (*audioClip.sampleEnd - *audioClip.sampleStart) / rate * (*tempo / 60.0) * division;
        confirmed = std::abs (playedPulses - static_cast<double> (*audioClip.length)) <= 2.0;
    }
    if (confirmed)
    {
        // Goes in right after "time". The duration is in beats, while "playStart" below is in
        // seconds, the content unit of the clip.
        element.attributes.insert (element.attributes.begin() + 1,
                                   { "duration", beatText (static_cast<double> (*audioClip.length) / division) });
        if (*audioClip.sampleStart != 0)
            element.attributes.emplace_back ("playStart", beatText (static_cast<double> (*audioClip.sampleStart) / rate));
    }
    else
    {
        ++clipsWithUnknownLength;
    }

    // The sound is attached even when the length is unconfirmed, and its duration is that of the
    // whole file, not of the played part.
    element.children.push_back (audioElement (path, *header, beatText (static_cast<double> (header->frames) / rate)));
    return element;
}

void AudioClips::addFindings (std::vector<ImportFinding>& findings) const
{
    if (clipsWithoutSound > 0)
        findings.push_back ({ tonvik::finding ("mpc_audio_ohne_tonquelle"), std::to_string (clipsWithoutSound) + " Audio-Clips", clipsWithoutSound });
    if (clipsWithUnknownLength > 0)
        findings.push_back ({ tonvik::finding ("mpc_audioclip_laenge_unbekannt"), std::to_string (clipsWithUnknownLength) + " Audio-Clips",
                              clipsWithUnknownLength });
}
} // namespace tonvik::mpc
