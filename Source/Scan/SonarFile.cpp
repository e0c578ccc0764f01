/*
 * Reads a Sonar project from start to finish in one function: load, parse, convert, find the
 * audio, check, then add devices, findings and search results. A failing stage returns at once
 * with its own error text, so the closing steps work on a checked project.
 */
#include "Scan/SonarFile.h"

#include "Core/Formats/Sonar/SonarAudio.h"
#include "Core/Formats/Sonar/SonarConversion.h"
#include "Core/Formats/Sonar/SonarReader.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SearchResults.h"
#include "Scan/SonarAudioFiles.h"

namespace ProjectScan
{
FileResult readSonarFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                          const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "File not readable: ", bytes); ! result.error.empty())
        return result;
    // Taken before the bytes are released below; fileFacts needs it much later.
    const auto checksum = checksumOf (bytes);

    auto read = tonvik::readSonar (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    // Frees the raw file before conversion, so the parsed document must not point into this
    // buffer.
    bytes.reset();
    if (! read.document)
        return FileResult::failure ("Sonar file not readable: " + read.error);

    auto conversion = tonvik::convertSonar (*read.document);
    if (! conversion.project)
        return FileResult::failure ("Sonar cannot be converted: no project was built");
    auto& tree = *conversion.project;

    // Resolving places missing clips by the tree, so it comes before the check, and the search
    // stays alive for addSearchResults.
    SonarAudioSearch search (file, sampleFolders, sampleChoices, projectUid, read.document->sampleRate);
    std::vector<tonvik::SonarAudioResolution> resolutions;
    resolutions.reserve (conversion.audio.size());
    for (const auto& reference : conversion.audio)
        resolutions.push_back (search.resolve (reference, tree));
    if (auto error = tonvik::applySonarAudio (conversion.audio, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("Sonar audio: " + error);

    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "sonar", checksum), result.project);
    // A failed check returns a fresh failure result, not the partly filled project.
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Converted project not readable: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = std::move (read.document->devices);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    addSearchResults (project, search, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
