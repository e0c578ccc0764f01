#pragma once

#include "Core/Audio/AudioHeader.h"
#include "Core/Formats/Cubase/CubaseAudio.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

namespace ProjectScan
{
/** The files of a Cubase or Nuendo project's "Audio" folder: only files directly inside it,
    and only when neither the folder nor the file leads elsewhere through a link. */
std::vector<tonvik::CubaseAudioFile> cubaseAudioFolderFiles (const juce::File& projectFolder);

/** The audio search of one Cubase read. The user's choices and the sample folders are asked
    apart, so a choice for a file outranks the folder the project stored for it. */
class CubaseAudioSearch
{
public:
    CubaseAudioSearch (const juce::File& projectFile, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                       const std::string& projectUid);

    /** Finds the files of the conversion's audio references (the "Audio" folder, the user's
        choice, the stored folder, the sample folders), reads their headers and writes the
        audio into the converted tree. Returns the error that fails the file, else empty. */
    std::string apply (tonvik::CubaseConversion& conversion);

    /** The finds, the sample headers and the missing samples of the stored project. */
    void finish (tonvik::Project& project) const;

    /** The references nothing found, as missing-sample candidates. */
    const std::vector<MissingCandidate>& missing() const { return missingCandidates; }

private:
    juce::File projectFolder;
    SampleFolderSearch choiceSearch;
    SampleFolderSearch folderSearch;
    std::map<std::string, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> missingCandidates;
};
} // namespace ProjectScan
