#pragma once

#include "Core/AudioFiles/AudioHeader.h"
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
/** The files of the folder `folderName` beside a Cubase or Nuendo project ("Audio" for the
    recorded and imported files, "Edits" for the results of offline processing): only files
    directly inside it, and only when neither the folder nor the file leads elsewhere through a
    link. */
std::vector<tonvik::CubaseAudioFile> cubaseFolderFiles (const juce::File& projectFolder, const char* folderName);

/** The audio search of one Cubase read. The user's choices and the sample folders are asked
    apart, so a choice for a file outranks the folder the project stored for it. */
class CubaseAudioSearch
{
public:
    CubaseAudioSearch (const juce::File& projectFile, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                       const std::string& projectUid);

    /** Finds the files of the conversion's audio references (the "Audio" folder, the user's
        choice, the stored folder, the sample folders), reads their headers and writes the
        audio into the converted tree; the other files of their clips are looked for the same
        way, in the "Edits" folder first. Returns the error that fails the file, else empty. */
    std::string apply (tonvik::CubaseConversion& conversion);

    /** The finds, the sample headers and the missing samples of the stored project. */
    void finish (tonvik::Project& project) const;

    /** The references nothing found, then the other files of clips nothing found, as
        missing-sample candidates. */
    const std::vector<MissingCandidate>& missing() const { return missingCandidates; }

private:
    /** The file of `name` beyond the project's own folders: the user's choice, the folder the
        project stored for it, the sample folders; empty when none. */
    std::string findElsewhere (const std::string& name, const std::string& storedFolder);

    MissingCandidate missingFile (const std::string& name, const juce::File& expected, const std::optional<ClipPlace>& place) const;

    juce::File projectFolder;
    SampleFolderSearch choiceSearch;
    SampleFolderSearch folderSearch;
    std::map<std::string, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> missingCandidates;
};
} // namespace ProjectScan
