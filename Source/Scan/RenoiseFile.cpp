/*
 * Turns a Renoise song into a project in one pass: load the bytes, parse the song, convert it,
 * check it and build the model, then add what the model step does not supply. Each stage needs the
 * one before, so the first failure fills result.error and returns. The loaded bytes serve the
 * parser, the checksum and finally the zip reader, so they stay in place until the end.
 */
#include "Scan/RenoiseFile.h"

#include "Core/AnalysisSlots.h"
#include "Core/Formats/Renoise/RenoiseConversion.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleHead.h"

namespace ProjectScan
{
FileResult readRenoiseFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                            tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;

    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;

    const auto read = tonvik::readRenoiseSong (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    if (! read.song)
    {
        result.error = "Renoise file not readable: " + read.error;
        return result;
    }

    auto conversion = tonvik::convertRenoise (*read.song);
    if (! conversion.project)
    {
        result.error = "Renoise cannot be converted: " + conversion.error;
        return result;
    }
    // Fills result.project, so devices, findings and samples can only be added after it.
    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "renoise", checksumOf (bytes)), result.project);
    if (! checked.problems.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid);
        return result;
    }
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    // Each merge takes the findings gathered so far as its second argument, so the second one
    // builds on the first.
    project.importFindings = mergedFindings (read.findings, project.importFindings);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);

    // The samples are entries of the song itself, which the stored path already names.
    for (auto& sample : conversion.instrumentSamples)
        sample.archive.reset();
    // Has to come before addSampleHeaders, which works on the samples the project holds by then.
    tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));

    const tonvik::ZipArchiveReader zip (bytes.getData(), bytes.getSize());
    addSampleHeaders (project, [&zip] (const std::string& path, tonvik::AudioHeader& header) {
        return readHeadFromZipEntry (zip, path, header);
    });
    return result;
}
} // namespace ProjectScan
