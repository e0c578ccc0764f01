#include "Scan/C64/GoatTrackerFile.h"

#include "Core/Formats/GoatTracker/GoatTrackerConversion.h"
#include "Scan/Road/ReaderSteps.h"

namespace ProjectScan
{
FileResult readGoatTrackerFile (const juce::File& file, tonvik::XmlNode* convertedTree)
{
    const std::string prefix = "GoatTracker file could not be read: ";
    FileResult result;
    juce::MemoryBlock bytes;

    if (! loadProjectBytes (file, "", bytes).empty())
    {
        result.error = prefix + "The GoatTracker file could not be read";
        return result;
    }

    const auto read = tonvik::readGoatTracker (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    if (! read.document)
    {
        result.error = prefix + read.error;
        return result;
    }

    auto conversion = tonvik::convertGoatTracker (*read.document);
    if (! conversion.project)
    {
        result.error = prefix + "GoatTracker file contains no readable notes";
        return result;
    }
    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "c64", checksumOf (bytes)), result.project);
    if (! checked.problems.empty())
    {
        result.error = prefix + "Converted GoatTracker project could not be read";
        return result;
    }
    auto& project = result.project;
    auto findings = read.findings;
    findings.insert (findings.end(), conversion.findings.begin(), conversion.findings.end());
    project.importFindings = mergedFindings (findings, project.importFindings);
    return result;
}
} // namespace ProjectScan
