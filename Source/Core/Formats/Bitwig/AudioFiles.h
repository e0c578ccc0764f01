#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Formats/Bitwig/TrackStructure.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/AudioFiles/SampleFile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tonvik::bitwig
{
/** Answers whether a file exists at an expected path (and its header when it can be read). */
using SampleLookup = std::function<SampleFile (const std::string& path)>;

/** The audio of one conversion: where to look, every answer received, and what the audio clips
    and instruments could not use. Lent by the conversion to the clip, scene and sample steps. */
struct AudioContext
{
    /** The folder of the project file, with "/" separators. */
    std::string projectFolder;

    /** May be empty: then nothing is looked up. */
    SampleLookup sampleLookup;

    /** Folders of installed Bitwig packages, each holding a folder "5.0". */
    std::vector<std::string> packageRoots;

    /** The lookup's answer for every path asked, so that no path is asked twice. */
    std::map<std::string, bool> existence;

    /** Audio events imported without sound, by reason. */
    std::map<std::string, std::int64_t> soundless;

    /** Switched-on audio clip loops whose region could not be used. */
    std::int32_t invalidLoops = 0;

    /** Files looked for and not found, in the order met. */
    std::vector<MissingSampleRef> missingSamples;
};

/** Where a file or sample was found, or why not; texts that do not apply are empty. */
struct SampleFound
{
    std::string path;      ///< the file found
    std::string expected;  ///< not found: the first place it was looked for
    std::string stored;    ///< not found: the first absolute path the project stores
    std::string reason;    ///< not found, or inside a multisample file
    std::string container; ///< the multisample file that holds the sample
    std::string member;    ///< the sample's name inside it

    bool operator== (const SampleFound&) const = default;
};

/** Looks for a file object's audio: the path relative to the project folder, then the stored
    absolute paths, then the path inside an installed package. */
SampleFound findFile (const BwDocument& document, const BwObject& file, AudioContext& context);

/** Looks for a sample object's file; a member of a multisample file gives the multisample file
    as its container and never counts as missing. */
SampleFound findSample (const BwDocument& document, const BwObject& sample, AudioContext& context);

/** The findings of audio clips that lost their sound or their loop. */
void addAudioFindings (const AudioContext& context, std::vector<ImportFinding>& findings);

/** The samples the samplers and drum machines of each track play, with the key range of their
    zone or drum pad; samples not found are listed as missing or counted. */
void instrumentSamples (const BwDocument& document, const std::vector<TrackEntry>& entries, AudioContext& context,
                        std::vector<InstrumentSample>& samples, std::vector<ImportFinding>& findings);
} // namespace tonvik::bitwig
