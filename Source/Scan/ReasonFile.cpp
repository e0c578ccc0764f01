#include "Scan/ReasonFile.h"

#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonConversion.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleHead.h"

namespace ProjectScan
{
std::string reasonSampleHeader (const tonvik::ReasonDocument& document, const std::string& path, tonvik::AudioHeader& header)
{
    const auto number = tonvik::reasonAudioStream (path);
    const auto stream = number ? document.audioStreams.find (*number) : document.audioStreams.end();
    if (stream == document.audioStreams.end())
        return "kein Audiostrom im Song fuer diesen Pfad";
    header = { "wav", "ieee-float", stream->second.frames, static_cast<std::int32_t> (stream->second.channels), stream->second.sampleRate, 32 };
    return {};
}

FileResult readReasonFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                           tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    const auto checksum = checksumOf (bytes);

    const auto read = tonvik::readReason (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    bytes.reset();
    if (! read.document)
        return FileResult::failure ("Reason file not readable: " + read.error);
    const auto& document = *read.document;

    auto conversion = tonvik::convertReason (document);
    if (! conversion.project)
        return FileResult::failure ("Reason cannot be converted: " + conversion.error);
    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "reason", checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::german));
    auto& project = result.project;
    project.devices = conversion.devices;
    addSampleHeaders (project, [&document] (const std::string& path, tonvik::AudioHeader& header)
                      { return reasonSampleHeader (document, path, header); });
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    return result;
}
} // namespace ProjectScan
