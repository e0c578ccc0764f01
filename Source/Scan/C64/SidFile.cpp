#include "Scan/C64/SidFile.h"

#include "Core/Formats/Sid/PsidFile.h"
#include "Core/Formats/Sid/SidConversion.h"
#include "Core/Formats/Sid/SidSongs.h"
#include "Scan/Road/ReaderSteps.h"

namespace ProjectScan
{
namespace
{
const std::string failurePrefix = "SID file could not be read: ";
} // namespace

FileResult readSidFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                        tonvik::XmlNode* convertedTree)
{
    juce::MemoryBlock bytes;
    if (! loadProjectBytes (file, failurePrefix, bytes).empty())
        return FileResult::failure (failurePrefix + "The SID file could not be read");

    auto read = tonvik::readPsid (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    if (! read.file)
        return FileResult::failure (failurePrefix + read.error);
    const auto& psid = *read.file;

    auto conversion = tonvik::convertSid (psid, tonvik::readSidSongs (psid));
    if (! conversion.project)
        return FileResult::failure (failurePrefix + "The SID file contains no readable notes");
    FileResult result;
    const auto checked = checkAndModel (*conversion.project, convertedTree, fileFacts (file, "c64", checksumOf (bytes)), result.project);
    if (! checked.problems.empty())
        return FileResult::failure (failurePrefix + "The converted SID project could not be read");
    auto& project = result.project;
    project.applicationName = "SID";
    if (! psid.name.empty())
        project.title = psid.name;
    if (! psid.author.empty())
        project.artist = psid.author;
    if (! psid.released.empty())
        project.comment = "Released: " + psid.released;
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    return result;
}
} // namespace ProjectScan
