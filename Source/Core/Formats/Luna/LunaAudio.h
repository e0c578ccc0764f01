#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Luna/LunaSession.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Where one placed audio clip sits: its track's "Clips" and its position among them. */
struct LunaAudioLocation
{
    /** "luna_track_" and the track's uid. */
    std::string track;
    std::uint64_t clipIndex = 0;

    bool operator== (const LunaAudioLocation&) const = default;
};

/** One audio file of the package that the converted session refers to. */
struct LunaAudioReference
{
    /** 32 lower-case hexadecimal characters. */
    std::string uid;

    /** "audio/" + uid + ".wav", relative to the package folder. */
    std::string path;
    std::string fileName;

    /** The rate its descriptor gives; 0 when no descriptor named it. */
    std::int64_t sampleRate = 0;

    /** The placed clips that play it; empty for a file no clip plays. */
    std::vector<LunaAudioLocation> locations;

    bool operator== (const LunaAudioReference&) const = default;
};

/** What the package search found for one reference. */
struct LunaAudioResolution
{
    /** The file's slash path; empty when no readable file was found. */
    std::string path;
    std::optional<AudioHeader> header;
};

/** True for a source uid of 32 characters 0 to 9 and a to f. */
bool isLunaSourceUid (const std::string& uid);

/** Gives every placed clip of each usable file an "Audio" element with its "File", inside the
    clip's warps when they fit the file; a file of another rate than its descriptor's, or
    shorter than the clip's play range, leaves the clip without play range and warps. Appends
    the findings for missing files, rate mismatches and unfit ranges after the others. Returns
    an error text, changing nothing, when the two lists differ in length; else an empty text. */
std::string applyLunaAudio (const std::vector<LunaAudioReference>& references, const std::vector<LunaAudioResolution>& resolutions,
                            XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik

namespace tonvik::luna
{
/** Appends the "Clip" elements of one audio track's clips to `clips`: their place in beats, their
    play range in the source and, where the two lengths disagree by more than a millisecond,
    warps. Each clip's file joins `references` with the clip's location. */
void audioClips (const LunaSession& session, const LunaTrack& track, const std::string& trackId, bool tempoUsable,
                 XmlNode& clips, std::vector<LunaAudioReference>& references, FindingTally& tally);

/** The sample files that the saved state of an AUSampler instrument names, as instrument
    samples of the track; nothing for anything else or what does not read. */
std::vector<InstrumentSample> auSamplerFiles (const LunaEffect& effect, const std::string& trackId);
} // namespace tonvik::luna
