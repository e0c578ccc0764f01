#pragma once

#include "Core/Formats/Mixcraft/MixcraftAudio.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleFolders.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SampleChoiceTable;

namespace ProjectScan
{
/** The audio search of one Mixcraft project read. A reference's file is looked for by name in
    the project's folder, then at the user's choice, at its stored path and in the sample
    folders. Anything found but the user's choice must last the recorded length within 2 ms; a
    choice of another length is taken anyway, logged and counted. Two fitting files in one place
    leave the reference ambiguous, never guessed. Lives for one read, on its thread. */
class MixcraftAudioSearch
{
public:
    /** `sampleFolders` and `sampleChoices` may be null; `scope` is the stored project's uid. */
    MixcraftAudioSearch (const juce::File& project, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                         const std::string& scope);

    /** The file for one reference; a reference left without one becomes a missing-sample
        candidate placed at its clip of the converted `tree`. */
    tonvik::MixcraftAudioResolution resolve (const tonvik::MixcraftConversion::AudioReference& reference, const tonvik::XmlNode& tree);

    /** References whose taken choice differed from the recorded length. */
    std::int64_t choiceLengthDiffers() const { return lengthDiffers; }

    /** The header of a taken file, or "kein gelesener Mixcraft-Audiokopf"; never reads the disk. */
    std::string headerFor (const std::string& path, tonvik::AudioHeader& header) const;

    /** The finds of the user's choices, then those of the sample folders. */
    void addFinds (tonvik::Project& project) const;

    const std::vector<MissingCandidate>& missing() const { return candidates; }

private:
    juce::File projectDirectory;
    SampleFolders* sampleFolders;
    SampleFolderSearch choices;
    SampleFolderSearch folders;
    SampleFolders projectFolder;
    std::map<juce::String, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> candidates;
    std::int64_t lengthDiffers = 0;
};

/** The length of a file in milliseconds from its header; nothing for a header without rate or
    frames. */
std::optional<double> audioMilliseconds (const tonvik::AudioHeader& header);

/** Whether a file of `fileMs` may stand for a recorded length of `recordedMs`. */
bool lengthFits (double fileMs, double recordedMs);
} // namespace ProjectScan
