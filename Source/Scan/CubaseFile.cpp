/*
 * Reads a Cubase or Nuendo project in one pass from top to bottom: load, parse, convert, resolve
 * the audio, check, then complete the model. Each stage returns at once on failure, with a prefix
 * that tells which stage it was. Data that the tree does not supply is added to the project only
 * after the check has passed.
 */
#include "Scan/CubaseFile.h"

#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Scan/CubaseAudioFiles.h"
#include "Scan/FileExtension.h"
#include "Scan/ReaderSteps.h"

namespace ProjectScan
{
namespace
{
// The stored application name wins over the extension, which is consulted only when there is no
// name.
std::string formatWord (const tonvik::CubaseDocument& document, const juce::File& file)
{
    if (document.application)
        return document.application->starts_with ("Nuendo") ? "nuendo" : "cubase";
    return lowerExtension (file) == "npr" ? "nuendo" : "cubase";
}
} // namespace

FileResult readCubaseFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "File not readable: ", bytes); ! result.error.empty())
        return result;
    // Has to be taken here, as the bytes are released right after parsing.
    const auto checksum = checksumOf (bytes);

    auto read = tonvik::readCubase (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    // Frees the raw file before the conversion builds its tree, so both are not held in memory
    // together.
    bytes.reset();
    if (! read.document)
    {
        // Returns the result itself and not a fresh failure, because the diagnosis has to travel
        // with the error.
        result.error = "Cubase file not readable: " + read.error;
        result.diagnosis = std::move (read.diagnosis);
        return result;
    }
    auto& document = *read.document;

    auto conversion = tonvik::convertCubase (document);
    if (! conversion.error.empty())
        return FileResult::failure ("Cubase cannot be converted: " + conversion.error);

    // Lives until the end of the function: apply gathers the headers and missing files that finish
    // needs.
    CubaseAudioSearch audio (file, sampleFolders, sampleChoices, projectUid);
    if (auto error = audio.apply (conversion); ! error.empty())
        return FileResult::failure ("Cubase audio: " + error);

    auto& tree = *conversion.project;
    // Fills result.project directly. If problems turn up, a new failure is returned instead, so a
    // partly filled model does not leave the function.
    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, formatWord (document, file), checksum), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Converted project not readable: ", checked.problems, FurtherProblems::german));
    auto& project = result.project;
    project.devices = std::move (document.devices);
    project.barOffset = document.barOffset ? tonvik::Value<std::int32_t>::of (*document.barOffset)
                                           : tonvik::Value<std::int32_t>::none ("Taktversatz nicht gelesen");
    // The project may already hold findings at this point, so they are merged with those of the
    // conversion and not overwritten.
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    audio.finish (project);
    return result;
}
} // namespace ProjectScan
