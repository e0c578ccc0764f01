#include "Scan/Ableton/AbletonFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Data/XmlReader.h"
#include "Scan/Ableton/AbletonSamples.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
namespace
{
/** The set's tree from its bytes, or the reason it has none; an old binary set also gives the
    findings of its reading. */
std::optional<tonvik::XmlNode> readSetTree (const std::uint8_t* data, std::size_t size, std::string& error, bool& binary,
                                            std::vector<tonvik::ImportFinding>& binaryFindings)
{
    binary = tonvik::isAbletonBinary (data, size);

    if (binary)
    {
        auto read = tonvik::readAbletonBinary (data, size);

        if (! read.error.empty())
            error = "Ableton nicht umwandelbar: altes Binaerformat: " + read.error;

        binaryFindings = std::move (read.findings);
        return std::move (read.tree);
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

    const auto checksum = checksumOf (bytes);
    bool binary = false;
    std::vector<tonvik::ImportFinding> binaryFindings;
    auto tree = readSetTree (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), result.error, binary, binaryFindings);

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

    conversion.findings.insert (conversion.findings.end(), binaryFindings.begin(), binaryFindings.end());

    SampleFolderSearch search (sampleFolders, sampleChoices, projectUid);
    auto samples = resolveAbletonSetSamples (conversion, setPath, search);

    if (! samples.error.empty())
    {
        result.error = "Sampleaufloesung gescheitert: " + samples.error;
        return result;
    }

    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "ableton", checksum), result.project);
    if (! checked.problems.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::german);
        return result;
    }
    auto& project = result.project;
    // An old binary set's tempo course is not read, so its tempo and time signature may change
    // for all the project knows.
    applyTempoHistoryRule (project, checked.tempoMapComplete && ! binary);
    if (binary)
    {
        project.tempoAutomated = true;
        project.timeSigAutomated = true;
        project.tempoChanges.clear();
    }
    project.devices = std::move (conversion.devices);
    project.declaredKey = std::move (conversion.key);
    project.sampleRefs = std::move (samples.rows);
    tonvik::addInstrumentSamples (project, std::move (samples.instrumentSamples));
    search.addFinds (project);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    addSampleHeaders (project, samples.headerSource());
    addMissingSamples (project, samples.missing, juce::File (pathKey (samples.projectRoot)));
    return result;
}
} // namespace ProjectScan
