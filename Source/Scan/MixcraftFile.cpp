/*
 * Reads a project in one straight pass: load, parse, convert, place the audio, check and model,
 * then add devices, findings and missing samples. A failure in any step up to the check returns at
 * once with a text for that step.
 */
#include "Scan/MixcraftFile.h"

#include "Core/FindingTally.h"
#include "Core/Formats/Mixcraft/MixcraftAudio.h"
#include "Core/Formats/Mixcraft/MixcraftConversion.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Scan/MixcraftAudioFiles.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SearchResults.h"

namespace ProjectScan
{
FileResult readMixcraftFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    // The error is stored in the result itself, so the early return already carries it.
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    // Must come before the bytes are released below.
    const auto checksum = checksumOf (bytes);

    auto read = tonvik::readMixcraft (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    // Frees the file's memory before the conversion. The later steps use only the parsed document,
    // which therefore must not point into these bytes.
    bytes.reset();
    if (! read.document)
        return FileResult::failure ("Mixcraft-Datei nicht lesbar: " + read.error);

    auto conversion = tonvik::convertMixcraft (*read.document);
    if (! conversion.project)
        return FileResult::failure ("Mixcraft nicht umwandelbar: kein Projekt");
    auto& tree = *conversion.project;

    MixcraftAudioSearch search (file, sampleFolders, sampleChoices, projectUid);
    // Filled in the order of the references, one entry each, because both lists are handed on
    // together.
    std::vector<tonvik::MixcraftAudioResolution> resolutions;
    resolutions.reserve (conversion.audioReferences.size());
    for (const auto& reference : conversion.audioReferences)
        resolutions.push_back (search.resolve (reference, tree));
    tonvik::appendCountFinding (conversion.findings, "mixcraft_audio_wahl_laenge_abweichend", search.choiceLengthDiffers());
    // Writes the audio into the tree, so it has to run before checkAndModel() looks at that tree.
    if (auto error = tonvik::applyMixcraftAudio (conversion.audioReferences, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("Mixcraft nicht umwandelbar: " + error);

    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "mixcraft", checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = std::move (read.document->devices);
    // Merged, not assigned, so that findings already in the project from the model step are kept.
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    addSearchResults (project, search, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
