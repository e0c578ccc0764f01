#pragma once

#include "Core/Formats/Tracktion/TracktionAudio.h"
#include "Core/Formats/Tracktion/TracktionProjectFile.h"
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
/** The audio search of one Tracktion edit read. A reference's file is worked out first, through
    the single catalogue beside the edit whose project id it names, or its absolute path; then
    that file and its twin (the other of ".wav" and ".ogg") are tried, then files of its name in
    the edit's "Imported" folder, then anywhere below the edit's folder, each pass deciding when
    it finds anything; then the user's choice and the sample folders. A catalogue's length lets
    only a file of that length (within 2 ms) count, and a name several files answer is reported
    as ambiguous, never guessed. A source of no known form is not looked for. The folders and
    catalogues are read once per read. Lives for one read, on its thread. */
class TracktionAudioSearch
{
public:
    /** `sampleFolders` and `sampleChoices` may be null; `scope` is the stored project's uid. */
    TracktionAudioSearch (const juce::File& edit, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                          const std::string& scope);

    /** The file for one reference; a reference left without a file also becomes a
        missing-sample candidate. */
    tonvik::TracktionAudioResolution resolve (const tonvik::TracktionAudioReference& reference);

    /** Catalogue sources that no single readable catalogue could answer. */
    std::int64_t catalogueMissing() const { return missingCatalogues; }

    /** The header of a taken file, or the reason "no Tracktion audio header was read"; never
        reads the disk. */
    std::string headerFor (const std::string& path, tonvik::AudioHeader& header) const;

    /** The finds of the user's choices, then those of the sample folders. */
    void addFinds (tonvik::Project& project) const;

    const std::vector<MissingCandidate>& missing() const { return candidates; }

private:
    struct Wanted;

    const std::vector<tonvik::TracktionProjectFile>& catalogues();
    const std::vector<juce::File>& importFiles();
    const std::vector<juce::File>& folderFiles();
    std::optional<tonvik::AudioHeader> usableHeader (const juce::File& file, const Wanted& wanted) const;
    void take (std::string path, const tonvik::AudioHeader& header, tonvik::TracktionAudioResolution& resolution);
    void searchPasses (const Wanted& wanted, tonvik::TracktionAudioResolution& resolution);
    void searchFolders (const Wanted& wanted, tonvik::TracktionAudioResolution& resolution, SampleFolderSearch::Matches& matches);

    juce::File folder;
    juce::File importFolder;
    SampleFolders* sampleFolders;
    SampleFolderSearch choices;
    SampleFolderSearch folders;
    std::optional<std::vector<tonvik::TracktionProjectFile>> catalogueFiles;
    std::optional<std::vector<juce::File>> importListing;
    std::optional<std::vector<juce::File>> folderListing;
    std::map<juce::String, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> candidates;
    std::int64_t missingCatalogues = 0;
};
} // namespace ProjectScan
