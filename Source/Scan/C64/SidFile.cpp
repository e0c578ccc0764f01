/*
 * Supplies the steps that take a SID tune through readOnRoad. read parses the file, convert traces
 * its songs into notes and builds the tree, and complete returns to the parsed header for title,
 * artist and comment, so parsed has to outlive the conversion.
 */
#include "Scan/C64/SidFile.h"

#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidConversion.h"
#include "Core/Formats/C64/SidSongs.h"
#include "Scan/Road/FormatEntries.h"

namespace ProjectScan
{
namespace
{
struct SidSteps
{
    // The closing step reads the file's own header texts.
    static constexpr bool treeUnusedAfterCheck = true;

    tonvik::PsidRead parsed {};
    tonvik::SidConversion conversion {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readPsid (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.file ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        // The dereference relies on read having failed for a tune without a parsed file.
        conversion = tonvik::convertSid (*parsed.file, tonvik::readSidSongs (*parsed.file));
        return conversion.project ? StepFailure() : failedWithoutReason();
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    std::string formatWord() const { return "c64"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        const auto& psid = *parsed.file;
        project.applicationName = "SID";
        // Header texts may be empty. An empty one leaves the model's own value in place instead of
        // wiping it, and the comment gets its "Released: " prefix only when there is a text to
        // follow it.
        if (! psid.name.empty())
            project.title = psid.name;
        if (! psid.author.empty())
            project.artist = psid.author;
        if (! psid.released.empty())
            project.comment = "Released: " + psid.released;
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    }
};
} // namespace

FileResult readSidFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                        tonvik::XmlNode* convertedTree)
{
    SidSteps steps;
    return readOnRoad (file, c64Format().textsFor ("sid"), steps, convertedTree);
}
} // namespace ProjectScan
