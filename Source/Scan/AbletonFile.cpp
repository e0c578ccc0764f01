/*
 * Takes one Ableton set from the file to the finished project model: it loads the bytes, gets the
 * XML tree, converts it, finds the samples, checks the converted project and builds the model from
 * it. A step that fails puts its text into the result and ends the read, so each later step can
 * rely on the earlier ones. The conversion carries the data between the steps: the sample search
 * writes into its tree before the check reads that tree.
 */
#include "Scan/AbletonFile.h"

#include "Core/AnalysisSlots.h"
#include "Core/DawProjectCheck.h"
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/GzipReader.h"
#include "Core/ModelConversion.h"
#include "Core/XmlReader.h"
#include "Scan/AbletonSamples.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleFolderSearch.h"
#include "Scan/SampleHead.h"

namespace ProjectScan
{
namespace
{
/** The set's tree from its bytes, or the reason it has none. */
std::optional<tonvik::XmlNode> readSetTree (const std::uint8_t* data, std::size_t size, std::string& error)
{
    // Tested before unpacking, so an old binary set gets its own text and not an unpacking or XML
    // error.
    if (tonvik::isAbletonBinary (data, size))
    {
        error = "Ableton nicht umwandelbar: altes Binaerformat: Leser fehlt noch";
        return std::nullopt;
    }

    const auto unpacked = tonvik::unpackGzip (data, size);

    if (! unpacked.error.empty())
    {
        error = "Nicht entpackbar: " + unpacked.error;
        return std::nullopt;
    }

    auto read = tonvik::readXml (unpacked.bytes->data(), unpacked.bytes->size());

    if (! read.root)
        error = "Kein lesbares XML: " + (read.errors.empty() ? std::string ("unbekannter Grund") : read.errors.front());

    // Unreadable XML leaves this way too: the root is empty then, and the error already holds the
    // first reason the parser gave.
    return std::move (read.root);
}
} // namespace

FileResult readAbletonFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                            const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    const auto setPath = slashPath (file);
    juce::MemoryBlock bytes;

    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;

    // Taken now because the bytes are released after the conversion, before fileFacts needs the
    // checksum.
    const auto checksum = checksumOf (bytes);
    auto tree = readSetTree (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), result.error);

    if (! tree)
        return result;

    auto conversion = tonvik::convertAbleton (*tree, setPath);
    // The set's own tree is the largest thing a read holds; the later steps reuse its memory.
    tree.reset();
    bytes.reset();

    if (! conversion.error.empty())
    {
        result.error = "Ableton nicht umwandelbar: " + conversion.error;
        return result;
    }

    SampleFolderSearch search (sampleFolders, sampleChoices, projectUid);
    auto samples = resolveAbletonSetSamples (conversion, setPath, search);

    if (! samples.error.empty())
    {
        result.error = "Sampleaufloesung gescheitert: " + samples.error;
        return result;
    }

    // The caller's copy is made after the found files were written into the tree and before the
    // check, so it is there even when the check refuses the project.
    if (convertedTree != nullptr)
        *convertedTree = *conversion.project;

    const auto checked = tonvik::readDawProject (*conversion.project);

    if (! checked.errors.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.errors, FurtherProblems::german);
        return result;
    }

    // Replaces the whole project in the result, so the devices, key and samples must be added
    // after this line.
    result.project = tonvik::toProjectModel (*checked.project, nullptr, fileFacts (file, "ableton", checksum));
    auto& project = result.project;
    applyTempoHistoryRule (project, checked.tempoMapComplete);
    project.devices = std::move (conversion.devices);
    project.declaredKey = std::move (conversion.key);
    project.sampleRefs = std::move (samples.rows);
    tonvik::addInstrumentSamples (project, std::move (samples.instrumentSamples));
    search.addFinds (project);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    // The header source reads from the maps inside samples, which is why only single members were
    // moved out of it above and the object itself stays in place.
    addSampleHeaders (project, samples.headerSource());
    addMissingSamples (project, samples.missing, juce::File (pathKey (samples.projectRoot)));
    return result;
}
} // namespace ProjectScan
