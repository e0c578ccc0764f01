#pragma once

#include "Core/Formats/Sonar/SonarAudio.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SampleChoiceTable;
class SampleFolders;

namespace ProjectScan
{
/** The audio search of one Sonar project read. A reference's stored name is looked for in the
    folder "Audio" beside the project, where the file is taken as it is; then anywhere below the
    project's folder, at the user's choice and in the sample folders, where only a file that fits
    the clip's recorded length (and the project's sample rate, when it records one) is taken.
    A name several fitting files answer below the project's folder or in the sample folders is
    reported as ambiguous, never guessed. Lives for one read, on its thread. */
class SonarAudioSearch
{
public:
    /** `sampleFolders` and `sampleChoices` may be null; `scope` is the stored project's uid;
        `projectRate` is the project's recorded sample rate, 0 for none. */
    SonarAudioSearch (const juce::File& project, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                      const std::string& scope, std::uint32_t projectRate);

    /** The file for one reference; a reference left without one becomes a missing-sample
        candidate placed at its clip of the converted `tree`. */
    tonvik::SonarAudioResolution resolve (const tonvik::SonarAudioReference& reference, const tonvik::XmlNode& tree);

    /** The header of a taken file, or "no Sonar audio header read"; never reads the disk. */
    std::string headerFor (const std::string& path, tonvik::AudioHeader& header) const;

    /** The finds of the user's choices, then those of the sample folders. */
    void addFinds (tonvik::Project& project) const;

    const std::vector<MissingCandidate>& missing() const { return candidates; }

private:
    std::optional<tonvik::AudioHeader> fittingHeader (const juce::File& file, const tonvik::SonarAudioReference& reference) const;
    void take (const std::string& path, const tonvik::AudioHeader& header, tonvik::SonarAudioResolution& resolution);
    void addCandidate (const tonvik::SonarAudioReference& reference, const tonvik::XmlNode& tree, const SampleFolderSearch::Matches& matches);

    juce::File audioFolder;
    SampleFolders* sampleFolders;
    SampleFolderSearch choices;
    SampleFolderSearch folders;
    SampleFolders projectFolder;
    std::uint32_t projectRate;
    std::map<juce::String, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> candidates;
};

/** True when a stored audio name may be looked for below the audio folder: not absolute here
    or on another computer, and without a ".." part that would lead out of it. */
bool staysBelowFolder (const std::string& name);
} // namespace ProjectScan
