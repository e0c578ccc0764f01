#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/AudioFiles/SampleFile.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

/*  The audio files an FL Studio project names, in playlist audio clips and in sampler
    channels. The project stores each as it was on the machine that saved it, often a Windows
    path or one that begins with a placeholder of FL's own folders, so each is looked for at a
    fixed, ordered list of places through the caller's lookup; nothing here opens a file. */
namespace tonvik::flstudio
{
/** FL's path placeholders (such as "%FLStudioData%") and the folder that stands for each here. */
using PlaceholderRoots = std::map<std::string, std::string>;

/** The non-empty components of a path: split at "/" only when it begins with "/" (a
    backslash is then part of a name), else at "/" and "\". */
std::vector<std::string> flPathParts (const std::string& path);

/** Where to look for a sample reference, in order: under each placeholder root whose key
    begins the path, the path itself when it is absolute, then its ever longer tails under the
    project folder up to a drive or placeholder component. Duplicates stay. */
std::vector<std::string> flSamplePlaces (const std::string& path, const std::string& projectFolder,
                                         const PlaceholderRoots& placeholderRoots);

/** One "Clip" (times in beats, content in seconds) per playlist audio clip it can place, with
    the channel it plays on, in playlist order. A clip whose file is missing or unreadable
    keeps its place without content; references not found go to `missing`. Appends the
    findings tonvik::finding ("fl_audio_ohne_tonquelle"), tonvik::finding ("fl_audio_versatz_ungeprueft") and
    tonvik::finding ("playlist_eintrag_nicht_uebernommen"). */
std::vector<std::pair<std::int32_t, XmlNode>> audioClips (const FlGathered& gathered, std::int32_t ppq,
                                                          const std::string& projectFolder,
                                                          const PlaceholderRoots& placeholderRoots,
                                                          const SampleLookup& sampleLookup,
                                                          std::vector<MissingSampleRef>& missing,
                                                          std::vector<ImportFinding>& findings);

/** The samples of sampler channels as instrument samples, or as missing samples when not
    found. DrumSynth presets (".ds") and samplers that hold their own samples (FPC, Slicex,
    Fruity Slicer, DirectWave) are only counted, as tonvik::finding ("fl_drumsynth_nicht_gelesen") and
    tonvik::finding ("fl_plugin_samples_nicht_gelesen"). Without a lookup nothing is looked up or missing. */
void samplerSamples (const FlGathered& gathered, const std::string& projectFolder, const PlaceholderRoots& placeholderRoots,
                     const SampleLookup& sampleLookup, std::vector<InstrumentSample>& instrumentSamples,
                     std::vector<MissingSampleRef>& missing, std::vector<ImportFinding>& findings);
/** The samples of audio-clip channels that no playlist clip plays, as missing samples when not
    found: the project still names them. Without a lookup nothing is looked up. */
void unplacedAudioSamples (const FlGathered& gathered, const std::string& projectFolder, const PlaceholderRoots& placeholderRoots,
                           const SampleLookup& sampleLookup, std::vector<MissingSampleRef>& missing);
} // namespace tonvik::flstudio
