#pragma once

#include "Core/Formats/Mpc/MpcProjectReader.h"
#include "Core/Formats/Mpc/MpcSequence.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/AudioFiles/SampleFile.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::mpc
{
/** The sample name of a file-list entry: its last path component without its extension. */
std::string sampleStem (const std::string& path);

/** A file-list entry as a path inside the project folder. */
std::string samplePlace (const std::string& path, const std::string& folder);

/** Builds the "Clip" elements of audio clip events for one conversion: finds each sample by
    its name in the project's file list, asks the lookup once per path, and counts the clips
    without sound or without a confirmed length. `project` and `sampleLookup` must outlive it. */
class AudioClips
{
public:
    AudioClips (const MpcProjectFile& project, std::string folder, const SampleLookup& sampleLookup);

    /** One clip at `startBeat` plus its tick. `trackId` names the track of an arrangement
        clip, `clipId` the clip slot of a scene clip; the other one is empty. */
    XmlNode clip (const AudioClip& audioClip, double startBeat, std::int32_t division, std::optional<double> tempo,
                  const std::string& trackId, const std::string& clipId);

    void addFindings (std::vector<ImportFinding>& findings) const;

    /** One per clip whose sample file does not exist, in the order the clips were built. */
    std::vector<MissingSampleRef> missingSamples;

private:
    const MpcProjectFile& project;
    std::string folder;
    const SampleLookup& sampleLookup;
    std::map<std::string, SampleFile> sampleCache;
    std::int64_t clipsWithoutSound = 0;
    std::int64_t clipsWithUnknownLength = 0;
};

/** The file-list entry whose sample name is exactly `name`, when there is exactly one. */
const std::string* uniqueSampleEntry (const MpcProjectFile& project, const std::string& name);

/** The number text of the converted tree: shortest form without exponent, empty where none. */
std::string beatText (double value);
} // namespace tonvik::mpc
