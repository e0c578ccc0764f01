#include "Scan/AuditionFile.h"

#include "Core/DawProjectCheck.h"
#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Formats/Audition/CoolEditSession.h"
#include "Core/ModelConversion.h"
#include "Scan/AuditionAudioFiles.h"
#include "Scan/FileExtension.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleHead.h"

namespace ProjectScan
{
FileResult readAuditionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    const auto checksum = checksumOf (bytes);

    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto read = lowerExtension (file) == "ses" ? tonvik::readCoolEditSession (data, bytes.getSize())
                                                      : tonvik::readAuditionSession (data, bytes.getSize());
    bytes.reset();
    if (! read.session)
        return FileResult::failure (read.error == tonvik::notAuditionSession ? tonvik::notAuditionSession : tonvik::auditionNotReadable);

    auto conversion = tonvik::convertAudition (*read.session);
    if (! conversion.project)
        return FileResult::failure (tonvik::auditionNotReadable);
    auto& tree = *conversion.project;

    AuditionAudioSearch search (file, sampleFolders, sampleChoices, projectUid);
    std::vector<tonvik::AuditionAudioResolution> resolutions;
    for (const auto& reference : conversion.audioReferences)
        resolutions.push_back (search.resolve (reference));
    if (auto error = tonvik::applyAuditionAudio (conversion.audioReferences, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure ("Audition-Audio: " + error);

    if (convertedTree != nullptr)
        *convertedTree = tree;
    const auto checked = tonvik::readDawProject (tree);
    if (! checked.errors.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.errors, FurtherProblems::unsaid));

    result.project = tonvik::toProjectModel (*checked.project, nullptr, fileFacts (file, "audition", checksum));
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    search.addFinds (project);
    addSampleHeaders (project, [&search] (const std::string& path, tonvik::AudioHeader& header) { return search.headerFor (path, header); });
    addMissingSamples (project, search.missing(), file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
