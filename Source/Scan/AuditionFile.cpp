/*
 * Reads one Audition session from disk into a FileResult. The bytes become a session, the session
 * a project tree, and the tree, once its audio references are resolved, the checked model in
 * result.project. Each stage uses what the one before produced, so the first failure ends the
 * reading. Devices, findings and search results are added last, because they go into the model
 * that the check fills.
 */
#include "Scan/AuditionFile.h"

#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Formats/Audition/CoolEditSession.h"
#include "Scan/AuditionAudioFiles.h"
#include "Scan/FileExtension.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SearchResults.h"

namespace ProjectScan
{
FileResult readAuditionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    // Has to be taken while the bytes are still loaded: they are released right after parsing, and
    // fileFacts needs the sum much later.
    const auto checksum = checksumOf (bytes);

    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto read = lowerExtension (file) == "ses" ? tonvik::readCoolEditSession (data, bytes.getSize())
                                                      : tonvik::readAuditionSession (data, bytes.getSize());
    bytes.reset();
    // One reader error keeps its own wording, the one for a file that is no Audition session; the
    // others end in the general unreadable message.
    if (! read.session)
        return FileResult::failure (read.error == tonvik::notAuditionSession ? tonvik::notAuditionSession : tonvik::auditionNotReadable);

    auto conversion = tonvik::convertAudition (*read.session);
    if (! conversion.project)
        return FileResult::failure (tonvik::auditionNotReadable);
    auto& tree = *conversion.project;

    AuditionAudioSearch search (file, sampleFolders, sampleChoices, projectUid);
    // Runs parallel to conversion.audioReferences: one resolution for each reference, in the same
    // order. Skipping a reference in the loop would shift the later ones.
    std::vector<tonvik::AuditionAudioResolution> resolutions;
    for (const auto& reference : conversion.audioReferences)
        resolutions.push_back (search.resolve (reference));
    if (auto error = tonvik::applyAuditionAudio (conversion.audioReferences, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("Audition-Audio: " + error);

    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "audition", checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    addSearchResults (project, search, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
