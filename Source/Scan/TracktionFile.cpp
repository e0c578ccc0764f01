/*
 * Reads a Tracktion edit in one straight run: load, parse, convert, find the audio, check and
 * model, then add devices, findings and search results. Every stage that fails returns at once
 * with its own prefix before the reason, so a result with an empty error has passed them all.
 */
#include "Scan/TracktionFile.h"

#include "Core/FindingTally.h"
#include "Core/Formats/Tracktion/TracktionConversion.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SearchResults.h"
#include "Scan/TracktionAudioFiles.h"

namespace ProjectScan
{
FileResult readTracktionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                              const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "File not readable: ", bytes); ! result.error.empty())
        return result;
    // Has to be taken before the bytes are released below; fileFacts needs it much later.
    const auto checksum = checksumOf (bytes);

    auto read = tonvik::readTracktionEdit (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    // Frees the file's memory before the conversion builds its tree. The parsed edit is used after
    // this, so it must not point into the bytes.
    bytes.reset();
    if (! read.edit)
        return FileResult::failure ("Tracktion file not readable: " + read.error);

    auto conversion = tonvik::convertTracktion (*read.edit);
    if (! conversion.project)
        return FileResult::failure ("Tracktion cannot be converted: " + TRANS ("the Tracktion edit could not be converted").toStdString());
    auto& tree = *conversion.project;

    TracktionAudioSearch search (file, sampleFolders, sampleChoices, projectUid);
    std::vector<tonvik::TracktionAudioResolution> resolutions;
    resolutions.reserve (conversion.audio.size());
    for (const auto& reference : conversion.audio)
        resolutions.push_back (search.resolve (reference));
    // The count is complete only after every reference has been resolved.
    tonvik::appendCountFinding (conversion.findings, "tracktion_projektdatei_fehlt", search.catalogueMissing());
    if (auto error = tonvik::applyTracktionAudio (conversion.audio, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("Tracktion audio: " + error);

    // Runs after the audio has been applied, so the check and the model see the tree with the
    // found files in it.
    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "tracktion", checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Converted project not readable: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    // The edit gives up its devices here, which is possible because the conversion has already
    // finished with it.
    project.devices = std::move (read.edit->devices);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    addSearchResults (project, search, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
