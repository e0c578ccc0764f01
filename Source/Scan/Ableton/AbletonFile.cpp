#include "Scan/Ableton/AbletonFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Formats/Ableton/LiveSetXml.h"
#include "Scan/Ableton/AbletonSamples.h"
#include "Scan/Road/FormatEntries.h"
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

    return tonvik::readLiveSetXml (data, size, error);
}
struct AbletonSteps
{
    // The sample search takes what it needs of the tree before the check.
    static constexpr bool treeUnusedAfterCheck = true;

    const std::string setPath;
    SampleFolderSearch search;
    bool binary = false;
    std::vector<tonvik::ImportFinding> binaryFindings {};
    std::optional<tonvik::XmlNode> setTree {};
    tonvik::AbletonConversion conversion {};
    AbletonSamples samples {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        std::string error;
        setTree = readSetTree (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize(), error, binary, binaryFindings);
        return setTree ? StepFailure() : error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertAbleton (*setTree, setPath);
        // The set's own tree is the largest thing a read holds; the later steps reuse its memory.
        setTree.reset();
        if (! conversion.error.empty())
            return conversion.error;
        conversion.findings.insert (conversion.findings.end(), binaryFindings.begin(), binaryFindings.end());
        return {};
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode&)
    {
        samples = resolveAbletonSetSamples (conversion, setPath, search);
        return failureOf (samples.error);
    }
    std::string formatWord() const { return "ableton"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel& checked)
    {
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
    }
};
} // namespace

FileResult readAbletonFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                            const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    AbletonSteps steps { slashPath (file), SampleFolderSearch (sampleFolders, sampleChoices, projectUid) };
    return readOnRoad (file, abletonFormat().textsFor ("als"), steps, convertedTree);
}
} // namespace ProjectScan
