/*
 * Supplies the GoatTracker steps that readOnRoad drives: read parses the bytes into parsed,
 * convert turns that into a project tree, and complete adds the findings of both to the finished
 * model.
 */
#include "Scan/C64/GoatTrackerFile.h"

#include "Core/Formats/C64/GoatTrackerConversion.h"
#include "Scan/Road/FormatEntries.h"

namespace ProjectScan
{
namespace
{
struct GoatTrackerSteps
{
    // The closing step reads only the findings.
    static constexpr bool treeUnusedAfterCheck = true;

    tonvik::GoatTrackerRead parsed {};
    tonvik::GoatTrackerConversion conversion {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readGoatTracker (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        // A missing document is what marks the failure; the reader's error is only its reason.
        // convert dereferences the document untested and relies on this.
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertGoatTracker (*parsed.document);
        return conversion.project ? StepFailure() : failedWithoutReason();
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    std::string formatWord() const { return "c64"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        // The reader's findings go first, then the converter's, and both are merged with those the
        // model already holds.
        auto findings = std::move (parsed.findings);
        findings.insert (findings.end(), conversion.findings.begin(), conversion.findings.end());
        project.importFindings = mergedFindings (findings, project.importFindings);
    }
};
} // namespace

FileResult readGoatTrackerFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    GoatTrackerSteps steps;
    return readOnRoad (file, c64Format().textsFor ("sng"), steps, convertedTree);
}
} // namespace ProjectScan
