#pragma once

#include "Core/Formats/Audition/AuditionAudio.h"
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
/** The audio search of one Audition session read. For each reference, in order, the first
    place that has files of its name decides: its relative path below the session's folder, its
    absolute path, every regular file below the session's folder, the user's choice, the sample
    folders. A file whose header reads but is too short for what the clips play is passed over;
    two or more files make the reference ambiguous. The session's folder is listed at most once,
    each folder of it once however many links lead there. Lives for one read, on its thread. */
class AuditionAudioSearch
{
public:
    /** `sampleFolders` and `sampleChoices` may be null; `scope` is the stored project's uid. */
    AuditionAudioSearch (const juce::File& session, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                         const std::string& scope);

    /** The file for one reference; a reference left without a file or a header also becomes a
        missing-sample candidate. */
    tonvik::AuditionAudioResolution resolve (const tonvik::AuditionAudioReference& reference);

    /** The header read for a found path, or the reason "kein gelesener Audition-Audiokopf";
        never reads the disk. */
    std::string headerFor (const std::string& path, tonvik::AudioHeader& header) const;

    /** The finds of the user's choices, then those of the sample folders. */
    void addFinds (tonvik::Project& project) const;

    /** The references that stayed without a file or a header, in order. */
    const std::vector<MissingCandidate>& missing() const { return candidates; }

private:
    using Headers = std::map<juce::String, tonvik::AudioHeader>;

    const std::vector<juce::File>& filesOfFolder();
    bool askChoice (const std::string& keyText, const SampleChoiceKey& key, const tonvik::AuditionAudioReference& reference,
                    tonvik::AuditionAudioResolution& resolution);
    void searchFolders (const tonvik::AuditionAudioReference& reference, tonvik::AuditionAudioResolution& resolution,
                        std::optional<std::int32_t>& indexMatches);

    juce::File folder;
    SampleFolders* sampleFolders;
    SampleFolderSearch choices;
    SampleFolderSearch folders;
    std::optional<std::vector<juce::File>> folderFiles;
    Headers headers;
    std::vector<MissingCandidate> candidates;
};
} // namespace ProjectScan
